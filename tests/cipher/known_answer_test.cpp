// Known answers: ciphered texts made once and frozen. Every saved ciphered
// text depends on the constant tables and on every step of the cipher; if
// one of these fails, texts saved earlier no longer decode.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "CipherSteps.h"

namespace {

using namespace velmora;

// n code units of a fixed pattern: printable ASCII, a CR LF every 61 units,
// and a few characters from outside Latin.
std::u16string Pattern(std::size_t n) {
    std::u16string text;
    for (std::size_t i = 0; text.size() < n; ++i) {
        if (i % 61 == 60) {
            text += u"\r\n";
        } else if (i % 97 == 0) {
            text += static_cast<char16_t>(0x0410 + i % 32);
        } else {
            text += static_cast<char16_t>(0x20 + (i * 37) % 95);
        }
    }
    text.resize(n);
    return text;
}

struct Vector {
    const char* file;
    std::u16string code;
    std::u16string text;
    bool lines;
};

const Vector Vectors[] = {
    {"one_letter.txt", u"a", u"A", false},
    {"greeting_lines.txt", u"Velmora", u"Hello, world!\r\nSecond line \U0001F600", true},
    {"tab_code_space_text.txt", u"\t", u" ", true},
    {"three_block_code.txt", u"\uFFFF", Pattern(100), false},
    {"two_blocks_of_text_lines.txt", u"\uFFFF\uFEFE \u043A\u043B\u044E\u0447", Pattern(6145), true},
};

std::u16string ReadVector(const char* file) {
    std::ifstream in(std::string(VELMORA_VECTORS_DIR) + "/" + file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::u16string(bytes.begin(), bytes.end()); // the files are ASCII
}

TEST(KnownAnswers, CipherGivesTheFrozenTextAndDecodesIt) {
    for (const auto& v : Vectors) {
        SCOPED_TRACE(v.file);
        CodeTable table;
        BuildCodeDigits(table, v.code);
        const std::u16string expected = ReadVector(v.file);
        ASSERT_FALSE(expected.empty()) << "missing vector file";
        EXPECT_TRUE(FormatCipheredText(CipherText(table, v.text), v.lines) == expected);
        const auto decoded = DecodeFigures(table, GatherFigures(expected));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_TRUE(*decoded == v.text);
    }
}

TEST(KnownAnswers, VectorsCoverSeveralTableAndTextBlocks) {
    CodeTable table;
    BuildCodeDigits(table, Vectors[4].code);
    EXPECT_GE(table.CodeBlockCount, 2);
    EXPECT_GT(Vectors[4].text.size(), 6144U);
}

} // namespace
