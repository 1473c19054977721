// Files without a byte-order mark on a UTF-8 system: valid UTF-8 is read as
// UTF-8, anything else as Windows-1252, so that a file written on Windows in
// its usual code page keeps its accented letters.
#include "BytesCase.h"
#include "Platform.h"
#include "TestFiles.h"
#include "TextFile.h"
#include "Unicode.h"
#include "Windows1252.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace velmora::textfile {
namespace {

using namespace std::string_literals;

#ifndef _WIN32 // Windows reads such files in its ANSI code page

// --- Real files, as they come from a Windows editor and a Linux one.

struct FixtureCase {
    const char* file;
    std::u16string expected;
};

void PrintTo(const FixtureCase& c, std::ostream* os) {
    *os << c.file;
}

const FixtureCase kFixtures[] = {
    {"windows-1252.txt", u"Café crème, naïve façade: 5 € le kilo\r\n"
                         u"„Zoë“ – ‘Œuvre’ … Šárka, žena, Ÿ ™\r\n"
                         u"Æsir ß ð þ ÿ ¿¡ «» °±²³ µ\r\n"},
    {"utf-8-accents.txt", u"Café crème, naïve façade: 5 € le kilo\r\n"
                          u"Καλημέρα, Grüße aus Köln, Ærø, 東京 😀\r\n"},
};

class FixtureTest : public testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureTest, ReadsEveryLetter) {
    const std::filesystem::path path =
        std::filesystem::path(VELMORA_TEXTFILE_FIXTURES) / GetParam().file;
    const ReadResult read = ReadTextFile(path);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.text, GetParam().expected);
    // The window's way of opening gives the same text.
    EXPECT_EQ(ReadTextFile(path, Accept::RegularOnly).text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, FixtureTest, testing::ValuesIn(kFixtures));

// --- Where the two readings part: one byte that is not UTF-8 decides for
// the whole file.

const BytesCase kNoMarkCases[] = {
    {"Ascii", "plain\ttext"s, u"plain\ttext"},
    {"Utf8TwoThreeFourBytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"s, u"é€😀"},
    {"Utf8ReplacementCharacterIsText", "\xEF\xBF\xBD"s, u"\uFFFD"},
    {"Windows1252Letters", "caf\xE9 \x80 5"s, u"café € 5"},
    {"OneBadByteMakesAllWindows1252", "\xC3\xA9 \xE9"s, u"Ã© é"},
    {"BadByteAfterLongAsciiRun", std::string(37, 'a') + "\xE9"s, std::u16string(37, u'a') + u"é"},
    {"CutSequenceAtEnd", "a\xE2\x82"s, u"aâ‚"},
    {"OverlongForm", "\xC0\xAF"s, u"À¯"},
    {"EncodedSurrogate", "\xED\xA0\x80"s, u"í\u00A0€"},
    {"PastU10FFFF", "\xF4\x90\x80\x80"s, u"ô\u0090€€"},
    {"UnassignedBytesAreC1Controls", "\x81\x8D\x8F\x90\x9D"s, u"\u0081\u008D\u008F\u0090\u009D"},
    {"BreaksInWindows1252", "\xE9\r\xE9\n\xE9\r\n"s, u"é\r\né\r\né\r\n"},
    {"NulKept", "\0\xE9"s, u"\0é"s},
};

class NoMarkTest : public testing::TestWithParam<BytesCase> {};

TEST_P(NoMarkTest, Decodes) {
    EXPECT_EQ(DecodeText(GetParam().bytes), GetParam().expected);
    EXPECT_EQ(platform::DecodeWithCodeset(GetParam().bytes, "UTF-8"), GetParam().expected);
    // The C locale counts as UTF-8, and so does a character set iconv lacks.
    EXPECT_EQ(platform::DecodeWithCodeset(GetParam().bytes, "ANSI_X3.4-1968"), GetParam().expected);
    EXPECT_EQ(platform::DecodeWithCodeset(GetParam().bytes, "NO-SUCH-CHARSET"),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoMarkTest, testing::ValuesIn(kNoMarkCases),
                         [](const auto& c) { return std::string(c.param.name); });

// The system's own converter is an independent account of the code page;
// it knows nothing for the five unassigned bytes.
TEST(Windows1252Test, AgreesWithTheSystemConverterOnEveryAssignedByte) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::u16string system = platform::DecodeWithCodeset(byte, "CP1252");
        if (system == u"\uFFFD") {
            EXPECT_TRUE(b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) << b;
            continue;
        }
        EXPECT_EQ(DecodeWindows1252(byte, true), system) << "byte " << b;
    }
}

#endif

TEST(Windows1252Test, EveryByteEncodesBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::u16string text = DecodeWindows1252(all, false);
    ASSERT_EQ(text.size(), all.size());
    EXPECT_EQ(EncodeWindows1252(text), all);
}

TEST(Windows1252Test, CharactersOutsideTheCodePageDoNotEncode) {
    for (const std::u16string& text :
         {u"\u0080"s, u"\u0100"s, u"a\u20ADb"s, u"\u3042"s, u"\xD83D\xDE00"s, u"\uFFFD"s}) {
        EXPECT_EQ(EncodeWindows1252(text), std::nullopt);
    }
}

// IsValidUtf8 must say yes exactly where DecodeUtf8 replaces nothing, which
// shows in a round trip: only valid UTF-8 comes back byte for byte.
TEST(IsValidUtf8Test, AgreesWithTheDecoder) {
    static const std::string pieces[] = {
        "a",        "        ", "\n",   "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
        "\xC3",     "\x80",     "\xBF", "\xC0",     "\xE0\x80",     "\xED\xA0",
        "\xF4\x90", "\xF5",     "\xFF", "\xE2",     "\xF0\x9F",     "\xEF\xBF\xBD"};
    const unsigned seed = 4711;
    std::mt19937 random(seed);
    for (int i = 0; i < 20000; ++i) {
        std::string bytes;
        const int count = std::uniform_int_distribution<int>(0, 12)(random);
        for (int k = 0; k < count; ++k) {
            bytes += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) -
                                                                              1)(random)];
        }
        const bool roundTrip = EncodeUtf8(DecodeUtf8(bytes, false), true) == bytes;
        ASSERT_EQ(IsValidUtf8(bytes), roundTrip) << "seed " << seed << ", case " << i;
    }
}

} // namespace
} // namespace velmora::textfile
