// The passes that carry several rounds of the figure order at once, checked
// against the literal rotations and folds of Reference.h. The passes move
// bytes; the tests move the three bytes of every place's index through them
// so that each output place names exactly where it came from.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CipherSteps.h"
#include "Layout.h"
#include "Reference.h"
#include "RoundChain.h"

namespace {

using namespace velmora;

constexpr std::uint32_t Seed = 20261216;

// The places 0..n-1 after the rounds, done literally.
std::u32string ReferenceOrder(std::size_t n, const std::vector<std::size_t>& shifts) {
    std::u32string x(n, U'\0');
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = static_cast<char32_t>(i);
    }
    for (std::size_t s : shifts) {
        x = reference::Fold3(reference::RotateRight(x, s));
    }
    return x;
}

// Runs a byte pass over each byte plane of the indexes in `order`.
template <class Pass> std::u32string PermutePlanes(const std::u32string& order, Pass pass) {
    const std::size_t n = order.size();
    std::u32string result(n, U'\0');
    std::vector<std::uint8_t> in(n), out(n);
    for (unsigned plane = 0; plane < 3; ++plane) {
        for (std::size_t i = 0; i < n; ++i) {
            in[i] = static_cast<std::uint8_t>(order[i] >> (8 * plane));
        }
        pass(in.data(), out.data());
        for (std::size_t i = 0; i < n; ++i) {
            result[i] |= static_cast<char32_t>(out[i]) << (8 * plane);
        }
    }
    return result;
}

std::u32string Identity(std::size_t n) {
    return ReferenceOrder(n, {});
}

void ExpectChainMatches(std::size_t n, const std::vector<std::size_t>& shifts) {
    std::string label = "seed=" + std::to_string(Seed) + " n=" + std::to_string(n) + " shifts=";
    for (std::size_t s : shifts) {
        label += std::to_string(s) + " ";
    }
    const std::u32string expected = ReferenceOrder(n, shifts);
    const std::u32string folded =
        PermutePlanes(Identity(n), [&](const std::uint8_t* in, std::uint8_t* out) {
            detail::FoldChain(in, out, n, shifts.data(), shifts.size());
        });
    ASSERT_EQ(folded, expected) << label;
    const std::u32string unfolded =
        PermutePlanes(expected, [&](const std::uint8_t* in, std::uint8_t* out) {
            detail::UnfoldChain(in, out, n, shifts.data(), shifts.size());
        });
    ASSERT_EQ(unfolded, Identity(n)) << label;
}

// Every short length: here the tail of fewer than 8^depth places, the wrap
// of a run in its first group and the shifts at the ends of their range are
// where a pass could go wrong.
TEST(FoldChain, AgreesWithLiteralRoundsForEveryShortLength) {
    std::mt19937 rng(Seed);
    for (std::size_t n = 1; n <= 200; ++n) {
        const std::vector<std::size_t> edges = {0, 1, n / 3, n - n / 5, n - 1};
        for (std::size_t rounds = 1; rounds <= detail::MaxChainRounds; ++rounds) {
            for (std::size_t trial = 0; trial < 4; ++trial) {
                std::vector<std::size_t> shifts(rounds);
                for (auto& s : shifts) {
                    s = trial == 0 ? 0 : edges[rng() % edges.size()] % n;
                }
                ExpectChainMatches(n, shifts);
            }
        }
    }
}

// Long enough for whole groups of 8^depth places walked eight at a time, with
// stretches ended by wraps at every level; lengths not a multiple of 8 or of
// the group make the last group partial.
TEST(FoldChain, AgreesWithLiteralRoundsOverManyGroups) {
    std::mt19937 rng(Seed);
    const std::size_t lengths[] = {4096, 4103, 4608, 5000, 8200, 40000, 65536 + 8, 70001};
    for (std::size_t n : lengths) {
        for (std::size_t rounds = 1; rounds <= detail::MaxChainRounds; ++rounds) {
            for (std::size_t trial = 0; trial < 6; ++trial) {
                std::vector<std::size_t> shifts(rounds);
                for (auto& s : shifts) {
                    s = trial == 0 ? 0 : rng() % n;
                }
                ExpectChainMatches(n, shifts);
            }
        }
    }
}

// All eleven rounds of the figure order in passes of up to three, with the
// result in whichever buffer the last pass wrote, across the lengths where
// the number of rounds per pass changes; and with every number of rounds
// per pass forced, as the benchmarks weigh them.
TEST(FoldRounds, ElevenRoundsInPassesAgreeAndRestore) {
    std::mt19937 rng(Seed);
    const std::size_t lengths[] = {8, 72, detail::TwoRoundsFrom - 8, detail::TwoRoundsFrom,
                                   detail::ThreeRoundsFrom + 8};
    for (std::size_t n : lengths) {
        std::vector<std::size_t> shifts(11);
        for (std::size_t i = 1; i < shifts.size(); ++i) {
            shifts[i] = rng() % n;
        }
        const std::u32string expected = ReferenceOrder(n, shifts);
        std::vector<std::uint8_t> a(n), b(n);
        for (std::size_t perPass = 0; perPass <= detail::MaxChainRounds; ++perPass) {
            const std::u32string folded =
                PermutePlanes(Identity(n), [&](const std::uint8_t* in, std::uint8_t* out) {
                    const std::uint8_t* result = detail::FoldRounds(
                        in, a.data(), b.data(), n, shifts.data(), shifts.size(), perPass);
                    std::copy(result, result + n, out);
                });
            ASSERT_EQ(folded, expected) << "seed=" << Seed << " n=" << n << " perPass=" << perPass;
            const std::u32string restored =
                PermutePlanes(expected, [&](const std::uint8_t* in, std::uint8_t* out) {
                    const std::uint8_t* result = detail::UnfoldRounds(
                        in, a.data(), b.data(), n, shifts.data(), shifts.size(), perPass);
                    std::copy(result, result + n, out);
                });
            ASSERT_EQ(restored, Identity(n))
                << "seed=" << Seed << " n=" << n << " perPass=" << perPass;
        }
    }
}

} // namespace
