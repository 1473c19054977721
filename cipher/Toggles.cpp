#include <cstring>

#include "Cipher.h"
#include "Tables.h"

namespace velmora {

namespace t = tables;

namespace {

// bytes[i] ^= masks[i], eight at a time.
void XorInto(std::uint8_t* bytes, const std::uint8_t* masks, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t b, m;
        std::memcpy(&b, bytes + i, 8);
        std::memcpy(&m, masks + i, 8);
        b ^= m;
        std::memcpy(bytes + i, &b, 8);
    }
    for (; i < count; ++i) {
        bytes[i] ^= masks[i];
    }
}

} // namespace

ToggleState StartToggles(const CodeTable& table, std::size_t byteCount) {
    ToggleState state;
    const auto& cd = table.CodeDigits;
    state.Repetitions = byteCount < static_cast<std::size_t>(t::TextBlockBytes)
                            ? static_cast<std::int32_t>(t::DigitBlock / byteCount)
                            : t::FullBlockRepetitions;
    state.ToggleCursor = 100 * cd[t::ToggleStartPositions[0]] +
                         10 * cd[t::ToggleStartPositions[1]] + cd[t::ToggleStartPositions[2]];
    state.Limit = t::DigitBlock;
    state.DoubleBlockCounter = 0;
    return state;
}

void ApplyToggles(const CodeTable& table, ToggleState& state, std::uint8_t* bytes,
                  std::size_t count) {
    const std::uint8_t* cd = table.CodeDigits.data();
    const std::uint8_t* masks = table.ToggleMasks.data();
    std::int32_t cursor = state.ToggleCursor;
    if (state.DoubleBlockCounter > 0) {
        cursor %= t::DoubleBlock;
        state.Limit = t::DigitBlock;
        state.DoubleBlockCounter = 0;
    }
    const auto repetitions = static_cast<std::size_t>(state.Repetitions);
    for (std::int32_t pass = 0; pass < table.CodeBlockCount; ++pass) {
        for (int step = 0; step < 3; ++step) {
            const auto at = static_cast<std::size_t>(cursor);
            std::int32_t q =
                100 * cd[at] + 10 * cd[at + t::StepOffsets[0]] + cd[at + t::StepOffsets[1]];
            cursor += q == 0 ? t::ZeroStep : q;
            if (cursor > state.Limit) {
                cursor -= t::DigitBlock;
            }
            // Each flip XORs the byte with 1 << digit; the masks hold those
            // values, so a sweep is repetitions x count byte XORs.
            const std::uint8_t* m = masks + cursor;
            for (std::size_t rep = 0; rep < repetitions; ++rep, m += count) {
                XorInto(bytes, m, count);
            }
        }
        if (table.CodeBlockCount > 1) {
            ++state.DoubleBlockCounter;
            cursor = state.DoubleBlockCounter * t::DoubleBlock;
            state.Limit = cursor + t::DigitBlock;
        }
    }
    state.ToggleCursor = cursor;
}

} // namespace velmora
