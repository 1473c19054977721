// The inner step of every reordering pass: eight runs times eight groups.
//
// Run r (r = 0..7) of a block holds the bytes that go to byte r of the eight
// output words, one word per group. Reading 8 bytes of each run and
// transposing the 8 x 8 byte matrix gives the eight output words (gather);
// the scatter does the reverse. A backward run's 8 bytes lie in memory in
// the opposite group order: after the transpose its byte of group c sits in
// word 7 - c. So instead of reversing each such run, the output word c takes
// its forward runs' bytes from word c and its backward runs' bytes from
// word 7 - c: one byte mask per block of eight runs.
//
// With SSE2 the transpose is twelve unpack instructions; elsewhere it is
// done in 64-bit words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "WordTranspose.h"

namespace velmora::detail {

// The eight runs of a block at the current group: the place of each run's
// next 8 bytes (lowest place first), and how far that moves per 8 groups.
struct EightRuns {
    std::array<std::ptrdiff_t, 8> At;
    std::array<std::ptrdiff_t, 8> Advance; // +8 or -8
    std::uint64_t Forward;                 // byte r all ones when run r is forward
};

#if defined(VELMORA_SSE2)

// Rows in the low halves of r[0..7]; afterwards pair[p] holds columns 2p and
// 2p + 1 (low and high half).
// (Plain arrays: std::array would drop the vector type's alignment attribute.)
VELMORA_INLINE void TransposeRows(const __m128i (&r)[8], __m128i (&pair)[4]) {
    const __m128i a0 = _mm_unpacklo_epi8(r[0], r[1]);
    const __m128i a1 = _mm_unpacklo_epi8(r[2], r[3]);
    const __m128i a2 = _mm_unpacklo_epi8(r[4], r[5]);
    const __m128i a3 = _mm_unpacklo_epi8(r[6], r[7]);
    const __m128i b0 = _mm_unpacklo_epi16(a0, a1);
    const __m128i b1 = _mm_unpackhi_epi16(a0, a1);
    const __m128i b2 = _mm_unpacklo_epi16(a2, a3);
    const __m128i b3 = _mm_unpackhi_epi16(a2, a3);
    pair[0] = _mm_unpacklo_epi32(b0, b2);
    pair[1] = _mm_unpackhi_epi32(b0, b2);
    pair[2] = _mm_unpacklo_epi32(b1, b3);
    pair[3] = _mm_unpackhi_epi32(b1, b3);
}

VELMORA_INLINE __m128i Load8(const std::uint8_t* p) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

VELMORA_INLINE void Store8(std::uint8_t* p, __m128i v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
}

// Output word c (at out + c * stride) = byte r of every run's group c, for
// the chunk-th 8 groups from the runs' places in `in`.
VELMORA_INLINE void GatherEight(const EightRuns& runs, std::size_t chunk, const std::uint8_t* in,
                                std::uint8_t* out, std::ptrdiff_t stride) {
    const auto offset = static_cast<std::ptrdiff_t>(chunk);
    __m128i rows[8];
    VELMORA_UNROLL
    for (std::size_t r = 0; r < 8; ++r) {
        rows[r] = Load8(in + runs.At[r] + offset * runs.Advance[r]);
    }
    __m128i t[4];
    TransposeRows(rows, t);
    const __m128i forward = _mm_set1_epi64x(static_cast<long long>(runs.Forward));
    VELMORA_UNROLL
    for (std::size_t p = 0; p < 4; ++p) {
        // Words 2p, 2p + 1 take backward bytes from words 7 - 2p, 6 - 2p.
        const __m128i mirror = _mm_shuffle_epi32(t[3 - p], 0x4E);
        const __m128i v =
            _mm_or_si128(_mm_and_si128(forward, t[p]), _mm_andnot_si128(forward, mirror));
        Store8(out + static_cast<std::ptrdiff_t>(2 * p) * stride, v);
        Store8(out + static_cast<std::ptrdiff_t>(2 * p + 1) * stride, _mm_srli_si128(v, 8));
    }
}

// The inverse: run r's group c, at its place in `out`, = byte r of input
// word c (at in + c * stride).
VELMORA_INLINE void ScatterEight(const EightRuns& runs, std::size_t chunk, const std::uint8_t* in,
                                 std::uint8_t* out, std::ptrdiff_t stride) {
    const auto offset = static_cast<std::ptrdiff_t>(chunk);
    __m128i words[8];
    VELMORA_UNROLL
    for (std::size_t c = 0; c < 8; ++c) {
        words[c] = Load8(in + static_cast<std::ptrdiff_t>(c) * stride);
    }
    const __m128i forward = _mm_set1_epi64x(static_cast<long long>(runs.Forward));
    __m128i rows[8];
    VELMORA_UNROLL
    for (std::size_t c = 0; c < 8; ++c) {
        rows[c] =
            _mm_or_si128(_mm_and_si128(forward, words[c]), _mm_andnot_si128(forward, words[7 - c]));
    }
    __m128i t[4];
    TransposeRows(rows, t);
    VELMORA_UNROLL
    for (std::size_t p = 0; p < 4; ++p) {
        Store8(out + runs.At[2 * p] + offset * runs.Advance[2 * p], t[p]);
        Store8(out + runs.At[2 * p + 1] + offset * runs.Advance[2 * p + 1],
               _mm_srli_si128(t[p], 8));
    }
}

#else

VELMORA_INLINE std::uint64_t Choose(std::uint64_t mask, std::uint64_t a, std::uint64_t b) {
    return (a & mask) | (b & ~mask);
}

VELMORA_INLINE void GatherEight(const EightRuns& runs, std::size_t chunk, const std::uint8_t* in,
                                std::uint8_t* out, std::ptrdiff_t stride) {
    const auto offset = static_cast<std::ptrdiff_t>(chunk);
    std::array<std::uint64_t, 8> w;
    VELMORA_UNROLL
    for (std::size_t r = 0; r < 8; ++r) {
        w[r] = LoadWord(in + runs.At[r] + offset * runs.Advance[r]);
    }
    Transpose(w);
    VELMORA_UNROLL
    for (std::size_t c = 0; c < 8; ++c) {
        StoreWord(out + static_cast<std::ptrdiff_t>(c) * stride,
                  Choose(runs.Forward, w[c], w[7 - c]));
    }
}

VELMORA_INLINE void ScatterEight(const EightRuns& runs, std::size_t chunk, const std::uint8_t* in,
                                 std::uint8_t* out, std::ptrdiff_t stride) {
    const auto offset = static_cast<std::ptrdiff_t>(chunk);
    std::array<std::uint64_t, 8> words;
    VELMORA_UNROLL
    for (std::size_t c = 0; c < 8; ++c) {
        words[c] = LoadWord(in + static_cast<std::ptrdiff_t>(c) * stride);
    }
    std::array<std::uint64_t, 8> w;
    VELMORA_UNROLL
    for (std::size_t c = 0; c < 8; ++c) {
        w[c] = Choose(runs.Forward, words[c], words[7 - c]);
    }
    Transpose(w);
    VELMORA_UNROLL
    for (std::size_t r = 0; r < 8; ++r) {
        StoreWord(out + runs.At[r] + offset * runs.Advance[r], w[r]);
    }
}

#endif

} // namespace velmora::detail
