// The Velmora cipher engine: a code's digit table, ciphering a text into
// figures "1" to "9", and decoding the figures back.
//
// Plain values in, plain values out. The engine reads no file, shows nothing
// and keeps no global state: the caller owns the CodeTable and every buffer.
// Expected failures (no usable code character, figures that do not decode)
// come back as values; only a failed allocation throws (std::bad_alloc).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A figure string holds the characters '1' to '9', one byte each.
using Figures = std::string;

// The code digit table built from a code, with its companions.
// Default-constructed it is "no table yet" (CodeDigitCount == 0).
// The table is key material: its destructor and every rebuild overwrite the
// old digits with zeros before the memory is released.
struct CodeTable {
    std::vector<std::uint8_t> CodeDigits; // CodeDigitCount + 1 digits, each 0..7
    std::int32_t CodeDigitCount = 0;      // 122,880 x CodeBlockCount
    std::int32_t CodeBlockCount = 0;
    std::array<std::int32_t, 11> CodeShifts{}; // [1]..[10] used, each 0..7777
    bool CodeMissing = false;
    // Set by a build from a code whose table would have more than
    // MaxTableBlocks blocks; the previous table stays as it was.
    bool CodeTooLong = false;
    // 1 << CodeDigits[i], kept beside the digits so that the toggle sweeps
    // become plain XORs of two byte arrays.
    std::vector<std::uint8_t> ToggleMasks;

    CodeTable() = default;
    CodeTable(const CodeTable&) = delete;
    CodeTable& operator=(const CodeTable&) = delete;
    CodeTable(CodeTable&&) noexcept;
    CodeTable& operator=(CodeTable&&) noexcept;
    ~CodeTable();

    bool Built() const { return CodeDigitCount != 0; }
};

// The most blocks a table may have: its places are counted in 32 bits. Some
// 67 million code units of the densest characters reach it.
inline constexpr std::int32_t MaxTableBlocks = 17476;

// Whether the table of this code stays within MaxTableBlocks: one quick pass
// over the code, without building anything.
bool CodeFitsTable(std::u16string_view code);

// Overwrites memory with zeros in a way the compiler may not drop.
void SecureWipe(void* data, std::size_t size) noexcept;

// Builds the table from the code (lines joined by CR LF). Spaces, CR and LF
// do not count. A code with no other character, or only U+0000 characters,
// sets CodeMissing, and a code too long for any table (see CodeFitsTable)
// sets CodeTooLong; either leaves the previous table as it was.
void BuildCodeDigits(CodeTable& table, std::u16string_view code);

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

// Writes four figures per byte to `out` and returns the end of what it wrote;
// advances selectorCursor by two per byte. Reflects the cursor near the
// table's end first, as every block must.
char* EncodeBlockFigures(const CodeTable& table, const std::uint8_t* bytes, std::size_t count,
                         std::int32_t& selectorCursor, char* out);

// Reorders the raw figures: three folds, then ten rounds of a right rotation
// by the code's shift value and three folds.
// betweenPasses, if given, is called between the passes over the figures
// (for a window that repaints while megabytes of figures are reordered).
void ArrangeFigures(const CodeTable& table, Figures& figures,
                    const std::function<void()>& betweenPasses = {});

// Called between full blocks of CipherText so that a window can repaint.
using BetweenBlocks = std::function<void()>;

// Ciphers text (at least one code unit) with a built table; returns the
// arranged figures, 8 per code unit. betweenPasses goes to ArrangeFigures,
// for texts of more than one block only.
Figures CipherText(const CodeTable& table, std::u16string_view text,
                   const BetweenBlocks& betweenBlocks = {},
                   const BetweenBlocks& betweenPasses = {});

// The text the window shows: CR LF, then the figures, on one line or, with
// `lines`, in lines of 70 each followed by CR LF.
std::u16string FormatCipheredText(std::string_view figures, bool lines);

// FormatCipheredText(CipherText(table, text), lines) in one buffer: for a
// large text, half the memory and markedly faster.
std::u16string CipherTextFormatted(const CodeTable& table, std::u16string_view text, bool lines,
                                   const BetweenBlocks& betweenBlocks = {},
                                   const BetweenBlocks& betweenPasses = {});

// Keeps the figures "1" to "9" of a text and drops every other character.
Figures GatherFigures(std::u16string_view text);

// Undoes ArrangeFigures.
void RestoreFigureOrder(const CodeTable& table, Figures& figures);

// One fold and its inverse, over a whole string.
std::string Fold(std::string_view s);
std::string Unfold(std::string_view s);

// Reads `count` bytes, four figures each, from figures[position...];
// advances position and selectorCursor. False when a pair is not in the row
// the code names (or the figures run out): the code does not fit.
bool DecodeBlockFigures(const CodeTable& table, std::string_view figures, std::size_t& position,
                        std::size_t count, std::int32_t& selectorCursor, std::uint8_t* bytes);

// Decodes gathered figures (at least 8) with a built table: the text, or
// nothing when the figures do not decode with this code.
std::optional<std::u16string> DecodeFigures(const CodeTable& table, std::string_view figures);

// The number of figures "1" to "9" in a text: what GatherFigures would keep.
std::size_t CountFigures(std::u16string_view text);

// DecodeFigures(table, GatherFigures(text)), done inside the text's own
// memory, which it takes: for a large text, a third of the memory and
// markedly faster. Nothing for fewer than 8 figures.
std::optional<std::u16string> DecodeCipheredText(const CodeTable& table, std::u16string&& text);

} // namespace velmora
