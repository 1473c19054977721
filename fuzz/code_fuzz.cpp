// The code is whatever the user typed, pasted or loaded into the code field.
//
// Input: the first byte holds options, the rest is the code as UTF-16
// little-endian code units (an odd last byte is ignored).
//   bits 0-4  repeat the code 1 to 32 times, so that a short input can make a
//             code of several table blocks (capped at MaxCodeUnits);
//   bit 5     also build from the code without its spaces, CRs and LFs, which
//             must give the very same table;
//   bit 6     round trip a text of two text blocks instead of a short one;
//   bit 7     lay the figures out in lines for the one-buffer round trip.
//
// The build starts from a table of another code: a code with no usable
// character must leave that table exactly as it was.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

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

bool Ignored(char16_t c) {
    return c == u' ' || c == u'\r' || c == u'\n';
}

void CheckInvariants(const CodeTable& table) {
    FUZZ_CHECK(table.Built() && !table.CodeMissing);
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
    std::u16string code;
    for (unsigned r = 0; r <= (options & 0x1FU) && code.size() < MaxCodeUnits; ++r) {
        code += once;
    }
    if (code.size() > MaxCodeUnits) {
        code.resize(MaxCodeUnits);
    }

    CodeTable table;
    CopyTable(Previous(), table);
    BuildCodeDigits(table, code);

    const bool usable =
        std::any_of(code.begin(), code.end(), [](char16_t c) { return !Ignored(c) && c != u'\0'; });
    if (!usable) {
        FUZZ_CHECK(table.CodeMissing);
        FUZZ_CHECK(SameTable(table, Previous()));
        return 0;
    }
    CheckInvariants(table);

    if ((options & 0x20U) != 0) {
        std::u16string stripped;
        std::copy_if(code.begin(), code.end(), std::back_inserter(stripped),
                     [](char16_t c) { return !Ignored(c); });
        CodeTable other;
        BuildCodeDigits(other, stripped);
        FUZZ_CHECK(SameTable(table, other));
    }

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
