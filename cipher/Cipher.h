// The Velmora cipher engine: a code's digit table, ciphering a text into
// figures "1" to "9", and decoding the figures back.
//
// This is the engine's whole public face: build a table, cipher a text into
// its text form, decode a text form. The steps these are made of (the toggle
// stream, the figure encoding, the folds, the two-buffer forms the tests
// compare against) are in CipherSteps.h, for the engine, its tests and
// benchmarks.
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
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// Overwrites memory with zeros in a way the compiler may not drop.
void SecureWipe(void* data, std::size_t size) noexcept;

// A buffer that holds key material or text: whatever it holds last is
// wiped before its memory goes, on every way out of its scope.
template <class T> struct Wiped {
    T value{};

    Wiped() = default;
    explicit Wiped(T v) : value(std::move(v)) {}
    Wiped(const Wiped&) = delete;
    Wiped& operator=(const Wiped&) = delete;
    ~Wiped() { SecureWipe(std::data(value), std::size(value) * sizeof(*std::data(value))); }
};

// Builds the table from the code (lines joined by CR LF). Spaces, CR and LF
// do not count. A code with no other character, or only U+0000 characters,
// sets CodeMissing and leaves the previous table as it was.
void BuildCodeDigits(CodeTable& table, std::u16string_view code);

// Called between steps of a long ciphering, so that a window can repaint.
using BetweenBlocks = std::function<void()>;

// Ciphers text with a built table into the text a window shows: CR LF, then
// 8 figures per code unit, on one line or, with `lines`, in lines of 70 each
// followed by CR LF. An empty text (or no table) gives the CR LF alone.
// The figures are made and reordered inside the result's own buffer.
// betweenBlocks is called between full blocks of the text and betweenPasses
// between the passes that reorder the figures (texts of more than one block
// only), so that a window can repaint meanwhile.
std::u16string CipherTextFormatted(const CodeTable& table, std::u16string_view text, bool lines,
                                   const BetweenBlocks& betweenBlocks = {},
                                   const BetweenBlocks& betweenPasses = {});

// The number of figures "1" to "9" in a text: what decoding would read.
std::size_t CountFigures(std::u16string_view text);

// Decodes the figures "1" to "9" of a text (every other character is
// ignored) with a built table, inside the text's own memory, which it takes.
// Nothing for fewer than 8 figures, or when the figures do not decode with
// this code.
std::optional<std::u16string> DecodeCipheredText(const CodeTable& table, std::u16string&& text);

} // namespace velmora
