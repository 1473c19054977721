// The byte layout of the strong form behind the frame, shared by the engine
// and its tests (docs/strong-format.md).
#pragma once

#include <cstddef>

namespace velmora::strong {

// Header: passes (1 byte), memory as log2 KiB (1 byte), the Argon2id salt
// (16 bytes), the secret stream's header (24 bytes, its nonce).
inline constexpr std::size_t CostBytes = 2;
inline constexpr std::size_t SaltBytes = 16;
inline constexpr std::size_t StreamHeaderBytes = 24;
inline constexpr std::size_t HeaderBytes = CostBytes + SaltBytes + StreamHeaderBytes;

// The plain stream: the text's length in code units (5 bytes, low byte
// first), its bytes, zeros up to the size class; sealed in chunks of
// ChunkBytes (the last may be shorter), each ChunkTagBytes longer sealed.
inline constexpr std::size_t LengthBytes = 5;
inline constexpr std::size_t ChunkBytes = 65536;
inline constexpr std::size_t ChunkTagBytes = 17;
inline constexpr std::size_t KeyBytes = 32;

// Every size of a strong text, from the sizes of its plain stream.
struct StrongPlan {
    std::size_t plainBytes = 0; // length, text and padding
    std::size_t chunks = 0;
    std::size_t sealedBytes = 0; // header and sealed chunks
    std::size_t figures = 0;     // frame and block code
};

// The plan of a text whose bytes (StrongText.h) number textBytes.
StrongPlan PlanForTextBytes(std::size_t textBytes);

} // namespace velmora::strong
