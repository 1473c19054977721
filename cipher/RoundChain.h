// Several rounds of the figure order in one pass over memory.
//
// A round (rotate right by s, then fold three times) sends output place
// 8m + r to input place Start_r + Step_r * m, modulo n: eight straight runs
// (Fold.h). Chain d rounds and output place K * M + t (K = 8^d) goes back
// through the last round's run t mod 8, then through the run of the earlier
// round that the reached place's residue mod 8 names, and so on. Each level
// steps by K / 8, K / 64, ... places per group M, so residues do not change
// and every one of the K runs moves by exactly one input place per group -
// until some level of it wraps around the string. Wraps are rare (each
// deeper level spans only an eighth of the one above), so a pass is a few
// stretches of K straight runs, walked eight groups at a time with the same
// 8 x 8 transpose as a single round.
//
// Ciphering a long text is bound by memory traffic, not arithmetic: eleven
// rounds over 8 figures per code unit. Carrying three rounds per pass reads
// and writes the figures four times instead of eleven.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Fold.h"

namespace velmora::detail {

inline constexpr std::size_t MaxChainRounds = 4;

// How many rounds one pass over n places carries: a chain sets up its K
// runs at every wrap, which pays off only over many groups. Measured: one
// round is fastest below some 16,000 places, two rounds per pass from some
// 32,000, three are level with two around a million and ahead beyond,
// where memory traffic dominates (four rounds, 4,096 runs, lose everywhere).
inline constexpr std::size_t TwoRoundsFrom = std::size_t{1} << 15;
inline constexpr std::size_t ThreeRoundsFrom = std::size_t{1} << 20;
std::size_t ChainRoundsFor(std::size_t n);

// out = in after the rounds with shifts[0], shifts[1], ... in this order
// (1 to MaxChainRounds of them, each shift below n or 0). in and out must not
// overlap.
void FoldChain(const std::uint8_t* in, std::uint8_t* out, std::size_t n, const std::size_t* shifts,
               std::size_t rounds);

// The inverse: in holds what FoldChain gave for these shifts, out receives
// what it was given.
void UnfoldChain(const std::uint8_t* in, std::uint8_t* out, std::size_t n,
                 const std::size_t* shifts, std::size_t rounds);

// All `rounds` rounds in as few passes as ChainRoundsFor allows: the first
// pass reads `in`, the passes write `a`, `b`, `a`, ... in turn, and the
// buffer written last is returned (in may be b, never a). Unfolding undoes
// the same rounds, last round first. A nonzero `perPass` (at most
// MaxChainRounds) overrides ChainRoundsFor, for the benchmarks that weigh it.
std::uint8_t* FoldRounds(const std::uint8_t* in, std::uint8_t* a, std::uint8_t* b, std::size_t n,
                         const std::size_t* shifts, std::size_t rounds, std::size_t perPass = 0);
std::uint8_t* UnfoldRounds(const std::uint8_t* in, std::uint8_t* a, std::uint8_t* b, std::size_t n,
                           const std::size_t* shifts, std::size_t rounds, std::size_t perPass = 0);

// out = three folds of (in rotated right by s), for the code table's wider
// characters as well as for bytes. in and out must not overlap.
template <class T> void FoldRound(const T* in, T* out, std::size_t n, std::size_t s) {
    if constexpr (sizeof(T) == 1) {
        FoldChain(reinterpret_cast<const std::uint8_t*>(in), reinterpret_cast<std::uint8_t*>(out),
                  n, &s, 1);
    } else {
        ForEachRoundPlace(n, s, [in, out](std::size_t j, std::size_t from) { out[j] = in[from]; });
    }
}

} // namespace velmora::detail
