// How bytes become the text of a field and back: byte-order marks, the
// locale's encoding, line breaks, NUL, and damaged input.
#include "BytesCase.h"
#include "Platform.h"
#include "TestFiles.h"
#include "TextFile.h"
#include "Unicode.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h> // GetACP
#endif

namespace velmora::textfile {
namespace {

using namespace std::string_literals;

// Bytes of a UTF-16 string in either order, written out independently of
// the code under test.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (char16_t c : text) {
        const char lo = static_cast<char>(c & 0xFF);
        const char hi = static_cast<char>(c >> 8);
        // U+20AC gives AC 20 in little-endian order and 20 AC in big-endian order. A surrogate
        // pair needs no special care, since each of its units is written by itself.
        bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
}

// Reading a file takes its own road for texts saved by this program; it
// must end where DecodeText ends.
std::u16string ReadThroughFile(const std::string& bytes) {
    // The folder must outlive the read below; it is deleted on return, when the text is already in
    // memory.
    const test::TempFolder folder;
    test::WriteBytes(folder / "t.txt", bytes);
    const ReadResult read = ReadTextFile(folder / "t.txt");
    // ASSERT_TRUE works only in functions that return void. After a failure the caller still
    // compares the text, so both the error and the difference are shown.
    EXPECT_TRUE(read.ok) << read.error;
    return read.text;
}

// In C++20 a u8 literal holds char8_t, which does not convert to std::string, so the units are
// copied one by one.
std::string AsBytes(std::u8string_view text) {
    return std::string(text.begin(), text.end());
}

// --- Every encoding with every line-break style, with and without a final
// line break. The text has letters outside ASCII and outside the BMP so that
// each decoder does real work.

enum class Encoding { Utf16Le, Utf16Be, Utf8Mark, Utf8NoMark };
// The values serve as indexes into breakSets and breakNames, so a change of order here must be
// made there too. Encoding has the same tie to encodingNames.
enum class Breaks { CrLf, Lf, Cr, Mixed };

class DecodeLayoutTest : public testing::TestWithParam<std::tuple<Encoding, Breaks, bool>> {};

// Builds the file in UTF-16 and in UTF-8 side by side with the expected text, then picks the form
// the case asks for. Four encodings, four break styles and the final break on or off give 32
// cases.
TEST_P(DecodeLayoutTest, GivesTheLinesJoinedByCrLf) {
    const auto [encoding, breaks, finalBreak] = GetParam();
    // The empty middle line puts two breaks next to each other. In the mixed style these are LF
    // and CR, which must count as two breaks and not as one pair.
    const std::vector<std::u16string> lines = {u"Zeile \u00E4\u00F6", u"", u"\u20AC \U0001F600 x"};
    const std::vector<std::u8string> lines8 = {u8"Zeile \u00E4\u00F6", u8"",
                                               u8"\u20AC \U0001F600 x"};
    // Column i is the break after line i, so there must be as many columns as lines. The third one
    // is used only with a final break.
    const std::u16string breakSets[4][3] = {{u"\r\n", u"\r\n", u"\r\n"},
                                            {u"\n", u"\n", u"\n"},
                                            {u"\r", u"\r", u"\r"},
                                            {u"\n", u"\r", u"\r\n"}};
    const auto& set = breakSets[static_cast<int>(breaks)];

    std::u16string file16;
    std::u8string file8;
    std::u16string expected;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        file16 += lines[i];
        file8 += lines8[i];
        expected += lines[i];
        if (i + 1 < lines.size() || finalBreak) {
            file16 += set[i];
            // Narrowing each unit to char8_t loses nothing, because line breaks are ASCII.
            file8 += std::u8string(set[i].begin(), set[i].end());
            // Whatever break went into the file, the decoded text must have CR LF.
            expected += u"\r\n";
        }
    }
    std::string bytes;
    switch (encoding) {
    case Encoding::Utf16Le:
        bytes = "\xFF\xFE" + Utf16Bytes(file16, false);
        break;
    case Encoding::Utf16Be:
        bytes = "\xFE\xFF" + Utf16Bytes(file16, true);
        break;
    case Encoding::Utf8Mark:
        bytes = "\xEF\xBB\xBF" + AsBytes(file8);
        break;
    case Encoding::Utf8NoMark: // the test runs in the C locale: read as UTF-8
#ifdef _WIN32
        // The skip macro returns from the test, so neither comparison below runs for this encoding
        // on Windows.
        GTEST_SKIP() << "Windows reads a file without a mark in the ANSI code page";
#endif
        bytes = AsBytes(file8);
        break;
    }
    EXPECT_EQ(DecodeText(bytes), expected);
    EXPECT_EQ(ReadThroughFile(bytes), expected);
}

// Builds names such as Utf16BeMixedNoFinalBreak from the three parameters. The names must differ
// for every combination, or GoogleTest refuses the suite.
std::string LayoutName(const testing::TestParamInfo<DecodeLayoutTest::ParamType>& param) {
    static const char* const encodingNames[] = {"Utf16Le", "Utf16Be", "Utf8Mark", "Utf8NoMark"};
    static const char* const breakNames[] = {"CrLf", "Lf", "Cr", "Mixed"};
    return std::string(encodingNames[static_cast<int>(std::get<0>(param.param))]) +
           breakNames[static_cast<int>(std::get<1>(param.param))] +
           (std::get<2>(param.param) ? "FinalBreak" : "NoFinalBreak");
}

INSTANTIATE_TEST_SUITE_P(AllEncodings, DecodeLayoutTest,
                         testing::Combine(testing::Values(Encoding::Utf16Le, Encoding::Utf16Be,
                                                          Encoding::Utf8Mark, Encoding::Utf8NoMark),
                                          testing::Values(Breaks::CrLf, Breaks::Lf, Breaks::Cr,
                                                          Breaks::Mixed),
                                          testing::Bool()),
                         LayoutName);

// --- Single cases where a decoder is most likely to go wrong.

const BytesCase kEdgeCases[] = {
    {"EmptyFile", ""s, u""},
    {"MarkOnlyUtf16Le", "\xFF\xFE"s, u""},
    {"MarkOnlyUtf16Be", "\xFE\xFF"s, u""},
    {"MarkOnlyUtf8", "\xEF\xBB\xBF"s, u""},
    {"SecondMarkIsText", "\xFF\xFE\xFF\xFE"s, u"\uFEFF"},
    {"NulKeptUtf16Le",
     "\xFF\xFE"
     "a\0\0\0b\0"s,
     u"a\0b"s},
    {"NulKeptUtf16Be",
     "\xFE\xFF"
     "\0a\0\0\0b"s,
     u"a\0b"s},
    {"NulKeptUtf8",
     "\xEF\xBB\xBF"
     "a\0b"s,
     u"a\0b"s},
    {"NulKeptNoMark", "a\0b\0"s, u"a\0b\0"s},
    {"OddByteUtf16Le",
     "\xFF\xFE"
     "a\0b"s,
     u"a\uFFFD"},
    {"MarkAndOneByte",
     "\xFF\xFE"
     "a"s,
     u"\uFFFD"},
    {"LoneLfUtf16Le", "\xFF\xFE\n\0"s, u"\r\n"},
    {"CrAtEndUtf16Le",
     "\xFF\xFE"
     "a\0\r\0"s,
     u"a\r\n"},
    {"OddByteUtf16Be",
     "\xFE\xFF"
     "\0a\0"s,
     u"a\uFFFD"},
    {"UnpairedSurrogateKept",
     "\xFF\xFE\x00\xD8"
     "a\0"s,
     u"\xD800"
     u"a"},
    {"CodeUnitU0D0AIsNoBreak", "\xFF\xFE\x0A\x0D"s, u"\u0D0A"},
    {"BreaksOfEveryKind", "\r\r\n\n\r"s, u"\r\n\r\n\r\n\r\n"},
    {"LfThenCrAreTwoBreaks", "\n\r"s, u"\r\n\r\n"},
    {"CrLfInUtf16Be", "\xFE\xFF\0\r\0\n\0\r"s, u"\r\n\r\n"},
#ifndef _WIN32 // Windows: AnsiCodePageTest below
    // Mark look-alikes that are not marks fall to the locale's encoding,
    // UTF-8 here, in which they are not valid: Windows-1252.
    {"LoneFF", "\xFF"s, u"\u00FF"},
    {"FEFE", "\xFE\xFE"s, u"\u00FE\u00FE"},
    {"CutUtf8Mark", "\xEF\xBB"s, u"\u00EF\u00BB"},
#endif
    // UTF-8: one U+FFFD per maximal ill-formed piece, the rest kept.
    {"StrayContinuation",
     "\xEF\xBB\xBF"
     "a\x80"
     "b"s,
     u"a\uFFFDb"},
    {"OverlongTwoBytes", "\xEF\xBB\xBF\xC0\x80"s, u"\uFFFD\uFFFD"},
    {"OverlongThreeBytes", "\xEF\xBB\xBF\xE0\x80\x80"s, u"\uFFFD\uFFFD\uFFFD"},
    {"EncodedSurrogate", "\xEF\xBB\xBF\xED\xA0\x80"s, u"\uFFFD\uFFFD\uFFFD"},
    {"PastU10FFFF", "\xEF\xBB\xBF\xF4\x90\x80\x80"s, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"NoSuchLead",
     "\xEF\xBB\xBF\xF5"
     "a"s,
     u"\uFFFDa"},
    {"CutSequenceInside",
     "\xEF\xBB\xBF"
     "a\xE2\x82"
     "b"s,
     u"a\uFFFDb"},
    {"CutSequenceAtEnd", "\xEF\xBB\xBF\xF0\x9F\x98"s, u"\uFFFD"},
    {"LargestCodePoint", "\xEF\xBB\xBF\xF4\x8F\xBF\xBF"s, u"\U0010FFFF"},
#ifndef _WIN32
    {"CutSequenceBeforeBreak", "\xE2\x82\n"s, u"\u00E2\u201A\r\n"},
#endif
};

class DecodeEdgeTest : public testing::TestWithParam<BytesCase> {};

// The table's literals end in s, because a plain literal would stop at its first NUL. Breaks have
// to be found in code units and not in bytes: FF FE 0A 0D holds the single character U+0D0A and no
// break. In "\r\r\n\n\r" the breaks are CR, CR LF, LF and CR, so four come out. A byte left over
// at the end of UTF-16 input gives one U+FFFD.
TEST_P(DecodeEdgeTest, Decodes) {
    EXPECT_EQ(DecodeText(GetParam().bytes), GetParam().expected);
    // The same bytes take the route through a file, which must agree with the decoding in memory
    // for damaged input as well.
    EXPECT_EQ(ReadThroughFile(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeEdgeTest, testing::ValuesIn(kEdgeCases),
                         [](const auto& c) { return std::string(c.param.name); });

#ifndef _WIN32
// --- Files without a mark in an 8-bit locale. iconv knows these character
// sets even where no such locale is installed.

struct CodesetCase {
    const char* name;
    // The character set name handed to the decoder. ANSI_X3.4-1968 is what glibc reports for the C
    // locale; that name and an unknown one are both expected to be read as UTF-8.
    const char* codeset;
    std::string bytes;
    std::u16string expected;
};

void PrintTo(const CodesetCase& c, std::ostream* os) {
    *os << c.name;
}

// Some literals are split because a hexadecimal escape takes every hex digit that follows: "\x81b"
// would be one escape, not a byte and a letter. Byte 81 has no character in CP1252 and becomes
// U+FFFD while the b after it is kept. A Shift-JIS lead byte without its second byte also gives
// one U+FFFD.
const CodesetCase kCodesetCases[] = {
    {"Latin1", "ISO-8859-1", "caf\xE9\r\n"s, u"caf\u00E9\r\n"},
    {"Cp1252Euro", "CP1252", "\x80 5"s, u"\u20AC 5"},
    {"Cp1252Undefined", "CP1252",
     "a\x81"
     "b"s,
     u"a\uFFFDb"},
    {"Koi8r", "KOI8-R", "\xC1"s, u"\u0430"},
    {"ShiftJis", "SHIFT_JIS",
     "\x82\xA0"
     "a"s,
     u"\u3042a"},
    {"ShiftJisCutAtEnd", "SHIFT_JIS", "a\x82"s, u"a\uFFFD"},
    {"NulKept", "ISO-8859-1", "a\0\xE9"s, u"a\0\u00E9"s},
    {"Utf8Locale", "UTF-8", "caf\xC3\xA9"s, u"caf\u00E9"},
    {"CLocaleReadAsUtf8", "ANSI_X3.4-1968", "caf\xC3\xA9"s, u"caf\u00E9"},
    {"UnknownCodesetReadAsUtf8", "NO-SUCH-CHARSET", "caf\xC3\xA9"s, u"caf\u00E9"},
};

class CodesetTest : public testing::TestWithParam<CodesetCase> {};

// The character set is passed by name, so the result does not depend on the locale the test runs
// in.
TEST_P(CodesetTest, Decodes) {
    EXPECT_EQ(platform::DecodeWithCodeset(GetParam().bytes, GetParam().codeset),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CodesetTest, testing::ValuesIn(kCodesetCases),
                         [](const auto& c) { return std::string(c.param.name); });

// The input is long enough that a converter with a modest fixed buffer would need several rounds;
// a unit lost or doubled between them would show here.
TEST(CodesetTest, LongLatin1TextDecodesWhole) {
    std::string bytes;
    std::u16string expected;
    for (int i = 0; i < 300000; ++i) {
        // Runs through 32 to 255 and starts again: i = 223 gives 255 and i = 224 gives 32. Staying
        // above the control characters keeps CR and LF out of the input, so no break handling
        // blurs the comparison.
        const auto b = static_cast<unsigned char>(32 + i % 224);
        bytes.push_back(static_cast<char>(b));
        // In ISO-8859-1 the byte value is the code point, so the byte itself is the expected unit.
        expected.push_back(b);
    }
    EXPECT_EQ(platform::DecodeWithCodeset(bytes, "ISO-8859-1"), expected);
}
#else
// --- Files without a mark on Windows: the ANSI code page, 1252 on western
// systems and under wine; the cases are skipped under any other.

const BytesCase kAnsiCases[] = {
    {"Cp1252Letters", "caf\xE9 \x80 5"s, u"caf\u00E9 \u20AC 5"},
    {"Utf8IsNotGuessed", "\xC3\xA9"s, u"\u00C3\u00A9"},
    {"LoneFF", "\xFF"s, u"\u00FF"},
    {"FEFE", "\xFE\xFE"s, u"\u00FE\u00FE"},
    {"CutUtf8Mark", "\xEF\xBB"s, u"\u00EF\u00BB"},
    {"BreaksAfterHighBytes", "\xE2\x82\n\xE9\r"s, u"\u00E2\u201A\r\n\u00E9\r\n"},
    {"NulKept", "a\0\xE9"s, u"a\0\u00E9"s},
};

class AnsiCodePageTest : public testing::TestWithParam<BytesCase> {
  protected:
    // A skip raised in SetUp keeps the test body from running, so the cases need no check of their
    // own.
    void SetUp() override {
        if (GetACP() != 1252) {
            GTEST_SKIP() << "the cases are for code page 1252, this system's is " << GetACP();
        }
    }
};

TEST_P(AnsiCodePageTest, Decodes) {
    EXPECT_EQ(DecodeText(GetParam().bytes), GetParam().expected);
    EXPECT_EQ(ReadThroughFile(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnsiCodePageTest, testing::ValuesIn(kAnsiCases),
                         [](const auto& c) { return std::string(c.param.name); });
#endif

// --- Writing.

TEST(EncodeTextTest, WritesMarkThenUtf16LittleEndian) {
    // An empty text still gets its mark, so the file is not empty.
    EXPECT_EQ(EncodeText(u""), "\xFF\xFE");
    // The s suffix applies to the joined literal and keeps the zero high bytes: A is written as 41
    // 00. The CR LF pair is stored as it is.
    EXPECT_EQ(EncodeText(u"A\r\n"), "\xFF\xFE"
                                    "A\0\r\0\n\0"s);
    EXPECT_EQ(EncodeText(u"\0"s), "\xFF\xFE\0\0"s);
    // U+1F600 is the pair D83D DE00; with the low byte first in each unit that gives 3D D8 00 DE.
    EXPECT_EQ(EncodeText(u"\u20AC\U0001F600"), "\xFF\xFE\xAC\x20\x3D\xD8\x00\xDE"s);
    // A lone surrogate is written unchanged and not replaced, and the UTF-16 round trip below
    // depends on that.
    EXPECT_EQ(EncodeText(u"\xDC00"), "\xFF\xFE\x00\xDC"s);
}

// One text with the bytes expected for each setting of the line-break flag of EncodeUtf8.
struct Utf8Case {
    const char* name;
    std::u16string text;
    std::string withLf;   // elsewhere
    std::string withCrLf; // on Windows
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

// Only a complete CR LF pair shrinks to LF: in \r\r\n the first CR stands alone and stays, which
// gives \r\n. UTF-8 has no form for a lone surrogate, so each one becomes EF BF BD, and a pair in
// the wrong order gives two of them.
const Utf8Case kUtf8Cases[] = {
    {"CrLfPair", u"a\r\nb", "a\nb", "a\r\nb"},
    {"FinalBreaks", u"\r\n\r\n", "\n\n", "\r\n\r\n"},
    {"LoneCrAndLfStay", u"a\rb\nc", "a\rb\nc", "a\rb\nc"},
    {"CrBeforePair", u"\r\r\n", "\r\n", "\r\r\n"},
    {"MultiByte", u"\u00E9\u20AC\U0001F600", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
     "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
    {"HighSurrogateAlone", u"\xD800x", "\xEF\xBF\xBDx", "\xEF\xBF\xBDx"},
    {"HighSurrogateAtEnd", u"x\xD800", "x\xEF\xBF\xBD", "x\xEF\xBF\xBD"},
    {"LowSurrogateAlone", u"\xDC00", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
    {"SurrogatesReversed", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"NulKept", u"a\0b"s, "a\0b"s, "a\0b"s},
};

class EncodeUtf8Test : public testing::TestWithParam<Utf8Case> {};

// Both settings of the flag are checked on every platform, so the Windows form is tested elsewhere
// too.
TEST_P(EncodeUtf8Test, Encodes) {
    EXPECT_EQ(EncodeUtf8(GetParam().text, false), GetParam().withLf);
    EXPECT_EQ(EncodeUtf8(GetParam().text, true), GetParam().withCrLf);
}

// Long runs of ASCII are encoded many units at a time: every case must come
// out the same wherever it stands in such a run, at either end of a step.
TEST_P(EncodeUtf8Test, EncodesTheSameInsideAsciiRuns) {
    // The 21 starting offsets put the case at every place of a step of up to 16 units. The letters
    // around it encode to one byte each and cannot pair with a break or a surrogate, so the
    // expected result is a plain concatenation.
    for (std::size_t before = 0; before <= 20; ++before) {
        for (std::size_t after :
             {std::size_t{0}, std::size_t{1}, std::size_t{9}, std::size_t{17}}) {
            const std::u16string text =
                std::u16string(before, u'a') + GetParam().text + std::u16string(after, u'z');
            EXPECT_EQ(EncodeUtf8(text, false),
                      std::string(before, 'a') + GetParam().withLf + std::string(after, 'z'))
                << before << " before, " << after << " after";
            EXPECT_EQ(EncodeUtf8(text, true),
                      std::string(before, 'a') + GetParam().withCrLf + std::string(after, 'z'))
                << before << " before, " << after << " after";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EncodeUtf8Test, testing::ValuesIn(kUtf8Cases),
                         [](const auto& c) { return std::string(c.param.name); });

// Runs of plain ASCII are decoded 16 bytes at a time; a line break, a
// multi-byte character or a bad byte must be seen at every place of a step.
TEST(DecodeUtf8Test, AsciiRunsAroundEachKindOfByte) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string normalized;
    };
    // The cut sequence must give one U+FFFD both at the end of the text and in front of a z, and
    // that z must be kept.
    const Case cases[] = {
        {"LoneCr", "\r", u"\r\n"},
        {"LoneLf", "\n", u"\r\n"},
        {"CrLf", "\r\n", u"\r\n"},
        {"TwoBytes", "\xC3\xA9", u"\u00E9"},
        {"FourBytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"StrayContinuation", "\x80", u"\uFFFD"},
        {"CutSequence", "\xE2\x82", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        // Offsets 0 to 33 cover two whole steps of 16 bytes and the start of a third, so each kind
        // of byte is also met right before and right after a step boundary.
        for (std::size_t before = 0; before <= 33; ++before) {
            // With 15 letters behind it the rest is one short of a full step, with 16 it fills
            // one, and with none the case ends the text.
            for (std::size_t after : {std::size_t{0}, std::size_t{15}, std::size_t{16}}) {
                const std::string bytes =
                    std::string(before, 'a') + c.bytes + std::string(after, 'z');
                const std::u16string expected =
                    std::u16string(before, u'a') + c.normalized + std::u16string(after, u'z');
                // With true as the second argument a lone CR or LF comes out as CR LF, as the
                // expected texts show.
                EXPECT_EQ(DecodeUtf8(bytes, true), expected)
                    << c.name << ", " << before << " before, " << after << " after";
            }
        }
    }
}

// --- A saved text opens again exactly; and the UTF-8 encoder and decoder
// agree. Random texts built from the pieces that matter.

std::u16string RandomText(std::mt19937& random, bool loneSurrogates) {
    // CR LF is the only break in the list, since decoding would turn a lone CR or LF into a pair
    // and the text would not come back equal. U+0D0A and U+FEFF are there because their bytes
    // resemble a break and a mark. The two lone surrogates must stay last.
    static const std::u16string pieces[] = {u"a",      u"Z",      u" ",      u"\r\n",
                                            u"\0"s,    u"\u00E9", u"\u20AC", u"\U0001F600",
                                            u"\uFEFF", u"\u0D0A", u"\xD800", u"\xDFFF"};
    // Leaves out the last two pieces, the lone surrogates, when the caller cannot use them.
    const std::size_t count = loneSurrogates ? std::size(pieces) : std::size(pieces) - 2;
    std::u16string text;
    // Counts pieces and not units; 0 gives the empty text. The standard does not fix how a
    // distribution uses the generator, so a seed repeats the same texts only with the same
    // library.
    const auto length = std::uniform_int_distribution<int>(0, 200)(random);
    for (int i = 0; i < length; ++i) {
        text += pieces[std::uniform_int_distribution<std::size_t>(0, count - 1)(random)];
    }
    return text;
}

TEST(RoundTripTest, SavedTextOpensUnchanged) {
    const unsigned seed = 20240611;
    std::mt19937 random(seed);
    for (int i = 0; i < 500; ++i) {
        // Lone surrogates are allowed, because UTF-16 output stores every unit as it is.
        const std::u16string text = RandomText(random, true);
        // The generator runs on from case to case, so a failing case is reached again only by
        // running those before it with the same seed.
        ASSERT_EQ(DecodeText(EncodeText(text)), text) << "seed " << seed << ", case " << i;
    }
}

TEST(RoundTripTest, Utf8EncoderAndDecoderAgree) {
    const unsigned seed = 77031;
    std::mt19937 random(seed);
    for (int i = 0; i < 500; ++i) {
        // Lone surrogates are left out: the encoder replaces them by U+FFFD, so the original could
        // not come back.
        const std::u16string text = RandomText(random, false);
        // The mark makes the decoder read UTF-8 whatever the system's encoding is. A text that
        // itself begins with U+FEFF must keep it, as only the first mark is dropped.
        ASSERT_EQ(DecodeText("\xEF\xBB\xBF" + EncodeUtf8(text, true)), text)
            << "seed " << seed << ", case " << i;
    }
}

} // namespace
} // namespace velmora::textfile
