// The steps behind the engine's public operations (Cipher.h), for the
// engine's own files, its tests and its benchmarks. Callers outside the
// engine use Cipher.h: CipherTextFormatted and DecodeCipheredText do all of
// this in one buffer each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Cipher.h"

namespace velmora {

namespace detail {

// The digits a code's characters expand to before the mixing rounds, counted
// from the code alone. This count decides whether the code fits a table.
std::uint64_t ExpandedDigitCount(std::u16string_view code);

// The first stage of the table build, which alone depends on the code's
// characters: those that count, stretched, scrambled and folded, then each
// bit of their bytes expanded to a digit; the digits are repeated up to at
// least one table block, and eight spare places follow. Returns how many
// digits the expansion gave (ExpandedDigitCount), 0 when no character counts
// but U+0000. Pass empty buffers: they hold key material, and growing one
// that is not empty would leave an unwiped copy behind.
std::size_t ExpandCode(std::u16string_view code, std::u16string& chars, std::u16string& work,
                       std::vector<std::uint8_t>& digits);

} // namespace detail

// The running state of the toggle stream, shared by both directions.
struct ToggleState {
    std::int32_t ToggleCursor = 0;
    std::int64_t Limit = 61440; // the last pass's limit lies past 2^31 - 1 in the largest table
    std::int32_t DoubleBlockCounter = 0;
    std::int32_t Repetitions = 0;
};

// Sets up the toggle stream for a run over byteCount bytes (byteCount >= 1).
ToggleState StartToggles(const CodeTable& table, std::size_t byteCount);

// Flips bits of one block's bytes (at most 12,288) and advances the state.
void ApplyToggles(const CodeTable& table, ToggleState& state, std::uint8_t* bytes,
                  std::size_t count);

// One block's figure encoding and its inverse. Both reflect the selector
// cursor near the table's end first, as every block must, and advance it by
// two per byte.
//
// Encoding writes four figures per byte to `out` and returns the end of what
// it wrote.
char* EncodeBlockFigures(const CodeTable& table, const std::uint8_t* bytes, std::size_t count,
                         std::int32_t& selectorCursor, char* out);

// Decoding reads `count` bytes, four figures each, from figures[position...]
// and advances position. False when a pair is not in the row the code names
// (or the figures run out): the code does not fit. On failure neither
// position nor selectorCursor has moved.
bool DecodeBlockFigures(const CodeTable& table, std::string_view figures, std::size_t& position,
                        std::size_t count, std::int32_t& selectorCursor, std::uint8_t* bytes);

// Reorders the raw figures: three folds, then ten rounds of a right rotation
// by the code's shift value and three folds.
// betweenPasses, if given, is called between the passes over the figures.
void ArrangeFigures(const CodeTable& table, Figures& figures,
                    const std::function<void()>& betweenPasses = {});

// Undoes ArrangeFigures.
void RestoreFigureOrder(const CodeTable& table, Figures& figures);

// One fold and its inverse, over a whole string.
std::string Fold(std::string_view s);
std::string Unfold(std::string_view s);

// The two-buffer forms: the arranged figures apart from their text form.
// CipherTextFormatted(table, text, lines) equals
// FormatCipheredText(CipherText(table, text), lines).
Figures CipherText(const CodeTable& table, std::u16string_view text,
                   const BetweenBlocks& betweenBlocks = {},
                   const BetweenBlocks& betweenPasses = {});
std::u16string FormatCipheredText(std::string_view figures, bool lines);

// Keeps the figures "1" to "9" of a text and drops every other character.
Figures GatherFigures(std::u16string_view text);

// Decodes gathered figures (at least 8) with a built table: the text, or
// nothing when the figures do not decode with this code.
// DecodeCipheredText(table, text) equals DecodeFigures(table, GatherFigures(text)).
std::optional<std::u16string> DecodeFigures(const CodeTable& table, std::string_view figures);

} // namespace velmora
