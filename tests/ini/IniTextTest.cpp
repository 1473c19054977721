// Reading and editing INI text in memory: every write is compared byte for
// byte with the file it must give.
#include "TestFiles.h"
#include "core/IniFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace velmora::settings {
namespace {

// Runs tables of cases and one randomised check against IniText. Each write case makes one Write
// to section fon1, then compares the whole file bytes and reads the value back; each read or
// integer case parses a small file and compares one result. A refused write must leave the bytes
// as they were. The random test needs no table of results, because it compares the edited text
// with a fresh parse of the old bytes. Every case builds its own IniText, so the order of cases
// does not matter.
struct WriteCase {
    const char* name;
    std::string before;
    std::string key;
    std::string value;
    std::string after;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// WriteCase. Without it a failure message would show the raw bytes of the struct.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

// Comparing the whole file catches a change to any other line, blank or line end. Reading back
// through the same object then shows that its lookups follow the edit and not the old bytes.
TEST_P(IniWrite, ChangesOnlyTheKeysBytes) {
    const WriteCase& c = GetParam();
    IniText text(c.before);
    // A refused write ends the case here, since the comparisons below would say nothing about it.
    ASSERT_TRUE(text.Write("fon1", c.key, c.value));
    EXPECT_EQ(text.Bytes(), c.after);
    // The value must come back as given even where the file stores another form: 'x' is stored
    // inside double quotes, and Cr\xC3\xA8me is stored with the single byte E8 in a Windows-1252
    // file.
    EXPECT_EQ(text.ReadString("fon1", c.key), c.value);
}

// In a rewrite only the value changes: "AB1 = 3  " becomes "AB1 = 12  " with its spelling and
// blanks. A new key goes after the section's last line that is neither blank nor a comment, so
// "junk" counts as such a line, and a section without one gets the key right below its header. In
// NewKeyInCrFileBeforeABlankLfLine the added line ends in CR LF, because a lone CR would join the
// LF of the blank line after it and that line would vanish.
const WriteCase kWriteCases[] = {
    {"NewFile", "", "ab1", "5", velmora::test::WithSystemLineBreaks("[fon1]\nab1=5\n")},
    {"RewriteKeepsOtherSectionsAndComments",
     "; display settings\n[other]\nab1=9\n\n[fon1]\nab5=1\nab1=3\n\n[last]\nx=1\n", "ab1", "12",
     "; display settings\n[other]\nab1=9\n\n[fon1]\nab5=1\nab1=12\n\n[last]\nx=1\n"},
    {"MixedCaseNamesKeepTheirSpelling", "[FON1]\r\nAB1 = 3  \r\n", "ab1", "12",
     "[FON1]\r\nAB1 = 12  \r\n"},
    {"IndentedKey", "[fon1]\n  ab1 =3\n", "ab1", "12", "[fon1]\n  ab1 =12\n"},
    {"EmptyValueFilled", "[fon1]\nab3=\n", "ab3", "Arial", "[fon1]\nab3=Arial\n"},
    {"ValueEmptied", "[fon1]\nab3 = Arial \n", "ab3", "", "[fon1]\nab3 =  \n"},
    {"NewKeyBeforeClosingBlankLinesAndComments", "[fon1]\nab1=1\n\n; colours\n[x]\n", "ab5", "7",
     "[fon1]\nab1=1\nab5=7\n\n; colours\n[x]\n"},
    {"NewKeyInSectionWithoutKeys", "[fon1]\n\n[x]\n", "ab5", "7", "[fon1]\nab5=7\n\n[x]\n"},
    {"NewKeyAfterTheLastLineThatIsNoKey", "[fon1]\nab1=1\njunk\n\n", "ab2", "0",
     "[fon1]\nab1=1\njunk\nab2=0\n\n"},
    {"NewKeyInCrLfFile", "[fon1]\r\nab1=1\r\n", "ab2", "0", "[fon1]\r\nab1=1\r\nab2=0\r\n"},
    {"NewKeyAtEndWithoutFinalLineBreak", "[fon1]\r\nab1=1", "ab2", "0", "[fon1]\r\nab1=1\r\nab2=0"},
    {"RewriteWithoutFinalLineBreak", "[fon1]\nab1=1", "ab1", "22", "[fon1]\nab1=22"},
    {"HeaderIsTheLastLine", "[x]\na=1\n[fon1]", "ab1", "2", "[x]\na=1\n[fon1]\nab1=2"},
    {"NewSectionAfterFinalLineBreak", "[x]\r\na=1\r\n", "ab5", "7",
     "[x]\r\na=1\r\n[fon1]\r\nab5=7\r\n"},
    {"NewSectionWithoutFinalLineBreak", "; a\n; b", "ab5", "7", "; a\n; b\n[fon1]\nab5=7"},
    {"DuplicateKeyFirstOneWritten", "[fon1]\nab1=1\nAB1=2\n", "ab1", "9", "[fon1]\nab1=9\nAB1=2\n"},
    {"DuplicateSectionFirstOneWritten", "[fon1]\nab1=1\n[x]\n[fon1]\nab2=2\n", "ab2", "5",
     "[fon1]\nab1=1\nab2=5\n[x]\n[fon1]\nab2=2\n"},
    {"KeyBeforeAnySectionIgnored", "ab1=1\n[fon1]\n", "ab1", "5", "ab1=1\n[fon1]\nab1=5\n"},
    {"CommentedKeyIgnored", "[fon1]\n;ab1=1\n#ab1=2\n", "ab1", "5",
     "[fon1]\nab1=5\n;ab1=1\n#ab1=2\n"},
    {"LongerKeyNameNoMatch", "[fon1]\nab10=1\n", "ab1", "5", "[fon1]\nab10=1\nab1=5\n"},
    {"LongerSectionNameNoMatch", "[fon10]\nab1=1\n", "ab1", "5", "[fon10]\nab1=1\n[fon1]\nab1=5\n"},
    {"BlanksInsideBracketsAndAfterThem", "[ fon1 ] ; c\nab1=1\n", "ab1", "5",
     "[ fon1 ] ; c\nab1=5\n"},
    {"HeaderWithoutClosingBracketIsNoSection", "[fon1\nab1=1\n", "ab1", "5",
     "[fon1\nab1=1\n[fon1]\nab1=5\n"},
    {"ByteOrderMarkKept", "\xEF\xBB\xBF[fon1]\nab1=1\n", "ab1", "2", "\xEF\xBB\xBF[fon1]\nab1=2\n"},
    {"Utf8ValueWritten", "[fon1]\n", "ab3", "Zapf Ch\xC3\xA2ncery",
     "[fon1]\nab3=Zapf Ch\xC3\xA2ncery\n"},
    {"ValueWithEqualsSign", "[fon1]\nab3=a=b\n", "ab3", "c=d", "[fon1]\nab3=c=d\n"},
    // Values that a read would change go in quotes; quotes read are replaced.
    {"QuotedValueRewritten", "[fon1]\nab3=\"Courier New\"\n", "ab3", "Arial",
     "[fon1]\nab3=Arial\n"},
    {"ValueInQuotesWrittenQuoted", "[fon1]\n", "ab3", "'x'", "[fon1]\nab3=\"'x'\"\n"},
    {"BlanksAtTheEndsWrittenQuoted", "[fon1]\nab3=a\n", "ab3", " a\t", "[fon1]\nab3=\" a\t\"\n"},
    {"QuoteOnOneSideAsItIs", "[fon1]\n", "ab3", "\"a", "[fon1]\nab3=\"a\n"},
    // Lone CR line ends, as some old editors write them.
    {"RewriteInCrFile", "[fon1]\rab1=1\rab2=2\r", "ab1", "5", "[fon1]\rab1=5\rab2=2\r"},
    {"NewKeyInCrFile", "[fon1]\rab1=1\r[x]\r", "ab2", "0", "[fon1]\rab1=1\rab2=0\r[x]\r"},
    {"NewKeyInCrFileBeforeABlankLfLine", "[fon1]\rab1=1\n\n", "ab2", "0",
     "[fon1]\rab1=1\nab2=0\r\n\n"},
    {"NewSectionAfterFinalCr", "[x]\ra=1\r", "ab5", "7", "[x]\ra=1\r[fon1]\rab5=7\r"},
    {"NewSectionInCrFileWithoutFinalBreak", "[x]\ra=1", "ab5", "7", "[x]\ra=1\r[fon1]\rab5=7"},
    // A Windows-1252 file keeps its code page while it can.
    {"Windows1252FileStaysWindows1252", "; r\xE9glages\n[fon1]\nab3=Caf\xE9\n", "ab3",
     "Cr\xC3\xA8me", "; r\xE9glages\n[fon1]\nab3=Cr\xE8me\n"},
    {"Windows1252FileAsciiValue", "; r\xE9glages\n[fon1]\n", "ab1", "12",
     "; r\xE9glages\n[fon1]\nab1=12\n"},
    {"ValueWithoutWindows1252FormMakesTheFileUtf8", "; r\xE9glages\n[fon1]\n", "ab3",
     "\xE6\x9D\xB1\xE4\xBA\xAC", "; r\xC3\xA9glages\n[fon1]\nab3=\xE6\x9D\xB1\xE4\xBA\xAC\n"},
    {"LastWindows1252ByteReplacedOtherValuesKeepTheirMeaning",
     "[fon1]\nab3=Caf\xE9\nkab3=\xC3\xA9\n", "ab3", "Arial",
     "[fon1]\nab3=Arial\nkab3=\xC3\x83\xC2\xA9\n"},
    {"LastWindows1252ByteReplacedAsciiLeft", "[fon1]\nab3=Caf\xE9\n", "ab3", "Arial",
     "[fon1]\nab3=Arial\n"},
};

// The case name becomes the end of the test name, so names must be unique and hold only letters,
// digits and underscores. The prefix makes the suite Cases/IniWrite, which keeps it apart from the
// plain IniWrite tests below that use another fixture class.
INSTANTIATE_TEST_SUITE_P(Cases, IniWrite, ::testing::ValuesIn(kWriteCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Each row would read back as something else if it were written: "1\n[x]" would open a section,
// "a=b" would split at the wrong sign, ";ab1" would turn into a comment and " ab1" would lose its
// blank. The values ending in E9 and C3 are refused because they are not valid UTF-8.
TEST(IniWrite, RefusesNamesAndValuesThatWouldBreakTheFile) {
    const std::string before = "[fon1]\nab1=1\n";
    const struct {
        std::string section, key, value;
    } bad[] = {
        {"fon1", "ab1", "1\n[x]"},  {"fon1", "ab1", "1\r"},  {"fon1", "a=b", "1"},
        {"fon1", "ab3", "Caf\xE9"}, {"fon1", "ab3", "\xC3"}, {"fon1", "", "1"},
        {"fon1", " ab1", "1"},      {"fon1", "[ab1", "1"},   {"fon1", ";ab1", "1"},
        {"fo]n1", "ab1", "1"},      {"", "ab1", "1"},        {"fon1 ", "ab1", "1"},
        {"fon1", "ab\n1", "1"},
    };
    for (const auto& b : bad) {
        // A new object per row keeps a write that wrongly succeeds from changing the outcome of
        // the next rows.
        IniText text(before);
        EXPECT_FALSE(text.Write(b.section, b.key, b.value)) << b.section << "/" << b.key;
        // A refusal must come before any edit, so the bytes are compared even though Write has
        // already reported false.
        EXPECT_EQ(text.Bytes(), before);
    }
}

TEST(IniRead, NamesMatchWithoutRegardToCaseAndBlanksAreTrimmed) {
    // The first match wins for keys and for sections: "ab1=second" is hidden by the line above it,
    // and the second [fon1] is not looked into at all. The "ab1=0" at the top belongs to no
    // section.
    const IniText text("junk line\nab1=0\n[Other]\nab1=1\n[ FON1 ]\r\n\tAb1 =  two words \r\n"
                       "ab1=second\n[fon1]\nab2=in duplicate section\n");
    EXPECT_EQ(text.ReadString("fon1", "AB1"), "two words");
    EXPECT_EQ(text.ReadString("other", "ab1"), "1");
    // The key does exist, but only in the duplicate section, so it counts as missing.
    EXPECT_EQ(text.ReadString("fon1", "ab2"), std::nullopt);
    // With a third argument a missing key gives that fallback; without it the result is an empty
    // optional.
    EXPECT_EQ(text.ReadString("fon1", "ab3", "fallback"), "fallback");
    EXPECT_EQ(text.ReadString("missing", "ab1"), std::nullopt);
}

// How the profile functions read values: quotes, lone CR line ends, and
// files in an 8-bit code page. Values come back as UTF-8.
struct ReadCase {
    const char* name;
    std::string file;
    // An empty optional means that the key is missing, while an empty string means that it is
    // there without a value: compare Missing with EmptyQuotes.
    std::optional<std::string> ab3;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class IniReadValue : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadValue, ReadsAsTheProfileFunctions) {
    EXPECT_EQ(IniText(GetParam().file).ReadString("fon1", "ab3"), GetParam().ab3);
}

// Blanks are trimmed first, then one matching pair of quotes is dropped, so the blanks inside the
// quotes survive and \"\"x\"\" gives \"x\". A lone quote is no pair and stays. The encoding is
// decided for the whole file: the E9 in the comment of Windows1252ByAnotherLine is not valid
// UTF-8, so the bytes C3 A9 in another line are read as two characters. A UTF-8 mark overrides
// this, and a bad byte then becomes U+FFFD.
const ReadCase kReadCases[] = {
    {"DoubleQuotes", "[fon1]\nab3=\"Courier New\"\n", "Courier New"},
    {"SingleQuotes", "[fon1]\nab3='x'\n", "x"},
    {"InnerQuoteKept", "[fon1]\nab3=\"a\"b\"\n", "a\"b"},
    {"EmptyQuotes", "[fon1]\nab3=\"\"\n", ""},
    {"OnlyOnePairDropped", "[fon1]\nab3=\"\"x\"\"\n", "\"x\""},
    {"BlanksInsideQuotesKept", "[fon1]\nab3 =  \" a \"  \n", " a "},
    {"MismatchedQuotesKept", "[fon1]\nab3=\"x'\n", "\"x'"},
    {"QuoteOnOneSideKept", "[fon1]\nab3=\"abc\n", "\"abc"},
    {"LoneQuoteKept", "[fon1]\nab3=\"\n", "\""},
    {"CrOnlyLines", "[fon1]\rab1=1\rab3=Arial\r", "Arial"},
    {"CrOnlyLinesNoFinalBreak", "[x]\rab3=1\r[fon1]\rab3=Arial", "Arial"},
    {"MixedLineEnds", "[x]\r\nab3=1\n[fon1]\rab3=Arial\r\n", "Arial"},
    {"CrEndsTheSection", "[fon1] x\rab3=in\r[y]\rab3=out\n", "in"},
    {"Utf8Value", "[fon1]\nab3=Caf\xC3\xA9\n", "Caf\xC3\xA9"},
    {"Windows1252Value", "[fon1]\nab3=Caf\xE9 \x80\n", "Caf\xC3\xA9 \xE2\x82\xAC"},
    {"Windows1252ByAnotherLine", "; \xE9\n[fon1]\nab3=\xC3\xA9\n", "\xC3\x83\xC2\xA9"},
    {"Windows1252QuotedValue", "[fon1]\nab3=\"Cr\xE8me\"\n", "Cr\xC3\xA8me"},
    {"Utf8MarkDecidesBadBytesReplaced", "\xEF\xBB\xBF[fon1]\nab3=Caf\xE9\n", "Caf\xEF\xBF\xBD"},
    {"Missing", "[fon1]\rab33=1\r", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, IniReadValue, ::testing::ValuesIn(kReadCases),
                         [](const auto& test) { return std::string(test.param.name); });

struct IntegerCase {
    // Placed directly after "ab1=", so blanks at its ends are really in the file.
    std::string value;
    std::optional<std::int32_t> expected; // nullopt: missing
};

// No case expects 77 itself, so a result of 77 can only be the fallback.
TEST(IniRead, IntegerForms) {
    // Hexadecimal values fill 32 bits and wrap into the sign: $FF000008 is 4278190088, less
    // 4294967296 gives -16777208. The size of the number counts and not its digits, so $0000000FF
    // passes and $100000000 does not. Decimal values do not wrap, and 2147483648 gives the
    // fallback. A sign must stand before the prefix: -$10 is -16, but 0x-1 is no number.
    const IntegerCase cases[] = {
        {"12", 12},
        {" 12", 12},
        {"\t 7", 7},
        {"12 ", 12}, // the reader trims the value
        {"+5", 5},
        {"-3", -3},
        {"007", 7},
        {"0", 0},
        {"$FF", 255},
        {"xff", 255},
        {"Xff", 255},
        {"0x1F", 31},
        {"0XfF", 255},
        {"-$10", -16},
        {"+0x10", 16},
        {"$FF000008", -16777208},
        {"$FFFFFFFF", -1},
        {"$0000000FF", 255},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$100000000", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"word", std::nullopt},
        {"", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"x", std::nullopt},
        {"+", std::nullopt},
        {"- 5", std::nullopt},
        {"+-5", std::nullopt},
        {"0x-1", std::nullopt},
        {"$0x1", std::nullopt},
        {"0xg", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const IntegerCase& c : cases) {
        const IniText text("[fon1]\nab1=" + c.value + "\n");
        EXPECT_EQ(text.ReadInteger("fon1", "ab1", 77), c.expected.value_or(77))
            << "value \"" << c.value << "\"";
    }
    EXPECT_EQ(IniText("").ReadInteger("fon1", "ab1", 77), 77);
    EXPECT_EQ(ParseIniInteger("  -12"), -12);
    // The parser itself skips only leading blanks. The same "12 " passes in the table above
    // because there the reader has trimmed it first.
    EXPECT_EQ(ParseIniInteger("12 "), std::nullopt);
}

// Random files built from lines that matter to the reader: after any write the
// written key reads back, every other key reads as before, and no byte of the
// file changed except inside the one line written or by the lines added.
TEST(IniWrite, RandomFilesKeepEverythingElse) {
    // Near misses stand beside real matches: an unclosed header, longer names and other spellings.
    // Only one piece has a byte outside ASCII, and the values written are digits, so no write has
    // to re-encode another line and the byte comparison below holds.
    const std::vector<std::string> pieces = {
        "[fon1]",   "[FON1]", "[ fon1 ]", "[other]", "[fon10]", "[fon1",   "ab1=1",
        "AB1 = 2 ", "ab2=",   "ab10=3",   "kab1=4",  "; ab1=5", "# c",     "",
        "  ",       "junk",   "=6",       "x=a=b",   "x=\"q\"", "ab2=' '", "kab1=caf\xE9",
    };
    const std::vector<std::string> sections = {"fon1", "other"};
    const std::vector<std::string> keys = {"ab1", "ab2", "kab1", "ab10", "x"};
    // The standard fixes the output of mt19937 for a seed, and taking remainders instead of a
    // library distribution keeps the files the same on every platform.
    const unsigned seed = 20240611;
    std::mt19937 random(seed);
    auto pick = [&](const auto& list) { return list[random() % list.size()]; };

    for (int round = 0; round < 2000; ++round) {
        std::string before;
        const auto lines = random() % 8;
        for (unsigned i = 0; i < lines; ++i) {
            static const char* const ends[] = {"\r\n", "\n", "\r"};
            // Line ends are mixed within one file. A line ended by CR and followed by an empty
            // piece ended by LF gives a single CR LF, so a file can have fewer lines than pieces.
            before += pick(pieces) + ends[random() % 3];
        }
        // About one file in three gets a last piece without a line break, which a new key has to
        // cope with.
        if (random() % 3 == 0) {
            before += pick(pieces);
        }
        const std::string section = pick(sections);
        const std::string key = pick(keys);
        // Plain numbers from 0 to 99 never need quotes, so the value reads back exactly as
        // written.
        const std::string value = std::to_string(random() % 100);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round) +
                     ", file \"" + before + "\", " + section + "/" + key + "=" + value);

        IniText text(before);
        ASSERT_TRUE(text.Write(section, key, value));
        EXPECT_EQ(text.ReadString(section, key), value);
        for (const std::string& s : sections) {
            for (const std::string& k : keys) {
                if (s != section || k != key) {
                    // Both sides are optionals: a key that was missing must still be missing, and
                    // an added line must not hide or reveal another one.
                    EXPECT_EQ(text.ReadString(s, k), IniText(before).ReadString(s, k));
                }
            }
        }
        // Strip the common head and tail: what is left of the old file must
        // lie inside one line (a rewritten value) or be nothing (an addition).
        const std::string& after = text.Bytes();
        std::size_t head = 0;
        while (head < before.size() && head < after.size() && before[head] == after[head]) {
            ++head;
        }
        std::size_t tail = 0;
        // The tail may only use what the head has left. From "ab1=1\n" to "ab1=11\n" the head
        // takes 5 characters and the tail the line break; without the limit the tail would count
        // the same 1 again, and the length computed below would wrap around.
        while (tail < before.size() - head && tail < after.size() - head &&
               before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
            ++tail;
        }
        // Only the old bytes that really differ remain: changing 5 to 12 leaves "5", changing 1 to
        // 12 leaves nothing, and so does an added line.
        const std::string removed = before.substr(head, before.size() - head - tail);
        EXPECT_EQ(removed.find_first_of("\r\n"), std::string::npos)
            << "removed \"" << removed << "\"";
    }
}

} // namespace
} // namespace velmora::settings
