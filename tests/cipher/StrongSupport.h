// What the strong cipher's tests share: a cheap stretch, a fixed random
// source for known figures, and the sealed bytes behind a run of figures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Strong.h"
#include "StrongFigures.h"

namespace velmora::strongtest {

// The cheapest stretch Argon2id takes: most tests are about what comes
// after it.
inline constexpr StrongCost CheapCost{1, 3};

// A fixed pattern in place of random bytes: salt and nonce known in advance.
inline void FixedRandom(void* buffer, std::size_t size) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(0xA5 ^ (i * 29));
    }
}

inline StrongOptions Cheap() {
    return StrongOptions{CheapCost, nullptr};
}

inline StrongOptions CheapFixed() {
    return StrongOptions{CheapCost, FixedRandom};
}

// The bytes a strong text's figures carry behind its frame.
inline std::vector<std::uint8_t> SealedBytes(std::string_view figures) {
    const auto* f = reinterpret_cast<const std::uint8_t*>(figures.data());
    const std::size_t count = *strong::BytesForFigures(figures.size() - strong::FrameFigures);
    std::vector<std::uint8_t> bytes(count);
    strong::FigureReader reader(f + strong::FrameFigures, count);
    reader.Take(bytes.data(), count);
    return bytes;
}

// Figures for sealed bytes, with a frame that fits them: what someone who
// rearranges a text's bytes would write.
inline std::string FiguresOf(const std::vector<std::uint8_t>& bytes) {
    const std::size_t n = strong::FrameFigures + strong::FiguresForBytes(bytes.size());
    std::string figures(n, '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(figures.data());
    strong::WriteFrame(n, out);
    strong::FigureWriter writer(out + strong::FrameFigures);
    writer.Put(bytes.data(), bytes.size());
    writer.Finish();
    return figures;
}

} // namespace velmora::strongtest
