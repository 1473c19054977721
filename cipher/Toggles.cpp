/*
 * Flips bits in blocks of bytes by XOR with masks, at places found by walking the code digits.
 * StartToggles sets up the state; then ApplyToggles or ToggleSweeps::Apply runs for each block,
 * and both use the same walk, three steps per code block with a sweep after each. The state
 * carries the walk from one block to the next, so blocks must be taken in order. The walk does not
 * depend on the bytes, so running it again from the same state undoes the flips.
 */
#include "Toggles.h"

#include <cstring>

#include "Tables.h"

namespace velmora {

namespace t = tables;

namespace {

// bytes[i] ^= masks[i + k * count] for every k < windows: all the windows
// of one place at once, so that each byte is loaded and stored only once.
void XorWindows(std::uint8_t* bytes, const std::uint8_t* masks, std::size_t count,
                std::size_t windows) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t b, m;
        // memcpy allows any alignment, which matters because the cursor can start the masks
        // anywhere. With count = 13, one word is done here and five bytes in the loop below.
        std::memcpy(&b, bytes + i, 8);
        for (std::size_t k = 0; k < windows; ++k) {
            std::memcpy(&m, masks + i + k * count, 8);
            b ^= m;
        }
        std::memcpy(bytes + i, &b, 8);
    }
    for (; i < count; ++i) {
        std::uint8_t b = bytes[i];
        for (std::size_t k = 0; k < windows; ++k) {
            b ^= masks[i + k * count];
        }
        bytes[i] = b;
    }
}

// Runs the steps of one block, calling sweep(cursor) where each sweep
// starts, and leaves the state ready for the next block.
template <class Sweep> void WalkSteps(const CodeTable& table, ToggleState& state, Sweep&& sweep) {
    const std::uint8_t* cd = table.CodeDigits.data();
    std::int32_t cursor = state.ToggleCursor;
    // True only after a block walked over several code blocks. Two of them leave the cursor at
    // 245760, past the last double block, and the remainder brings it back to 0. With a single
    // code block the cursor simply carries on.
    if (state.DoubleBlockCounter > 0) {
        cursor %= t::DoubleBlock;
        state.Limit = t::DigitBlock;
        state.DoubleBlockCounter = 0;
    }
    for (std::int32_t pass = 0; pass < table.CodeBlockCount; ++pass) {
        for (int step = 0; step < 3; ++step) {
            const auto at = static_cast<std::size_t>(cursor);
            // Three digits give 0 to 999. Near the end of a block the offsets reach into its
            // repeat, so no wrap is needed.
            std::int32_t q =
                100 * cd[at] + 10 * cd[at + t::StepOffsets[0]] + cd[at + t::StepOffsets[1]];
            // A step of 0 would leave the cursor where it is, and the rest of the pass would read
            // the same digits again.
            cursor += q == 0 ? t::ZeroStep : q;
            // Going from 61000 by 700 gives 61700, which wraps to 260. A cursor equal to Limit
            // stays, as it is the first place of the repeat.
            if (cursor > state.Limit) {
                cursor -= t::DigitBlock;
            }
            sweep(cursor);
        }
        // Each pass then starts afresh at the next double block, with the limit moved along.
        if (table.CodeBlockCount > 1) {
            ++state.DoubleBlockCounter;
            cursor = state.DoubleBlockCounter * t::DoubleBlock;
            state.Limit = cursor + t::DigitBlock;
        }
    }
    state.ToggleCursor = cursor;
}

} // namespace

ToggleState StartToggles(const CodeTable& table, std::size_t byteCount) {
    ToggleState state;
    const auto& cd = table.CodeDigits;
    // byteCount must not be 0, as it divides. 5000 bytes give 12 windows, 60000 masks in all, so a
    // sweep stays within one block's length.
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
    // Each flip XORs the byte with 1 << digit; the masks hold those values,
    // so a sweep is repetitions x count byte XORs.
    const std::uint8_t* masks = table.ToggleMasks.data();
    const auto repetitions = static_cast<std::size_t>(state.Repetitions);
    WalkSteps(table, state,
              [&](std::int32_t cursor) { XorWindows(bytes, masks + cursor, count, repetitions); });
}

namespace detail {

const std::uint8_t* ToggleSweeps::Folded(std::size_t doubleBlock) {
    constexpr auto blockBytes = static_cast<std::size_t>(t::TextBlockBytes);
    // The buffers are made on first use, and each double block is folded only when a cursor first
    // lands in it.
    if (made_.value.empty()) {
        const auto blocks = static_cast<std::size_t>(table_.CodeBlockCount);
        folded_.value.assign(blocks * blockBytes, 0);
        made_.value.assign(blocks, 0);
    }
    std::uint8_t* f = folded_.value.data() + doubleBlock * blockBytes;
    if (!made_.value[doubleBlock]) {
        const std::uint8_t* cycle =
            table_.ToggleMasks.data() + doubleBlock * static_cast<std::size_t>(t::DoubleBlock);
        // f starts as zeros, so f[i] becomes the XOR of the five masks at i, i + 12288 and so on
        // up to i + 49152.
        XorWindows(f, cycle, blockBytes, t::FullBlockRepetitions);
        made_.value[doubleBlock] = 1;
    }
    return f;
}

void ToggleSweeps::Apply(ToggleState& state, std::uint8_t* bytes, std::size_t count) {
    static_assert(t::TextBlockBytes * t::FullBlockRepetitions == t::DigitBlock);
    constexpr auto blockBytes = static_cast<std::size_t>(t::TextBlockBytes);
    // The fold holds only when the windows fill the 61440 digits exactly; a shorter block takes
    // the direct way.
    if (count != blockBytes || state.Repetitions != t::FullBlockRepetitions) {
        ApplyToggles(table_, state, bytes, count);
        return;
    }
    WalkSteps(table_, state, [&](std::int32_t cursor) {
        const auto doubleBlock = static_cast<std::size_t>(cursor / t::DoubleBlock);
        const std::uint8_t* f = Folded(doubleBlock);
        // Five windows from any cursor cover the whole cycle, so moving the cursor only rotates
        // the fold. Cursor 20000 gives place 7712: the first 4576 bytes use f from 7712 on, the
        // other 7712 use f from its start.
        const auto place = static_cast<std::size_t>(cursor % t::DoubleBlock) % blockBytes;
        XorWindows(bytes, f + place, blockBytes - place, 1);
        XorWindows(bytes + blockBytes - place, f, place, 1);
    });
}

} // namespace detail

} // namespace velmora
