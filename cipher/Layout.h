// Internals shared by ciphering and decoding: the figure tables turned
// around for direct lookup, and the selector walk's reflection.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "Cipher.h"
#include "Tables.h"

namespace velmora::detail {

inline constexpr std::uint8_t InvalidNibble = 0xFF;

// [parity][row][nibble] -> the two figures of the pair, already standing in
// the first two (high) or last two (low) bytes of a byte's four figures, so
// that OR-ing the two gives the figures to store; [parity][row][pair 11..99]
// -> the nibble (already shifted for the high half), or InvalidNibble when
// the pair is not in that row. Parity 1 = odd selector digit.
struct FigureCodec {
    std::array<std::array<std::array<std::uint32_t, 16>, 8>, 2> HighPair;
    std::array<std::array<std::array<std::uint32_t, 16>, 8>, 2> LowPair;
    std::array<std::array<std::array<std::uint8_t, 100>, 8>, 2> HighNibble;
    std::array<std::array<std::array<std::uint8_t, 100>, 8>, 2> LowNibble;
};

extern const FigureCodec Codec;

// Before every block: near the table's end the cursor is reflected back, so
// that the block's 24,577 reads stay inside the table.
inline void ReflectSelector(const CodeTable& table, std::int32_t& selectorCursor) {
    const std::int32_t d = table.CodeDigitCount - selectorCursor;
    if (d < tables::SelectorReflectBelow) {
        selectorCursor = d;
    }
}

// The shift of every round of the figure order over n figures: round 0 is
// the opening three folds, rounds 1 to 10 use the code's reduced shifts.
using RoundShifts = std::array<std::size_t, tables::ShiftCount + 1>;
RoundShifts ShiftsOfRounds(const CodeTable& table, std::size_t n);

// Runs the rounds over data (work as the second buffer), calling
// betweenPasses, if given, between passes; returns the buffer that holds
// the result.
const std::uint8_t* ArrangeRounds(std::uint8_t* data, std::uint8_t* work, std::size_t n,
                                  const RoundShifts& shifts,
                                  const std::function<void()>& betweenPasses);

// The length of the text form of n figures (FormatCipheredText).
std::size_t FormattedLength(std::size_t n, bool lines);

// Writes the text form of the n figures to `text` (FormattedLength units).
// The figures may stand at the start of text's own memory.
void LayOutFigures(const std::uint8_t* figures, std::size_t n, bool lines, char16_t* text);

} // namespace velmora::detail

namespace velmora {
// A round's shift value reduced to the figure count n, as both directions use it.
std::size_t ReducedShift(std::int32_t shift, std::size_t n);
} // namespace velmora
