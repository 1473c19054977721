// Whatever lands in the text field goes through "Decode": a mail pasted
// whole, a file from elsewhere, figures typed by hand.
//
// Both ways in: the window's (GatherFigures, then DecodeFigures) and the
// command-line tool's (DecodeCipheredText), which must agree.
//
// Input: the first byte picks one of three codes (its value mod 3), whose
// tables have 1, 2 and 3 blocks; the rest is the text field's content as
// UTF-16 little-endian code units (an odd last byte is ignored).
//
// Decoding must never crash, hang or read outside its buffers; and when it
// succeeds, what it gives back must be consistent with ciphering:
// - R = n / 4 bytes give R / 2 code units (an odd last byte is dropped);
// - with R even, no byte was dropped, and since every lookup is one-to-one
//   within its row, ciphering the result gives back exactly the same figures,
//   even for figures that ciphering never wrote;
// - with R odd that cannot hold (the re-ciphered text has 4 figures fewer),
//   but the shorter text must still make the round trip.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "CipherSteps.h"
#include "FuzzSupport.h"

namespace {

using namespace velmora;

const std::array<CodeTable, 3>& Tables() {
    static const std::array<CodeTable, 3> tables = [] {
        std::array<CodeTable, 3> built;
        BuildCodeDigits(built[0], u"a");      // 3 digits per character: 1 block
        BuildCodeDigits(built[1], u"\u00FF"); // 8: 2 blocks
        BuildCodeDigits(built[2], u"\uFFFF"); // 16: 3 blocks
        return built;
    }();
    return tables;
}

bool AllFigures(const Figures& figures) {
    for (char c : figures) {
        if (c < '1' || c > '9') {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const CodeTable& table = Tables()[data[0] % 3];
    FUZZ_CHECK(table.CodeBlockCount == data[0] % 3 + 1);
    const std::u16string field = fuzz::Utf16LE(data + 1, size - 1);

    const Figures figures = GatherFigures(field);
    FUZZ_CHECK(AllFigures(figures));
    FUZZ_CHECK(figures.size() <= field.size());
    FUZZ_CHECK(CountFigures(field) == figures.size());
    // The tool's way, in the text's own memory, must agree whatever the text.
    const std::optional<std::u16string> inPlace = DecodeCipheredText(table, std::u16string(field));
    if (figures.size() < 8) {
        FUZZ_CHECK(!inPlace);
        return 0; // the command stops here with its own message
    }

    const std::optional<std::u16string> text = DecodeFigures(table, figures);
    FUZZ_CHECK(inPlace == text);
    if (!text) {
        return 0;
    }
    FUZZ_CHECK(figures.size() % 4 == 0);
    const std::size_t bytes = figures.size() / 4;
    FUZZ_CHECK(text->size() == bytes / 2);

    const Figures again = CipherText(table, *text);
    if (bytes % 2 == 0) {
        FUZZ_CHECK(again == figures);
    } else {
        FUZZ_CHECK(again.size() == figures.size() - 4);
        FUZZ_CHECK(DecodeFigures(table, again) == text);
    }
    // Any layout of the figures gathers back to the same figures.
    FUZZ_CHECK(GatherFigures(FormatCipheredText(again, true)) == again);
    return 0;
}
