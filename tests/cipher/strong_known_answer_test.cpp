// Known answers: strong figures made once with a fixed salt and nonce and
// frozen. Every build must make exactly these and decode them: a change in
// the form, the stretch or the byte order shows here.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Strong.h"
#include "StrongSupport.h"

namespace {

using namespace velmora;
using namespace velmora::strongtest;

// Ciphers each sample with FixedRandom and compares the result with figures stored in a file, then
// decodes those stored figures. Both directions are held to the file and not to each other, so a
// change made alike in cipher and decoder still shows. A row ties a file to the code, text and
// cost behind its figures; altering one of them breaks the match.
struct Vector {
    const char* file;
    std::u16string code;
    std::u16string text;
    StrongCost cost;
};

// Ends at exactly 70,000 units: 1,111 rounds of 61 characters and a CR LF make 69,993, and seven
// characters follow. The 5,214 Cyrillic letters take two bytes each, so the text needs 75,214
// bytes, more than one chunk holds.
std::u16string LongText() {
    std::u16string text;
    for (std::size_t i = 0; text.size() < 70000; ++i) {
        text += static_cast<char16_t>(i % 13 == 0 ? 0x0430 + i % 32 : 0x20 + (i * 37) % 95);
        if (i % 61 == 60) {
            text += u"\r\n";
        }
    }
    return text;
}

// The counts 4 and 7 are spelled out because a literal read as a C string would end at its first
// NUL.
const Vector Vectors[] = {
    {"strong_empty.txt", u"a", u"", CheapCost},
    {"strong_greeting.txt", u"Velmora code", u"Hello, world!\r\nSecond line \U0001F600", CheapCost},
    {"strong_units.txt", std::u16string(u"\xD800 \0\xFFFF", 4),
     std::u16string(u"\0\r\n\xDC00\xD800x\xFEFF", 7), CheapCost},
    {"strong_two_chunks.txt", u"\u043A\u043B\u044E\u0447", LongText(), CheapCost},
    {"strong_default_cost.txt", u"correct horse", u"The default cost.", DefaultStrongCost},
};

// A file that cannot be opened reads as an empty string, which the test reports as missing.
std::string ReadVector(const char* file) {
    std::ifstream in(std::string(VELMORA_VECTORS_DIR) + "/" + file, std::ios::binary);
    std::string figures((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!figures.empty() && (figures.back() == '\n' || figures.back() == '\r')) {
        figures.pop_back();
    }
    return figures;
}

TEST(StrongKnownAnswers, CipherGivesTheFrozenFiguresAndDecodesThem) {
    for (const auto& v : Vectors) {
        SCOPED_TRACE(v.file);
        const std::string expected = ReadVector(v.file);
        ASSERT_FALSE(expected.empty()) << "missing vector file";
        EXPECT_TRUE(StrongCipher(v.text, v.code, StrongOptions{v.cost, FixedRandom}) == expected);
        const StrongDecoded decoded = StrongDecodeFigures(expected, v.code);
        ASSERT_EQ(decoded.status, StrongStatus::Ok);
        EXPECT_TRUE(decoded.text == v.text);
    }
}

} // namespace
