// The code is whatever the user typed, pasted or loaded into the code field.
//
// Input: the first byte holds options, the rest is the code as UTF-16
// little-endian code units (an odd last byte is ignored, so a seed can be
// tuned by it without changing its code).
//   bit 0     repeat the code, bits 1-4 + 2 times (2 to 17), so that a short
//             input can make a code of several table blocks (capped at
//             MaxCodeUnits); without it the code is used once, and every
//             code shorter than the stretch length costs one smallest build;
//   bit 5     also expand the code without its spaces, CRs and LFs, which
//             must give the very same digits (only when the code has such
//             characters: otherwise it is the same code);
//   bit 6     round trip a text of two text blocks instead of a short one;
//   bit 7     lay the figures out in lines for the one-buffer round trip.
//
// Only the build's first stage, the expansion of the code's characters to
// digits, depends on what the code holds; every input goes through it and
// its checks. The rest of the build is ten mixing rounds over at least one
// table block whatever the code, a hundred times the cost: it runs, with the
// round trips, for the inputs whose bytes hash to one in sixteen. So the
// sample stays the same share whichever inputs the fuzzer keeps, and every
// input replays the same way.
//
// The build starts from a table of another code: a code with no usable
// character must leave that table exactly as it was.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "CipherSteps.h"
#include "FuzzSupport.h"

namespace {

using namespace velmora;

// 32,768 code units give at most 9 table blocks: huge, yet a few
// milliseconds per build.
constexpr std::size_t MaxCodeUnits = 32768;
constexpr std::int32_t BlockDigits = 61440;

const CodeTable& Previous() {
    static const CodeTable table = [] {
        CodeTable built;
        BuildCodeDigits(built, u"previous code");
        return built;
    }();
    return table;
}

void CopyTable(const CodeTable& from, CodeTable& to) {
    to.CodeDigits = from.CodeDigits;
    to.ToggleMasks = from.ToggleMasks;
    to.CodeDigitCount = from.CodeDigitCount;
    to.CodeBlockCount = from.CodeBlockCount;
    to.CodeShifts = from.CodeShifts;
    to.CodeMissing = from.CodeMissing;
}

bool SameTable(const CodeTable& a, const CodeTable& b) {
    return a.CodeDigits == b.CodeDigits && a.ToggleMasks == b.ToggleMasks &&
           a.CodeDigitCount == b.CodeDigitCount && a.CodeBlockCount == b.CodeBlockCount &&
           a.CodeShifts == b.CodeShifts;
}

bool WholeBuild(const std::uint8_t* data, std::size_t size) {
    std::uint32_t hash = 2166136261U; // FNV-1a
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * 16777619U;
    }
    return (hash & 15U) == 0;
}

bool Ignored(char16_t c) {
    return c == u' ' || c == u'\r' || c == u'\n';
}

void CheckInvariants(const CodeTable& table) {
    FUZZ_CHECK(table.Built() && !table.CodeMissing && !table.CodeTooLong);
    FUZZ_CHECK(table.CodeBlockCount >= 1);
    FUZZ_CHECK(table.CodeDigitCount == 2 * BlockDigits * table.CodeBlockCount);
    const auto count = static_cast<std::size_t>(table.CodeDigitCount);
    FUZZ_CHECK(table.CodeDigits.size() == count + 1);
    FUZZ_CHECK(table.ToggleMasks.size() == count + 1);
    for (std::size_t i = 0; i <= count; ++i) {
        FUZZ_CHECK(table.CodeDigits[i] <= 7);
        FUZZ_CHECK(table.ToggleMasks[i] == 1U << table.CodeDigits[i]);
    }
    const auto block = static_cast<std::size_t>(BlockDigits);
    for (std::size_t start = 0; start < count; start += 2 * block) {
        FUZZ_CHECK(
            std::equal(table.CodeDigits.begin() + static_cast<std::ptrdiff_t>(start),
                       table.CodeDigits.begin() + static_cast<std::ptrdiff_t>(start + block),
                       table.CodeDigits.begin() + static_cast<std::ptrdiff_t>(start + block)));
    }
    FUZZ_CHECK(table.CodeShifts[0] == 0);
    for (std::size_t i = 1; i < table.CodeShifts.size(); ++i) {
        // four table digits read as a decimal number
        FUZZ_CHECK(table.CodeShifts[i] >= 0 && table.CodeShifts[i] <= 7777);
        for (std::int32_t v = table.CodeShifts[i]; v > 0; v /= 10) {
            FUZZ_CHECK(v % 10 <= 7);
        }
    }
}

// The first stage: as many digits as the size check counts, each a map
// digit, repeated up to one block; the ignored characters change nothing.
bool CheckExpansion(const std::u16string& code, bool alsoStripped) {
    Wiped<std::u16string> chars;
    Wiped<std::u16string> work;
    Wiped<std::vector<std::uint8_t>> digits;
    const std::size_t f = detail::ExpandCode(code, chars.value, work.value, digits.value);
    const bool usable =
        std::any_of(code.begin(), code.end(), [](char16_t c) { return !Ignored(c) && c != u'\0'; });
    FUZZ_CHECK((f != 0) == usable);
    FUZZ_CHECK(f == detail::ExpandedDigitCount(code));
    FUZZ_CHECK(CodeFitsTable(code));
    if (!usable) {
        return false;
    }
    const std::size_t q = std::max<std::size_t>(f, BlockDigits);
    FUZZ_CHECK(digits.value.size() == q + 8);
    for (std::size_t i = 0; i < q; ++i) {
        FUZZ_CHECK(digits.value[i] <= 7);
        FUZZ_CHECK(i < f || digits.value[i] == digits.value[i - f]);
    }
    if (alsoStripped && std::any_of(code.begin(), code.end(), Ignored)) {
        std::u16string stripped;
        std::copy_if(code.begin(), code.end(), std::back_inserter(stripped),
                     [](char16_t c) { return !Ignored(c); });
        Wiped<std::u16string> otherChars;
        Wiped<std::u16string> otherWork;
        Wiped<std::vector<std::uint8_t>> other;
        FUZZ_CHECK(detail::ExpandCode(stripped, otherChars.value, otherWork.value, other.value) ==
                   f);
        FUZZ_CHECK(other.value == digits.value);
    }
    return true;
}

// Printable letters, CR LF, a surrogate pair, a lone surrogate and U+0000.
std::u16string RoundTripText(const std::u16string& code, bool long_text) {
    std::u16string text = code.substr(0, 24);
    const char16_t tail[] = {u'A', u'b', u'\r', u'\n', 0xD83D, 0xDE00, 0xD800, 0, u' ', u'z'};
    text.append(tail, std::size(tail));
    if (long_text) {
        while (text.size() < 6145) {
            text += static_cast<char16_t>(0x20 + text.size() % 0x3000);
        }
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t options = data[0];
    const std::u16string once = fuzz::Utf16LE(data + 1, size - 1);
    const unsigned repeats = (options & 0x01U) != 0 ? ((options >> 1) & 0x0FU) + 2 : 1;
    std::u16string code;
    for (unsigned r = 0; r < repeats && code.size() < MaxCodeUnits; ++r) {
        code += once;
    }
    if (code.size() > MaxCodeUnits) {
        code.resize(MaxCodeUnits);
    }

    const bool usable = CheckExpansion(code, (options & 0x20U) != 0);
    if (!WholeBuild(data, size)) {
        return 0;
    }

    CodeTable table;
    CopyTable(Previous(), table);
    BuildCodeDigits(table, code);
    FUZZ_CHECK(table.CodeMissing == !usable);
    if (!usable) {
        FUZZ_CHECK(SameTable(table, Previous()));
        return 0;
    }
    CheckInvariants(table);

    const std::u16string text = RoundTripText(code, (options & 0x40U) != 0);
    const Figures figures = CipherText(table, text);
    FUZZ_CHECK(figures.size() == 8 * text.size());
    FUZZ_CHECK(GatherFigures(std::u16string(figures.begin(), figures.end())) == figures);
    FUZZ_CHECK(DecodeFigures(table, figures) == text);
    // The command-line tool's one-buffer ways agree with the window's.
    const bool lines = (options & 0x80U) != 0;
    const std::u16string formatted = CipherTextFormatted(table, text, lines);
    FUZZ_CHECK(formatted == FormatCipheredText(figures, lines));
    FUZZ_CHECK(DecodeCipheredText(table, std::u16string(formatted)) == text);
    return 0;
}
