// velmora-cli run as a user runs it: a separate process with its own
// standard streams, working in a folder of its own.
#include "RunTool.h"
#include "StandardStreams.h"
#include "TestFiles.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace velmora::cli {
namespace {

using namespace std::string_literals;
using textfile::DecodeText;
using textfile::EncodeText;

// Checks the tool from outside by comparing its exit status, standard output, standard error and
// the files in its folder. CliTest prepares the codes and texts, and its helpers start the tool
// and read or write files by name. Round trips cipher a text, check the form and number of its
// figures, decode them and compare the result with the original. Larger sets of cases sit in
// arrays and reach the tests as gtest parameters. Expected successes mostly go through Succeed,
// while expected failures look at the ToolRun themselves. Files must be written before the run
// that names them.
const std::string kExists = "The file with such name already exists. Replace a name of a file\n";

class CliTest : public testing::Test {
  protected:
    // gtest builds a new fixture object for each test, so these files are written anew every time
    // and a test may overwrite them freely. The blank code holds only spaces and line breaks: the
    // file is there and can be read, yet the tool has to answer that there is no code.
    void SetUp() override {
        Write("code.txt", "secret code");
        Write("other-code.txt", "another code");
        Write("blank-code.txt", " \r\n \n  ");
        Write("text.txt", "Hello, world\n");
    }

    ToolRun Run(const std::vector<std::string>& arguments, std::string_view input = "") {
        return tool.Run(arguments, input);
    }
    // Takes bytes, not text: the caller chooses the encoding, the mark and the line breaks, and
    // they reach the file as given.
    void Write(const std::string& name, std::string_view bytes) {
        test::WriteBytes(tool.folder / name, bytes);
    }
    // Gives the raw bytes, mark included; a test that wants the text passes them through
    // DecodeText.
    std::string Read(const std::string& name) { return test::ReadBytes(tool.folder / name); }
    bool Exists(const std::string& name) { return std::filesystem::exists(tool.folder / name); }

    // Expects a clean success and gives standard output.
    std::string Succeed(const std::vector<std::string>& arguments, std::string_view input = "") {
        // The checks are EXPECT because gtest's ASSERT macros return without a value and cannot
        // stand in a function that gives a string. After a failure the caller therefore goes on
        // with whatever output there was, and further failures may follow from the first.
        const ToolRun run = Run(arguments, input);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        return run.out;
    }

    Tool tool;
};

// The form of a ciphered text: a line break, then the figures on one line
// or, in lines of 70, each ended by a line break (70 figures or fewer stay
// on one line without one). Gives the figures.
template <typename String>
String FiguresOf(const String& text, const String& lineBreak, bool lines) {
    // With 112 figures and `lines` set, the loop sees a line of 70, which must be full because
    // more text follows its break, then one of 42, whose break ends the text. A text without the
    // opening line break fails the first check, and the loop still starts past where the break
    // should be.
    String figures;
    EXPECT_TRUE(text.starts_with(lineBreak));
    std::size_t at = lineBreak.size();
    while (at < text.size()) {
        // Without `lines` the search is skipped and all the rest counts as one line. A stray line
        // break then stays inside that line and fails the figure check below.
        const std::size_t found = lines ? text.find(lineBreak, at) : String::npos;
        const std::size_t end = found == String::npos ? text.size() : found;
        const String line = text.substr(at, end - at);
        for (const auto c : line) {
            EXPECT_TRUE(c >= '1' && c <= '9') << "not a figure: " << static_cast<int>(c);
        }
        if (lines) {
            EXPECT_LE(line.size(), 70u);
            if (found == String::npos) {
                // Only a text of a single line may lack its closing break, and then `at` still
                // stands just after the opening one. On a later line it would be further on, and
                // the check fails.
                EXPECT_EQ(at, lineBreak.size()) << "a last line without a line break";
            } else if (end + lineBreak.size() < text.size()) {
                // A break with more text behind it ends a middle line, which must be full; the
                // last line may be shorter.
                EXPECT_EQ(line.size(), 70u);
            }
        }
        figures += line;
        // Steps over the line and its break, two units for CR LF and one for LF. Without a break
        // it goes to the end, which stops the loop.
        at = found == String::npos ? text.size() : end + lineBreak.size();
    }
    return figures;
}

// --- Cipher then decode through files: the saved result is exactly what
// saving the original text from the window gives.

struct TextCase {
    const char* name;
    // A std::string, because some texts hold NUL bytes. Their literals need the s suffix, as a
    // plain literal would be cut at the first NUL.
    std::string bytes;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of TextCase. A
// failing test is then shown by its short name and not by a dump of bytes, which may be very many.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// Some literals are split after a hex escape because the escape would take in a following letter
// that is also a hex digit, such as the "a" after \xFE. NulAndSurrogates holds five code units: a
// letter, a NUL, a surrogate pair and a lone high surrogate, so 40 figures. The lone one has no
// valid UTF-8 form, but must survive a save as UTF-16.
const TextCase kFileTexts[] = {
    {"Utf8LfFinalBreak", "Hello, w\xC3\xB6rld\nsecond line\n"},
    {"Utf16LeCrLfNoFinalBreak", "\xFF\xFE"
                                "a\0\r\0\n\0b\0"s},
    {"Utf16BeLoneCr", "\xFE\xFF\0x\0\r\0y"s},
    {"NulAndSurrogates", "\xFF\xFE"
                         "a\0\0\0\x3D\xD8\x00\xDE\x00\xD8"s},
    {"LineBreakOnly", "\n"},
    {"OneCharacter", "A"},
    {"SeveralBlocks", std::string(14000, 'x') + "\xC3\xA9"},
};

// Takes WithParamInterface and not TestWithParam, because CliTest is already a testing::Test and
// the latter would bring in that base a second time. The bool says whether --lines is given.
class FileRoundTripTest : public CliTest,
                          public testing::WithParamInterface<std::tuple<TextCase, bool>> {};

TEST_P(FileRoundTripTest, DecodesToTheSavedText) {
    const auto& [text, lines] = GetParam();
    Write("in.txt", text.bytes);
    // The expected text comes from the same textfile code that reads the tool's output below, so
    // lengths are compared in code units and not in bytes of the input file.
    const std::u16string original = DecodeText(text.bytes);

    std::vector<std::string> cipher = {"cipher", "--code-file", "code.txt",
                                       "in.txt", "-o",          "c.txt"};
    if (lines) {
        // Goes in right after the command, since the option must not come between --code-file or
        // -o and its value.
        cipher.insert(cipher.begin() + 1, "--lines");
    }
    EXPECT_EQ(Succeed(cipher), "");
    // Decoding first takes off the encoding of the saved file, so FiguresOf sees code units and
    // the break is CR LF. For OneCharacter that is two units of break and 8 figures.
    const std::u16string figures = FiguresOf(DecodeText(Read("c.txt")), u"\r\n"s, lines);
    EXPECT_EQ(figures.size(), 8 * original.size());

    EXPECT_EQ(Succeed({"decode", "--code-file", "code.txt", "c.txt", "-o", "d.txt"}), "");
    // The measure is the original encoded again, not the bytes of in.txt: a UTF-8 or big-endian
    // input is not expected back in its own encoding.
    EXPECT_TRUE(Read("d.txt") == EncodeText(original));
}

// Combine pairs each of the seven texts with false and true, which makes 14 tests.
INSTANTIATE_TEST_SUITE_P(Texts, FileRoundTripTest,
                         testing::Combine(testing::ValuesIn(kFileTexts), testing::Bool()),
                         [](const auto& c) {
                             // gtest wants these names unique and made of letters, digits and
                             // underscores. The text's name alone would occur twice, once for each
                             // value of the bool, hence the ending.
                             return std::string(std::get<0>(c.param).name) +
                                    (std::get<1>(c.param) ? "Lines" : "OneLine");
                         });

// --- The same through a pipe: UTF-8 with LF out, and back unchanged.

const TextCase kPipeTexts[] = {
    {"FinalBreak", "Hello\nWorld\n"},
    {"NoFinalBreak", "no final break"},
    {"OutsideAscii", "\xC3\xA9\xF0\x9F\x98\x80 \xE2\x82\xAC"},
    {"Nul", "a\0b"s},
    {"Long", std::string(100000, 'y')},
    // Standard output is written in pieces of 2^20 code units; neither a
    // CR LF pair nor a surrogate pair may be cut between two of them.
    {"CrLfAtPieceBoundary", std::string((1 << 20) - 1, 'a') + "\nb"},
    {"SurrogatesAtPieceBoundary", std::string((1 << 20) - 1, 'a') + "\xF0\x9F\x98\x80"},
};

// Here both directions use standard input and output, so no file but the code is involved.
class PipeRoundTripTest : public CliTest,
                          public testing::WithParamInterface<std::tuple<TextCase, bool>> {};

TEST_P(PipeRoundTripTest, GivesTheTextBack) {
    const auto& [text, lines] = GetParam();
    std::vector<std::string> cipher = {"cipher", "--code-file", "code.txt"};
    if (lines) {
        cipher.push_back("--lines");
    }
    const std::string ciphered = Succeed(cipher, text.bytes);
    const std::string figures = FiguresOf(ciphered, "\n"s, lines);
    // Counted in code units after line breaks have become CR LF. OutsideAscii has 10 bytes but 5
    // units, as the character beyond the basic plane takes two, so 40 figures. CrLfAtPieceBoundary
    // has 2^20 + 2 units, its CR being the last unit of the first piece.
    EXPECT_EQ(figures.size(), 8 * DecodeText(text.bytes).size());
    // The "-" names standard input outright; other tests leave the name out and expect the same.
    const std::string decoded = Succeed({"decode", "--code-file", "code.txt", "-"}, ciphered);
    // Not EXPECT_EQ: a megabyte of text in a failure message helps no one.
    const auto [mine, theirs] =
        std::mismatch(decoded.begin(), decoded.end(), text.bytes.begin(), text.bytes.end());
    // The form of std::mismatch with both ends stops at the shorter text, so a difference in
    // length is no danger. If one text is only the start of the other, the reported position is
    // the length of the shorter.
    EXPECT_TRUE(decoded == text.bytes)
        << "first difference at byte " << mine - decoded.begin() << " of " << decoded.size()
        << ", expected " << text.bytes.size();
}

INSTANTIATE_TEST_SUITE_P(Texts, PipeRoundTripTest,
                         testing::Combine(testing::ValuesIn(kPipeTexts), testing::Bool()),
                         [](const auto& c) {
                             return std::string(std::get<0>(c.param).name) +
                                    (std::get<1>(c.param) ? "Lines" : "OneLine");
                         });

// --- The strong cipher: decode takes its figures without being asked, and
// refuses them as it refuses classic ones.

// The figures of a ciphered text, whatever its line breaks.
std::string Figures(const std::string& ciphered) {
    // Unlike FiguresOf, this checks nothing and drops whatever is not a figure, so it suits
    // counting only.
    std::string figures;
    std::copy_if(ciphered.begin(), ciphered.end(), std::back_inserter(figures),
                 [](char c) { return c >= '1' && c <= '9'; });
    return figures;
}

TEST_F(CliTest, StrongFiguresDecodeBackAndDifferEveryTime) {
    // The three texts cover a short one with line breaks, one with a NUL and characters outside
    // ASCII, and one long enough to need many lines of 70.
    for (const std::string& text :
         {"Hello\nWorld\n"s, "a\0b\xC3\xA9\xF0\x9F\x98\x80"s, std::string(3000, 'y') + "\n"}) {
        for (const bool lines : {false, true}) {
            std::vector<std::string> cipher = {"cipher", "--strong", "--code-file", "code.txt"};
            if (lines) {
                cipher.push_back("--lines");
            }
            const std::string ciphered = Succeed(cipher, text);
            EXPECT_TRUE(ciphered.starts_with("\n"));
            // A classic text has 8 figures for each code unit, so its count always divides by 4. A
            // count that does not is how the two kinds can be told apart.
            EXPECT_NE(Figures(ciphered).size() % 4, 0u) << "never a classic text's count";
            // The search starts at 1 to pass the opening break. Up to 70 figures give at most 71
            // bytes and no second break, so npos makes the left side false. With 71 figures in
            // lines there are 74 bytes and a break at 71, before the last byte, so both sides are
            // true. On one line both are false at any length.
            EXPECT_EQ(ciphered.find('\n', 1) < ciphered.size() - 1, lines && ciphered.size() > 72);
            // A second run with the same text and code must give other figures. This is why no
            // strong output here is compared with a fixed expected text.
            EXPECT_NE(Succeed(cipher, text), ciphered);
            EXPECT_TRUE(Succeed({"decode", "--code-file", "code.txt"}, ciphered) == text);
        }
    }
}

TEST_F(CliTest, StrongFiguresRefusedAsClassicOnesAre) {
    // Ciphered without --lines, so the text is a line break followed by figures up to its last
    // byte; the two edits below depend on that.
    const std::string ciphered = Succeed({"cipher", "--strong", "--code-file", "code.txt"}, "Hi");
    std::string newer = ciphered;
    // Index 0 is the line break, so the first figure is at 1.
    newer[1] = '9'; // the version figure
    std::string changed = ciphered;
    // Changes the last figure but one into another valid figure, taking 2 if it was 1 already. The
    // count stays the same, so the refusal has to come from the content.
    changed[changed.size() - 2] = changed[changed.size() - 2] == '1' ? '2' : '1';
    Write("blank-code.txt", " \r\n ");
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        std::string message;
    } cases[] = {
        {{"decode", "--code-file", "other-code.txt", "-o", "d.txt"},
         ciphered,
         "With this code the text will not be decoded"},
        {{"decode", "--code-file", "code.txt", "-o", "d.txt"},
         changed,
         "With this code the text will not be decoded"},
        {{"decode", "--code-file", "code.txt", "-o", "d.txt"},
         newer,
         "This text was ciphered by a newer Velmora"},
        {{"decode", "--code-file", "blank-code.txt", "-o", "d.txt"}, ciphered, "There is no code"},
        {{"cipher", "--strong", "--code-file", "blank-code.txt", "-o", "d.txt"},
         "Hi",
         "There is no code"},
        {{"decode", "--code-file", "code.txt", "-o", "d.txt"},
         "1234567",
         "Not enough the ciphered text."},
    };
    // The cases share d.txt as their output. If one of them left it behind, those after it would
    // fail with the message about an existing file.
    for (const auto& c : cases) {
        const ToolRun run = Run(c.arguments, c.input);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err, c.message + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(Exists("d.txt"));
    }
}

// --- Where a text comes from and how it is encoded does not change the
// figures: only the code units count, as in the window.

TEST_F(CliTest, SameTextGivesSameFiguresWhateverItsFileEncoding) {
    // Eleven code units once the break is CR LF, so 88 figures after the opening line break. The
    // files below write the break as LF, CR or CR LF and must all come to the same.
    const std::string expected = Succeed({"cipher", "--code-file", "code.txt"}, "Gr\xC3\xBC\xC3\x9F"
                                                                                "e\nzwei");
    Write("utf8.txt", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
                      "e\r\nzwei");
    Write("utf16le.txt", "\xFF\xFEG\0r\0\xFC\0\xDF\0e\0\r\0z\0w\0e\0i\0"s);
    Write("utf16be.txt", "\xFE\xFF\0G\0r\0\xFC\0\xDF\0e\0\n\0z\0w\0e\0i"s);
    // Without a mark: UTF-8 when valid, else Windows-1252 (as from a Windows editor).
    Write("nomark.txt", "Gr\xC3\xBC\xC3\x9F"
                        "e\rzwei");
    // FC followed by DF is not valid UTF-8, so the reader falls back to Windows-1252, where these
    // two bytes are the same two letters as above.
    Write("windows1252.txt", "Gr\xFC\xDF"
                             "e\r\nzwei");
    for (const char* name :
         {"utf8.txt", "utf16le.txt", "utf16be.txt", "nomark.txt", "windows1252.txt"}) {
        EXPECT_EQ(Succeed({"cipher", "--code-file", "code.txt", name}), expected) << name;
    }
    // The code is read like any text file too.
    Write("code16.txt", "\xFE\xFF\0s\0e\0c\0r\0e\0t\0 \0c\0o\0d\0e"s);
    // Equal figures show that the code in UTF-16 came to the same code units as the one in
    // code.txt.
    EXPECT_EQ(Succeed({"cipher", "--code-file", "code16.txt", "utf8.txt"}), expected);
}

TEST_F(CliTest, StandardOutputHoldsWhatTheFileHolds) {
    const std::string out = Succeed({"cipher", "--lines", "--code-file", "code.txt", "text.txt"});
    Succeed({"cipher", "--lines", "--code-file", "code.txt", "text.txt", "-o", "c.txt"});
    // The file and the stream differ in encoding and line breaks, so the saved text is converted
    // as for standard output before comparing. Its 14 code units give 112 figures, in lines of 70
    // and 42.
    EXPECT_EQ(out, textfile::EncodeForStandardOutput(DecodeText(Read("c.txt"))));
    // And a saved ciphered text decodes from standard input as well.
    EXPECT_EQ(Succeed({"decode", "--code-file", "code.txt"}, Read("c.txt")), "Hello, world\n");
}

TEST_F(CliTest, OptionSpellingsAgree) {
    // Comparing whole outputs works because the classic cipher gives the same figures for the same
    // text and code.
    const std::string expected = Succeed({"cipher", "--code-file", "code.txt", "text.txt"});
    EXPECT_EQ(Succeed({"cipher", "--code-file=code.txt", "text.txt"}), expected);
    // Options may follow the input, and "-o -" means standard output, not a file of that name.
    EXPECT_EQ(Succeed({"cipher", "text.txt", "--code-file", "code.txt", "-o", "-"}), expected);
    // After "--" the rest are names, even those that would look like options.
    EXPECT_EQ(Succeed({"cipher", "--code-file", "code.txt", "--", "text.txt"}), expected);
    EXPECT_EQ(Succeed({"cipher", "--code-file", "code.txt", "--output=c.txt", "text.txt"}), "");
    EXPECT_EQ(textfile::EncodeForStandardOutput(DecodeText(Read("c.txt"))), expected);
}

// --- An empty text: nothing to cipher, and no failure (the window leaves an
// empty field as it is; saving it gives the mark alone).

TEST_F(CliTest, EmptyTextCiphersToAnEmptyResult) {
    EXPECT_EQ(Succeed({"cipher", "--code-file", "code.txt"}, ""), "");
    // The input is a UTF-16 mark alone, which reads as an empty text. A blank code is no failure
    // here, because with nothing to cipher no code is needed.
    EXPECT_EQ(Succeed({"cipher", "--code-file", "blank-code.txt"}, "\xFF\xFE"), "");
    Write("empty.txt", "\xEF\xBB\xBF");
    EXPECT_EQ(Succeed({"cipher", "--code-file", "code.txt", "empty.txt", "-o", "c.txt"}), "");
    EXPECT_EQ(Read("c.txt"), "\xFF\xFE");
    // The way back does not work for an empty text: the saved file holds no figures, and decode
    // counts that as a failure.
    const ToolRun decode = Run({"decode", "--code-file", "code.txt", "c.txt"});
    EXPECT_EQ(decode.status, 1);
    EXPECT_EQ(decode.err, "There is no ciphered text\n");
}

TEST_F(CliTest, OutputFileIsNeverReplaced) {
    Write("taken.txt", "old content");
    for (const char* command : {"cipher", "decode"}) {
        // The 32 figures are a whole number of groups of 8, so decode cannot refuse them for their
        // count. For both commands the taken name must be the reason given.
        const ToolRun run = Run({command, "--code-file", "code.txt", "-o", "taken.txt"},
                                "12345678123456781234567812345678");
        EXPECT_EQ(run.status, 1) << command;
        // kExists ends with its own line break, unlike the messages in the tables, so none is
        // added.
        EXPECT_EQ(run.err, kExists) << command;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Read("taken.txt"), "old content");
    }
}

TEST_F(CliTest, FailedWriteToStandardOutputIsReported) {
    // Calls tool.Run directly because the helper Run has no third argument. On Linux /dev/full
    // refuses every write with "No space left on device", so the failure needs no full disk.
    const ToolRun run =
        tool.Run({"cipher", "--code-file", "code.txt", "text.txt"}, "", "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Cannot write to standard output. No space left on device\n");
}

// --- Every failure: its message exactly, status 1, and nothing written to
// standard output or to the folder.

struct FailureCase {
    const char* name;
    // Names are relative to the test's folder. Those meant to be missing must not be written by
    // any SetUp.
    std::vector<std::string> arguments;
    // Given on standard input; left empty where the case names its input file or fails before
    // reading one.
    std::string input;
    // Without the final line break, which the test adds.
    std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// Several cases fix the order of the checks by having two things wrong at once: with seven figures
// and a blank code, the figures are reported. Nine figures pass the "not enough" check but are no
// multiple of 8, so they count as a wrong code. In the names shown escaped, control characters and
// bytes that are no valid UTF-8 are written out, while a valid letter outside ASCII stays as it
// is.
const FailureCase kFailures[] = {
    {"NoFigures",
     {"decode", "--code-file", "code.txt"},
     "no figures here",
     "There is no ciphered text"},
    {"EmptyInput",
     {"decode", "--code-file", "code.txt", "-o", "new.txt"},
     "",
     "There is no ciphered text"},
    {"SevenFigures",
     {"decode", "--code-file", "code.txt"},
     "12 34 56 7",
     "Not enough the ciphered text."},
    {"FiguresCheckedBeforeCode",
     {"decode", "--code-file", "blank-code.txt"},
     "1234567",
     "Not enough the ciphered text."},
    {"NineFigures",
     {"decode", "--code-file", "code.txt", "-o", "new.txt"},
     "123456789",
     "With this code the text will not be decoded"},
    {"WrongCode",
     {"decode", "--code-file", "other-code.txt", "ciphered.txt", "-o", "new.txt"},
     "",
     "With this code the text will not be decoded"},
    {"BlankCodeCipher",
     {"cipher", "--code-file", "blank-code.txt", "text.txt", "-o", "new.txt"},
     "",
     "There is no code"},
    {"BlankCodeDecode",
     {"decode", "--code-file", "blank-code.txt", "ciphered.txt"},
     "",
     "There is no code"},
    {"NulCode", {"cipher", "--code-file", "nul-code.txt", "text.txt"}, "", "There is no code"},
    {"MissingCodeFile",
     {"cipher", "--code-file", "missing.txt", "text.txt", "-o", "new.txt"},
     "",
     "Cannot open file \"missing.txt\". No such file or directory"},
    {"CodeFileIsNotStandardInput",
     {"cipher", "--code-file", "-", "text.txt"},
     "secret code",
     "Cannot open file \"-\". No such file or directory"},
    {"MissingInput",
     {"decode", "--code-file", "code.txt", "missing.txt"},
     "",
     "Cannot open file \"missing.txt\". No such file or directory"},
    {"InputIsAFolder",
     {"cipher", "--code-file", "code.txt", "."},
     "",
     "Cannot open file \".\". Is a directory"},
    {"OutputUnderAFile",
     {"cipher", "--code-file", "code.txt", "text.txt", "-o", "text.txt/new.txt"},
     "",
     "Cannot create file \"text.txt/new.txt\". Not a directory"},
    {"OutputIsAFolder",
     {"cipher", "--code-file", "code.txt", "text.txt", "-o", "."},
     "",
     "Cannot create file \".\". Is a directory"},
    // The output is checked before anything is read or ciphered.
    {"OutputFolderMissingFoundBeforeTheInput",
     {"cipher", "--code-file", "code.txt", "missing.txt", "-o", "no/new.txt"},
     "",
     "Cannot create file \"no/new.txt\". No such file or directory"},
    {"OutputIsAFolderFoundBeforeTheCode",
     {"decode", "--code-file", "missing.txt", "-o", "."},
     "12345678",
     "Cannot create file \".\". Is a directory"},
    // A name cannot forge a line of its own or speak to the terminal.
    {"LineBreaksInANameShownEscaped",
     {"cipher", "--code-file", "code.txt", "a\nDone.\r\tb.txt"},
     "",
     "Cannot open file \"a\\nDone.\\r\\tb.txt\". No such file or directory"},
    {"TerminalCommandsInANameShownEscaped",
     {"cipher", "--code-file",
      "\x1b[2J\x1b]0;x\x07\xc2\x9b"
      "1m.txt",
      "text.txt"},
     "",
     "Cannot open file \"\\x1b[2J\\x1b]0;x\\x07\\u009b1m.txt\". No such file or directory"},
    {"BytesThatAreNoUtf8ShownEscaped",
     {"cipher", "--code-file", "code.txt", "caf\xe9-\xed\xa0\x80-\xc3\xa9.txt"},
     "",
     "Cannot open file \"caf\\xe9-\\xed\\xa0\\x80-\xc3\xa9.txt\". No such file or directory"},
};

class FailureTest : public CliTest, public testing::WithParamInterface<FailureCase> {
  protected:
    void SetUp() override {
        // Must come first: the cipher run below needs code.txt and text.txt.
        CliTest::SetUp();
        // A UTF-16 mark and two NUL code units, a code that is not empty as a file but still
        // counts as none.
        Write("nul-code.txt", "\xFF\xFE\0\0\0\0"s);
        // Made with code.txt, so WrongCode fails only because it names the other code, and
        // BlankCodeDecode gets past the check of the figures.
        Succeed({"cipher", "--code-file", "code.txt", "text.txt", "-o", "ciphered.txt"});
    }
};

TEST_P(FailureTest, ReportsAndWritesNothing) {
    // Taken after SetUp, so ciphered.txt and nul-code.txt belong to it. Comparing the whole
    // listing also finds a file left under a name other than the one asked for.
    const auto before = tool.folder.Entries();
    const ToolRun run = Run(GetParam().arguments, GetParam().input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, GetParam().message + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(tool.folder.Entries(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailureTest, testing::ValuesIn(kFailures),
                         [](const auto& c) { return std::string(c.param.name); });

// --- A wrong command line: status 2, a hint on standard error, nothing done.

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

// Apart from the one mistake, most of these lines name files that exist, so status 2 cannot be
// mistaken for a failure to open something. "--code" must be refused and not taken as a short form
// of --code-file.
const UsageCase kUsageErrors[] = {
    {"Nothing", {}},
    {"UnknownCommand", {"encrypt", "--code-file", "code.txt"}},
    {"NoCodeFile", {"cipher", "text.txt"}},
    {"CodeFileWithoutName", {"cipher", "text.txt", "--code-file"}},
    {"CodeFileTwice", {"cipher", "--code-file", "code.txt", "--code-file", "code.txt"}},
    {"UnknownOption", {"cipher", "--code-file", "code.txt", "--colour"}},
    {"TwoInputs", {"cipher", "--code-file", "code.txt", "text.txt", "text.txt"}},
    {"OutputWithoutName", {"cipher", "--code-file", "code.txt", "-o"}},
    {"LinesWithDecode", {"decode", "--lines", "--code-file", "code.txt", "text.txt"}},
    {"StrongWithDecode", {"decode", "--strong", "--code-file", "code.txt", "text.txt"}},
    {"CodeOnCommandLine", {"cipher", "--code", "secret", "text.txt"}},
};

class UsageTest : public CliTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(UsageTest, ExitsWithStatus2) {
    const auto before = tool.folder.Entries();
    // Real input is supplied, so an empty text cannot be the cause of the outcome.
    const ToolRun run = Run(GetParam().arguments, "Hello");
    EXPECT_EQ(run.status, 2);
    // Usage errors carry the program's name in front, which the messages of status 1 do not.
    EXPECT_TRUE(run.err.starts_with("velmora-cli: ")) << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(tool.folder.Entries(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, UsageTest, testing::ValuesIn(kUsageErrors),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(CliTest, UsageErrorsShowArgumentsEscaped) {
    const ToolRun option = Run({"cipher", "--code-file", "code.txt", "--x\n\x1b[1A"});
    // Only the first line is compared, as a hint follows it. If the line break in the argument
    // were printed raw, the cut would come right after "--x" and the comparison would fail.
    EXPECT_EQ(option.err.substr(0, option.err.find('\n')),
              "velmora-cli: unknown option '--x\\n\\x1b[1A'");
    const ToolRun command = Run({"\x1b[2Jcipher", "--code-file", "code.txt"});
    EXPECT_EQ(command.err.substr(0, command.err.find('\n')),
              "velmora-cli: unknown command '\\x1b[2Jcipher': cipher or decode");
}

TEST_F(CliTest, HelpAndVersion) {
    // The last case has a command but no --code-file: asking for help must win over the missing
    // option and still end with status 0.
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"cipher", "--help"}}) {
        const std::string out = Succeed(arguments);
        EXPECT_TRUE(
            out.starts_with("Usage: velmora-cli cipher [--lines] [--strong] --code-file CODE"));
        EXPECT_NE(out.find("Exit status"), std::string::npos);
    }
    // VELMORA_VERSION has to be defined as a string literal, since it is joined to its neighbours
    // by standing next to them.
    EXPECT_EQ(Succeed({"--version"}), "velmora-cli " VELMORA_VERSION "\n");
}

} // namespace
} // namespace velmora::cli
