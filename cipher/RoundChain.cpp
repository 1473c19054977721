#include "RoundChain.h"

#include <algorithm>
#include <array>
#include <vector>

#include "Cipher.h"
#include "EightRuns.h"

namespace velmora::detail {

namespace {

using Place = std::ptrdiff_t;

// How many cache lines ahead of its use each run asks for. Far enough to
// hide the memory's latency, near enough that the line is still cached.
constexpr Place PrefetchLines = 2;

struct Chain {
    Place Size = 0;
    std::size_t Depth = 0;
    Place Period = 0; // K = 8^Depth output places per group
    // Level 0 is the last round: an output place is traced back through the
    // levels in order to its input place.
    std::array<Runs, MaxChainRounds> Level{};
};

Chain MakeChain(std::size_t n, const std::size_t* shifts, std::size_t rounds) {
    Chain chain;
    chain.Size = static_cast<Place>(n);
    chain.Depth = rounds;
    chain.Period = 1;
    for (std::size_t l = 0; l < rounds; ++l) {
        chain.Level[l] = RoundRuns(n, shifts[rounds - 1 - l]);
        chain.Period *= 8;
    }
    return chain;
}

// The place that one round reads for its output place x.
Place Through(const Runs& runs, Place x, Place n) {
    const auto r = static_cast<std::size_t>(x & 7);
    Place p = runs.Start[r] + runs.Step[r] * (x >> 3);
    if (p >= n) {
        p -= n;
    } else if (p < 0) {
        p += n;
    }
    return p;
}

Place Source(const Chain& chain, Place j) {
    for (std::size_t l = 0; l < chain.Depth; ++l) {
        j = Through(chain.Level[l], j, chain.Size);
    }
    return j;
}

// The K runs from some group on: where each reads (the lowest place of its
// next 8 bytes, as a word load wants it), which way it goes, and for how
// many groups no level of any run wraps.
struct Stretch {
    // The runs follow from the rounds' shifts, which come from the code.
    Wiped<std::vector<Place>> Span;
    Wiped<std::vector<Place>> Step;
    Wiped<std::vector<std::uint64_t>> Forward; // per block of eight runs, see EightRuns
    Place Groups = 0;
};

void Measure(const Chain& chain, Place group, Stretch& s) {
    const Place n = chain.Size;
    const Place k = chain.Period;
    Place groups = (n - k * group) / k;
    for (Place t = 0; t < k; ++t) {
        Place x = k * group + t;
        Place step = 1;
        Place stride = k;
        for (std::size_t l = 0; l < chain.Depth; ++l) {
            const Runs& runs = chain.Level[l];
            step *= runs.Step[static_cast<std::size_t>(x & 7)];
            x = Through(runs, x, n);
            stride /= 8;
            // Groups until x, moving by stride, would leave 0..n-1.
            const Place left = step > 0 ? (n - x + stride - 1) / stride : x / stride + 1;
            groups = std::min(groups, left);
        }
        const auto i = static_cast<std::size_t>(t);
        s.Span.value[i] = step > 0 ? x : x - 7;
        s.Step.value[i] = step;
        std::uint64_t& forward = s.Forward.value[i / 8];
        const std::uint64_t byte = std::uint64_t{0xFF} << (8 * (i % 8));
        forward = step > 0 ? forward | byte : forward & ~byte;
    }
    s.Groups = groups;
}

// Gathers (out[row] = in[run]) or scatters (out[run] = in[row]) the groups
// of one stretch. `rows` is the stretch's first output place.
template <bool Gather>
void WalkStretch(const Stretch& s, Place k, const std::uint8_t* in, std::uint8_t* out, Place rows,
                 Place size) {
    Place g = 0;
    if constexpr (LittleEndian) {
        // Up to 64 groups at a time: a whole cache line of each of eight runs
        // is used before the next eight runs are touched, and the line each
        // will need next is asked for meanwhile. (Longer visits keep more
        // output in cache and measured no faster.)
        while (g + 8 <= s.Groups) {
            const auto chunks = static_cast<std::size_t>(std::min<Place>(8, (s.Groups - g) / 8));
            for (std::size_t t0 = 0; t0 < s.Span.value.size(); t0 += 8) {
                EightRuns runs;
                VELMORA_UNROLL
                for (std::size_t r = 0; r < 8; ++r) {
                    runs.At[r] = s.Span.value[t0 + r] + s.Step.value[t0 + r] * g;
                    runs.Advance[r] = 8 * s.Step.value[t0 + r];
                }
                runs.Forward = s.Forward.value[t0 / 8];
                const Place base = rows + k * g + static_cast<Place>(t0);
                VELMORA_UNROLL
                for (std::size_t r = 0; r < 8; ++r) {
                    // Kept inside the string: a pointer beyond it is not allowed
                    // even where it is never read.
                    const Place ahead = runs.At[r] + 8 * PrefetchLines * runs.Advance[r];
                    const Place at = std::clamp<Place>(ahead, 0, size - 1);
                    if constexpr (Gather) {
                        Prefetch(in + at);
                    } else {
                        PrefetchForWrite(out + at);
                    }
                }
                for (std::size_t c = 0; c < chunks; ++c) {
                    const Place at = base + 8 * k * static_cast<Place>(c);
                    if constexpr (Gather) {
                        GatherEight(runs, c, in, out + at, k);
                    } else {
                        ScatterEight(runs, c, in + at, out, k);
                    }
                }
            }
            g += 8 * static_cast<Place>(chunks);
        }
    }
    for (; g < s.Groups; ++g) {
        for (Place t = 0; t < k; ++t) {
            const auto i = static_cast<std::size_t>(t);
            const Place at = s.Span.value[i] + (s.Step.value[i] > 0 ? 0 : 7) + s.Step.value[i] * g;
            const Place row = rows + k * g + t;
            if constexpr (Gather) {
                out[row] = in[at];
            } else {
                out[at] = in[row];
            }
        }
    }
}

template <bool Gather>
void WalkChain(const std::uint8_t* in, std::uint8_t* out, std::size_t n, const std::size_t* shifts,
               std::size_t rounds) {
    const Chain chain = MakeChain(n, shifts, rounds);
    const Place k = chain.Period;
    const Place groups = chain.Size / k;
    Stretch s;
    s.Span.value.resize(static_cast<std::size_t>(k));
    s.Step.value.resize(static_cast<std::size_t>(k));
    s.Forward.value.resize(static_cast<std::size_t>(k / 8));
    Place group = 0;
    while (group < groups) {
        Measure(chain, group, s);
        WalkStretch<Gather>(s, k, in, out, k * group, chain.Size);
        group += s.Groups;
    }
    // The last, partial group place by place.
    for (Place j = k * groups; j < chain.Size; ++j) {
        const auto from = static_cast<std::size_t>(Source(chain, j));
        const auto to = static_cast<std::size_t>(j);
        if constexpr (Gather) {
            out[to] = in[from];
        } else {
            out[from] = in[to];
        }
    }
}

} // namespace

std::size_t ChainRoundsFor(std::size_t n) {
    return n >= ThreeRoundsFrom ? 3 : n >= TwoRoundsFrom ? 2 : 1;
}

void FoldChain(const std::uint8_t* in, std::uint8_t* out, std::size_t n, const std::size_t* shifts,
               std::size_t rounds) {
    WalkChain<true>(in, out, n, shifts, rounds);
}

void UnfoldChain(const std::uint8_t* in, std::uint8_t* out, std::size_t n,
                 const std::size_t* shifts, std::size_t rounds) {
    WalkChain<false>(in, out, n, shifts, rounds);
}

std::uint8_t* FoldRounds(const std::uint8_t* in, std::uint8_t* a, std::uint8_t* b, std::size_t n,
                         const std::size_t* shifts, std::size_t rounds, std::size_t perPass) {
    const std::size_t depth = perPass != 0 ? perPass : ChainRoundsFor(n);
    std::uint8_t* out = b;
    for (std::size_t first = 0; first < rounds; first += depth) {
        out = out == a ? b : a;
        FoldChain(in, out, n, shifts + first, std::min(depth, rounds - first));
        in = out;
    }
    return out;
}

std::uint8_t* UnfoldRounds(const std::uint8_t* in, std::uint8_t* a, std::uint8_t* b, std::size_t n,
                           const std::size_t* shifts, std::size_t rounds, std::size_t perPass) {
    const std::size_t depth = perPass != 0 ? perPass : ChainRoundsFor(n);
    std::uint8_t* out = b;
    // The same passes as FoldRounds, undone from the last.
    const std::size_t passes = (rounds + depth - 1) / depth;
    for (std::size_t pass = passes; pass-- > 0;) {
        const std::size_t first = pass * depth;
        out = out == a ? b : a;
        UnfoldChain(in, out, n, shifts + first, std::min(depth, rounds - first));
        in = out;
    }
    return out;
}

} // namespace velmora::detail
