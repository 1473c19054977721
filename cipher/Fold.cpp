#include "Fold.h"

#include <bit>
#include <cstring>

namespace velmora::detail {

Runs RoundRuns(std::size_t n, std::size_t s) {
    // Follow place 8m + r back through three folds symbolically: after each
    // fold it is a + b * (scale) * m with the scale halving, and its parity is
    // that of a alone, so the fold's case split does not depend on m.
    const auto size = static_cast<std::ptrdiff_t>(n);
    const auto shift = static_cast<std::ptrdiff_t>(n == 0 ? 0 : s % n);
    Runs runs{};
    for (std::size_t r = 0; r < 8; ++r) {
        std::ptrdiff_t a = static_cast<std::ptrdiff_t>(r);
        std::ptrdiff_t b = 1;
        for (int fold = 0; fold < 3; ++fold) {
            if (a % 2 != 0) {
                a = (a - 1) / 2; // an odd place: took x[k], counting from the front
            } else {
                a = size - 1 - a / 2; // an even place: took from the back
                b = -b;
            }
        }
        std::ptrdiff_t start = size == 0 ? 0 : (a - shift) % size;
        if (start < 0) {
            start += size;
        }
        runs.Start[r] = start;
        runs.Step[r] = b;
    }
    return runs;
}

} // namespace velmora::detail

namespace velmora::detail {

namespace {

std::uint64_t Load(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

void Store(std::uint8_t* p, std::uint64_t v) {
    std::memcpy(p, &v, 8);
}

std::uint64_t ReverseBytes(std::uint64_t v) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_bswap64(v);
#else
    v = (v & 0x00FF00FF00FF00FFULL) << 8 | (v >> 8 & 0x00FF00FF00FF00FFULL);
    v = (v & 0x0000FFFF0000FFFFULL) << 16 | (v >> 16 & 0x0000FFFF0000FFFFULL);
    return v << 32 | v >> 32;
#endif
}

// Transposes the 8 x 8 byte matrix whose row r is word[r] (byte k of a word
// being its k-th byte in memory): afterwards word[k] holds byte k of every
// former row, in row order. It is its own inverse.
#if defined(__GNUC__) || defined(__clang__)
#define VELMORA_INLINE inline __attribute__((always_inline))
#else
#define VELMORA_INLINE inline
#endif

VELMORA_INLINE void SwapBlocks(std::uint64_t& a, std::uint64_t& b, unsigned shift,
                               std::uint64_t mask) {
    const std::uint64_t t = ((a >> shift) ^ b) & mask;
    b ^= t;
    a ^= t << shift;
}

VELMORA_INLINE void Transpose(std::array<std::uint64_t, 8>& w) {
    constexpr std::uint64_t m1 = 0x00FF00FF00FF00FFULL;
    constexpr std::uint64_t m2 = 0x0000FFFF0000FFFFULL;
    constexpr std::uint64_t m4 = 0x00000000FFFFFFFFULL;
    SwapBlocks(w[0], w[1], 8, m1);
    SwapBlocks(w[2], w[3], 8, m1);
    SwapBlocks(w[4], w[5], 8, m1);
    SwapBlocks(w[6], w[7], 8, m1);
    SwapBlocks(w[0], w[2], 16, m2);
    SwapBlocks(w[1], w[3], 16, m2);
    SwapBlocks(w[4], w[6], 16, m2);
    SwapBlocks(w[5], w[7], 16, m2);
    SwapBlocks(w[0], w[4], 32, m4);
    SwapBlocks(w[1], w[5], 32, m4);
    SwapBlocks(w[2], w[6], 32, m4);
    SwapBlocks(w[3], w[7], 32, m4);
}

// Where 8 places of a run start in memory, lowest address first.
const std::uint8_t* RunSpan(const std::uint8_t* base, const Runs& runs, std::size_t r) {
    return base + runs.Start[r] - (runs.Step[r] < 0 ? 7 : 0);
}

constexpr bool LittleEndian = std::endian::native == std::endian::little;

} // namespace

void FoldRoundBytes(const std::uint8_t* in, std::uint8_t* out, std::size_t n, std::size_t s) {
    auto block = [in, out](std::size_t j, Runs runs, std::size_t groups) {
        if constexpr (!LittleEndian) {
            return std::size_t{0};
        }
        const std::size_t chunks = groups / 8;
        std::array<std::uint64_t, 8> w;
        for (std::size_t c = 0; c < chunks; ++c, j += 64) {
            for (std::size_t r = 0; r < 8; ++r) {
                const std::uint64_t v = Load(RunSpan(in, runs, r));
                w[r] = runs.Step[r] > 0 ? v : ReverseBytes(v);
                runs.Start[r] += 8 * runs.Step[r];
            }
            Transpose(w);
            for (std::size_t k = 0; k < 8; ++k) {
                Store(out + j + 8 * k, w[k]);
            }
        }
        return chunks * 8;
    };
    WalkRounds(n, s, block, [in, out](std::size_t j, std::size_t from) { out[j] = in[from]; });
}

void UnfoldRoundBytes(const std::uint8_t* in, std::uint8_t* out, std::size_t n, std::size_t s) {
    auto block = [in, out](std::size_t j, Runs runs, std::size_t groups) {
        if constexpr (!LittleEndian) {
            return std::size_t{0};
        }
        const std::size_t chunks = groups / 8;
        std::array<std::uint64_t, 8> w;
        for (std::size_t c = 0; c < chunks; ++c, j += 64) {
            for (std::size_t k = 0; k < 8; ++k) {
                w[k] = Load(in + j + 8 * k);
            }
            Transpose(w);
            for (std::size_t r = 0; r < 8; ++r) {
                Store(out + (RunSpan(out, runs, r) - out),
                      runs.Step[r] > 0 ? w[r] : ReverseBytes(w[r]));
                runs.Start[r] += 8 * runs.Step[r];
            }
        }
        return chunks * 8;
    };
    WalkRounds(n, s, block, [in, out](std::size_t j, std::size_t from) { out[from] = in[j]; });
}

} // namespace velmora::detail
