// Eight bytes at a time: the word helpers behind the reordering passes.
// A pass gathers 8 bytes from each of 8 runs, transposes the 8 x 8 byte
// matrix and stores 8 bytes of output at a time, instead of moving 64 bytes
// one by one. The transpose relies on byte k of a loaded word being its k-th
// byte in memory, so callers use it on little-endian machines only.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) || defined(__clang__)
#define VELMORA_INLINE inline __attribute__((always_inline))
#else
#define VELMORA_INLINE inline
#endif

// Unrolls the next loop of eight: at -O2 the compiler keeps such loops and
// their arrays in memory, which costs more than the work inside them.
#if defined(__clang__)
#define VELMORA_UNROLL _Pragma("unroll")
#elif defined(__GNUC__)
#define VELMORA_UNROLL _Pragma("GCC unroll 8")
#else
#define VELMORA_UNROLL
#endif

// SSE2 is on every x86-64 and on 32-bit x86 builds that enable it; other
// machines take the portable code. Defining VELMORA_NO_SIMD builds the
// portable code here too, to test it.
#if defined(VELMORA_TEST_CODE_FOR_EITHER_ENGINE)
#error "code linked with both the SIMD and the portable engine must not depend on either"
#endif
#if !defined(VELMORA_NO_SIMD) &&                                                                   \
    (defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2))
#include <emmintrin.h>
#define VELMORA_SSE2 1
#endif

namespace velmora::detail {

inline constexpr bool LittleEndian = std::endian::native == std::endian::little;

VELMORA_INLINE std::uint64_t LoadWord(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

VELMORA_INLINE void StoreWord(std::uint8_t* p, std::uint64_t v) {
    std::memcpy(p, &v, 8);
}

// Asks for the cache line at p ahead of its use. The passes read (or write)
// 8 to 512 runs at once, more streams than the hardware prefetcher follows,
// so without this every new line of every run is a stall.
VELMORA_INLINE void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// The same for a line about to be written: fetched ready to be changed.
VELMORA_INLINE void PrefetchForWrite(void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p, 1);
#else
    (void)p;
#endif
}

VELMORA_INLINE void SwapBlocks(std::uint64_t& a, std::uint64_t& b, unsigned shift,
                               std::uint64_t mask) {
    const std::uint64_t t = ((a >> shift) ^ b) & mask;
    b ^= t;
    a ^= t << shift;
}

// Transposes the 8 x 8 byte matrix whose row r is w[r]: afterwards w[k]
// holds byte k of every former row, in row order. It is its own inverse.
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

} // namespace velmora::detail
