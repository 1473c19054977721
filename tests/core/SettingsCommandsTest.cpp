// "Font", "Color" and "Carry": the settings file before and after each
// command, what reaches the field, the settings applied at start, and a
// settings file that cannot be written.
#include "CoreTestSupport.h"

#include "core/Messages.h"

#include "SettingsFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;
using core::FieldId;
using settings::ColorValue;
using settings::FontStyle;
using settings::ScrollBars;

// As 32-bit values these two are $FF000008 and $FF000005, the form in which
// AStartAppliesEveryKeyOfTheFile writes them to the file.
constexpr ColorValue kWindowText = -16777208;
constexpr ColorValue kSystemWindow = -16777211;

// Splits at line feeds only, so a line of a file with CR LF keeps its "\r" and a changed line
// ending shows up in a comparison. The break at the very end gives no extra empty line.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

core::FontChoice Chosen(const char* face, int points, FontStyle style, ColorValue color) {
    core::FontChoice choice;
    // The fake font carries the face as its name, so a test can tell that the very font from the
    // dialog reached the field.
    choice.font = FakeFont{face};
    choice.face = face;
    choice.pointSize = points;
    choice.style = style;
    choice.color = color;
    return choice;
}

// Lets the tables below name a command as data; Run turns it into the call on the window.
enum class Command { Font, Color, Carry };

class SettingsCommandsTest : public CoreWindowTest {
  protected:
    void Run(Command command, FieldId id) {
        switch (command) {
        case Command::Font:
            window().ChooseFont(id);
            return;
        case Command::Color:
            window().ChooseColor(id);
            return;
        case Command::Carry:
            window().SwitchCarry(id);
            return;
        }
    }

    fs::path Settings() const { return folder / "Velmora Font.ini"; }
    std::vector<std::string> SettingsLines() const { return Lines(ReadBytes(Settings())); }

    // Writes the settings file and starts the program again to read it.
    void StartWith(const std::string& bytes) {
        WriteBytes(Settings(), bytes);
        screen.window.Start(folder.path());
    }
};

// --- Each command on a file that a person has edited: only its own keys
// change, everything else stays line for line.

const std::string kEdited = "; Velmora display settings\r\n"
                            "[Other]\r\n"
                            "ab5=1\r\n"
                            "\r\n"
                            "[FON1]\r\n"
                            "AB5=123\r\n"
                            "Kab6 = 1\r\n"
                            "kab2=$FF\r\n"
                            "; end of fon1\r\n"
                            "\r\n"
                            "[last]\r\n"
                            "x=1\r\n";

// The indexes count from 0, so 5 is "AB5=123", 6 is "Kab6 = 1" and 7 is "kab2=$FF". Editing
// kEdited shifts them, together with the insert position in the test.
struct CommandCase {
    const char* name;
    Command command;
    FieldId field;
    // kEdited's lines with these replaced (index, text) and inserted after
    // line 7 ("kab2=$FF"), in order.
    std::vector<std::pair<std::size_t, std::string>> replaced;
    std::vector<std::string> added;
};

class CommandFileTest : public SettingsCommandsTest,
                        public ::testing::WithParamInterface<CommandCase> {};

// The expected file is built from kEdited by applying only the case's own changes, so one
// comparison covers the changed keys as well as the comments, blank lines, other sections and line
// endings that must survive.
TEST_P(CommandFileTest, RewritesOnlyItsOwnKeysInTheirOrder) {
    const CommandCase& c = GetParam();
    StartWith(kEdited);
    // Both kinds of answer are queued whatever the command is; a command takes only the kind it
    // needs, and the rest is dropped at the end.
    platform().fontAnswers.push_back(
        c.field == FieldId::Text ? Chosen("DejaVu Sans", 14, {true, false, false, false}, 255)
                                 // No colour chosen: the field's colour as the file gave it.
                                 : Chosen("DejaVu Serif", 9, {false, true, true, false}, 255));
    platform().colorAnswers.push_back(c.field == FieldId::Text ? 255 : 65280);

    Run(c.command, c.field);

    std::vector<std::string> expected = Lines(kEdited);
    for (const auto& [index, text] : c.replaced) {
        // Lines removed only the line feed, so the carriage return has to be put back for the
        // comparison.
        expected[index] = text + "\r";
    }
    // Index 8 is the comment "; end of fon1": new keys go after the section's last key but before
    // its closing comment. As `at` grows with each insert, the four keys of TextFont land at 8, 9,
    // 10 and 11 in the order listed.
    std::size_t at = 8;
    for (const std::string& line : c.added) {
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at++), line + "\r");
    }
    EXPECT_EQ(SettingsLines(), expected);
    EXPECT_TRUE(platform().messages.empty());
    platform().fontAnswers.clear();
    platform().colorAnswers.clear();
}

// Names are matched without regard to case, and the spelling in the file stays: "Kab6 = 1" becomes
// "Kab6 = 0" with its capital and its spaces. The "ab5=1" under [Other] is not touched. CodeFont
// changes kab2 where it stands, from $FF to the same colour in decimal, and adds the keys that
// were missing.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandFileTest,
    ::testing::Values(CommandCase{"TextColor", Command::Color, FieldId::Text, {{5, "AB5=255"}}, {}},
                      CommandCase{"CodeColor", Command::Color, FieldId::Code, {}, {"kab5=65280"}},
                      // ab6 is missing, so the flag starts at 0 and switches to 1.
                      CommandCase{"TextCarry", Command::Carry, FieldId::Text, {}, {"ab6=1"}},
                      CommandCase{
                          "CodeCarry", Command::Carry, FieldId::Code, {{6, "Kab6 = 0"}}, {}},
                      CommandCase{"TextFont",
                                  Command::Font,
                                  FieldId::Text,
                                  {},
                                  {"ab1=14", "ab2=255", "ab4=2", "ab3=DejaVu Sans"}},
                      CommandCase{"CodeFont",
                                  Command::Font,
                                  FieldId::Code,
                                  {{7, "kab2=255"}},
                                  {"kab1=9", "kab4=15", "kab3=DejaVu Serif"}}),
    CaseName());

TEST_F(SettingsCommandsTest, AFirstColorInAnEmptyFolderWritesOnlyItsKey) {
    platform().colorAnswers.push_back(255);
    window().ChooseColor(FieldId::Code);
    // A new file gets the section line and the one key, with plain line feeds; the CR LF of the
    // edited file above is kept only because it was already there.
    EXPECT_EQ(ReadBytes(Settings()), "[fon1]\nkab5=255\n");
    EXPECT_EQ(code().background, 255);
    // With no settings file the colour dialog starts from the system's window colour, not from a
    // fixed white.
    EXPECT_EQ(platform().colorsAsked, std::vector<ColorValue>{kSystemWindow});
}

TEST_F(SettingsCommandsTest, CancelledDialogsWriteNothing) {
    // One cancelled answer per field for each of the two dialogs.
    platform().fontAnswers = {std::nullopt, std::nullopt};
    platform().colorAnswers = {std::nullopt, std::nullopt};
    for (const FieldId id : {FieldId::Text, FieldId::Code}) {
        window().ChooseFont(id);
        window().ChooseColor(id);
        EXPECT_TRUE(field(id).fontChanges.empty());
        EXPECT_FALSE(field(id).background.has_value());
    }
    // A cancel must not even create an empty settings file, because an existing file without keys
    // changes how the fields look at the next start.
    EXPECT_TRUE(folder.Entries().empty());
}

// A font chosen in the dialog takes another way to the field than one read from the file: here the
// dialog's font is the base and only the size is set on top of it.
TEST_F(SettingsCommandsTest, AChosenFontReachesTheFieldInWholePointsWithItsColour) {
    platform().fontAnswers.push_back(Chosen("Face", 13, {false, true, false, true}, 255));
    window().ChooseFont(FieldId::Code);
    ASSERT_EQ(platform().fontsAsked.size(), 1u);
    EXPECT_EQ(platform().fontsAsked[0].font, "designed") << "starts from the field's font";
    EXPECT_EQ(platform().fontsAsked[0].color, kWindowText);

    ASSERT_EQ(code().fontChanges.size(), 1u);
    const core::FontChange& change = code().fontChanges[0];
    EXPECT_EQ(std::any_cast<FakeFont>(change.base).name, "Face") << "the dialog's own font";
    EXPECT_EQ(change.pointSize, 13);
    // Style and face stay unset because the base font already carries them; setting them again
    // could only disturb the user's choice.
    EXPECT_FALSE(change.style.has_value());
    EXPECT_TRUE(change.face.empty());
    EXPECT_EQ(code().textColor, 255);
    EXPECT_TRUE(text().fontChanges.empty());

    // The next dialog starts from the colour chosen.
    platform().fontAnswers.push_back(std::nullopt);
    window().ChooseFont(FieldId::Code);
    EXPECT_EQ(platform().fontsAsked[1].color, 255);
}

// --- The settings file at start.

TEST_F(SettingsCommandsTest, AStartAppliesEveryKeyOfTheFile) {
    // The values for the code test the edges: 99999 is cut to kMaxPointSize, 17 lies just outside
    // the style codes, and the missing kab3 gives an empty face. For the text, style code 7 must
    // turn on the first two flags and leave the other two off.
    StartWith("[fon1]\n"
              "ab1=12\nab2=255\nab3=Some Face\nab4=7\nab5=65280\nab6=0\n"
              "kab1=99999\nkab2=$FF000008\nkab4=17\nkab5=$FF000005\nkab6=1\n");
    ASSERT_EQ(text().fontChanges.size(), 1u);
    const core::FontChange& textFont = text().fontChanges[0];
    EXPECT_FALSE(textFont.base.has_value()) << "onto the field's own font";
    EXPECT_EQ(textFont.style, (FontStyle{true, true, false, false}));
    EXPECT_EQ(textFont.pointSize, 12);
    EXPECT_EQ(textFont.face, "Some Face");
    EXPECT_EQ(text().textColor, 255);
    EXPECT_EQ(text().background, 65280);
    // A carry flag of 0 gives the vertical bar alone; 1, as for the code below, gives both bars.
    EXPECT_EQ(text().scrollBars, ScrollBars::VerticalOnly);

    ASSERT_EQ(code().fontChanges.size(), 1u);
    const core::FontChange& codeFont = code().fontChanges[0];
    EXPECT_FALSE(codeFont.style.has_value()) << "a style code outside 1..16 keeps the style";
    EXPECT_EQ(codeFont.pointSize, core::kMaxPointSize);
    EXPECT_TRUE(codeFont.face.empty());
    EXPECT_EQ(code().textColor, kWindowText);
    EXPECT_EQ(code().background, kSystemWindow);
    EXPECT_EQ(code().scrollBars, ScrollBars::Both);

    // The dialogs start from the file's colours.
    platform().fontAnswers = {std::nullopt, std::nullopt};
    platform().colorAnswers = {std::nullopt, std::nullopt};
    window().ChooseFont(FieldId::Text);
    window().ChooseColor(FieldId::Code);
    EXPECT_EQ(platform().fontsAsked[0].color, 255);
    EXPECT_EQ(platform().colorsAsked[0], kSystemWindow);
    // Two cancels of each kind were queued but only one of each was used.
    platform().fontAnswers.clear();
    platform().colorAnswers.clear();
}

// The other half of the rule that no file means no change: as soon as the file is there, each
// missing key is applied as a default, so even a file with nothing but a comment replaces the
// designed font, colours and scroll bars.
TEST_F(SettingsCommandsTest, OnceTheFileExistsAMissingKeyGivesItsDefault) {
    StartWith("; nothing but a comment\n");
    for (const FieldId id : {FieldId::Text, FieldId::Code}) {
        ASSERT_EQ(field(id).fontChanges.size(), 1u);
        const core::FontChange& font = field(id).fontChanges[0];
        EXPECT_FALSE(font.style.has_value());
        EXPECT_EQ(font.pointSize, 0) << "the system's default size";
        EXPECT_TRUE(font.face.empty());
        // Plain black and white, not the system colours that the dialogs start from when there is
        // no file.
        EXPECT_EQ(field(id).textColor, settings::kBlack);
        EXPECT_EQ(field(id).background, settings::kWhite);
        EXPECT_EQ(field(id).scrollBars, ScrollBars::VerticalOnly);
    }
}

// The path exists, but a folder must count as no file at all; otherwise the defaults for missing
// keys would be applied.
TEST_F(SettingsCommandsTest, AFolderInPlaceOfTheFileIsNoSettingsFile) {
    fs::create_directory(Settings());
    screen.window.Start(folder.path());
    EXPECT_TRUE(text().fontChanges.empty());
    EXPECT_FALSE(code().scrollBars.has_value());
}

// --- Carry.

TEST_F(SettingsCommandsTest, CarrySwitchesEachTimeAndWritesTheNewFlag) {
    SetCode(u"some code");
    // Without a file the two fields start from different flags: the text's first switch gives 0
    // and the code's gives 1. From then on each switch reverses the flag last written for that
    // field, independently of the other.
    const std::vector<std::tuple<FieldId, ScrollBars, const char*>> steps = {
        {FieldId::Text, ScrollBars::VerticalOnly, "ab6=0"},
        {FieldId::Code, ScrollBars::Both, "kab6=1"},
        {FieldId::Text, ScrollBars::Both, "ab6=1"},
        {FieldId::Code, ScrollBars::VerticalOnly, "kab6=0"},
    };
    for (const auto& [id, bars, line] : steps) {
        SCOPED_TRACE(line);
        window().SwitchCarry(id);
        EXPECT_EQ(field(id).scrollBars, bars);
        const std::vector<std::string> lines = SettingsLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end());
    }
    // After four switches there is still one line for each field, because a repeated write
    // replaces the value instead of adding a key.
    EXPECT_EQ(SettingsLines(), (std::vector<std::string>{"[fon1]", "ab6=1", "kab6=0"}));
    EXPECT_EQ(Show(code().text), "some code");
    // SetCode raised the flag, and changing the scroll bars must not clear it.
    EXPECT_TRUE(code().modified);
}

// Changing the scroll bars must not bring a hidden field back, and the flag must be written as for
// a visible one.
TEST_F(SettingsCommandsTest, CarryWorksOnAHiddenField) {
    window().Hide(FieldId::Code);
    window().SwitchCarry(FieldId::Code);
    EXPECT_FALSE(code().visible);
    EXPECT_EQ(code().scrollBars, ScrollBars::Both);
    EXPECT_EQ(SettingsLines(), (std::vector<std::string>{"[fon1]", "kab6=1"}));
}

// A value other than 0 or 1 is not applied at start, but Carry then counts it as 0 and switches to
// 1. For the text this differs from having no file, where its first switch gives 0.
TEST_F(SettingsCommandsTest, AnOddCarryValueKeepsTheDesignedScrollBarsUntilCarry) {
    StartWith("[fon1]\nab6=5\nkab6=7\n");
    EXPECT_FALSE(text().scrollBars.has_value());
    EXPECT_FALSE(code().scrollBars.has_value());
    window().SwitchCarry(FieldId::Text);
    window().SwitchCarry(FieldId::Code);
    EXPECT_EQ(text().scrollBars, ScrollBars::Both);
    EXPECT_EQ(code().scrollBars, ScrollBars::Both);
    EXPECT_EQ(SettingsLines(), (std::vector<std::string>{"[fon1]", "ab6=1", "kab6=1"}));
}

// --- Where the file lives, and when it cannot be written.

TEST_F(SettingsCommandsTest, TheFileStaysInTheFolderOfTheStart) {
    const fs::path before = fs::current_path();
    const TempFolder elsewhere;
    // Changed after the start, so a settings path that was still relative would now point into
    // `elsewhere`.
    fs::current_path(elsewhere.path());
    platform().colorAnswers.push_back(255);
    window().ChooseColor(FieldId::Text);
    // The current folder belongs to the whole process, so it is set back before any check and does
    // not leak into other tests.
    fs::current_path(before);
    EXPECT_EQ(ReadBytes(Settings()), "[fon1]\nab5=255\n");
    EXPECT_TRUE(elsewhere.Entries().empty());
}

TEST_F(SettingsCommandsTest, StartedInTheCurrentFolderByDefault) {
    const fs::path before = fs::current_path();
    fs::current_path(folder.path());
    FakeWindow fresh;
    fresh.window.Start();
    fs::current_path(before);
    // Read after the current folder has been set back, so it matches only if Start turned its
    // default into a full path.
    EXPECT_EQ(fresh.window.SettingsFile(), folder / "Velmora Font.ini");
}

// Each of the three commands is tried on both fields, because what survives a failed write depends
// on the command.
struct FailureCase {
    const char* name;
    Command command;
    FieldId field;
};

class WriteFailureTest : public SettingsCommandsTest,
                         public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WriteFailureTest, ShowsTheMessageAndKeepsTheFieldUnlessCarry) {
    const FailureCase& c = GetParam();
    // A folder where the file should be: it cannot be written.
    fs::create_directory(Settings());
    platform().fontAnswers.push_back(Chosen("DejaVu Serif", 20, {true, false, false, false}, 255));
    platform().colorAnswers.push_back(255);
    // Taken before the command, as the same field is checked several times afterwards.
    FakeTextField& mine = field(c.field);

    Run(c.command, c.field);
    EXPECT_EQ(platform().messages,
              std::vector<std::string>{"Unable to write to " + Settings().string()});
    // Font and colour are written first and reach the field only if that worked, so after a
    // failure the field still shows what is stored. Carry changes the scroll bars even so.
    EXPECT_TRUE(mine.fontChanges.empty());
    EXPECT_FALSE(mine.textColor.has_value());
    EXPECT_FALSE(mine.background.has_value());
    EXPECT_EQ(mine.scrollBars.has_value(), c.command == Command::Carry)
        << "Carry switches the field all the same";
    // Nothing may be left inside the folder either, such as a partly written file.
    EXPECT_TRUE(fs::is_empty(Settings()));

    // The dialogs start again from the values the field still has.
    platform().fontAnswers = {std::nullopt, std::nullopt};
    platform().colorAnswers = {std::nullopt, std::nullopt};
    // Drops the request made by the failing command, so that the counts below hold only the two
    // rounds that follow.
    platform().fontsAsked.clear();
    platform().colorsAsked.clear();
    for (const FieldId id : {FieldId::Text, FieldId::Code}) {
        window().ChooseFont(id);
        window().ChooseColor(id);
    }
    ASSERT_EQ(platform().fontsAsked.size(), 2u);
    for (const auto& asked : platform().fontsAsked) {
        // The failed choice was 255; seeing the system colour again shows that it was not
        // remembered either.
        EXPECT_EQ(asked.color, kWindowText);
    }
    EXPECT_EQ(platform().colorsAsked, std::vector<ColorValue>(2, kSystemWindow));
}

INSTANTIATE_TEST_SUITE_P(Commands, WriteFailureTest,
                         ::testing::Values(FailureCase{"TextFont", Command::Font, FieldId::Text},
                                           FailureCase{"TextColor", Command::Color, FieldId::Text},
                                           FailureCase{"TextCarry", Command::Carry, FieldId::Text},
                                           FailureCase{"CodeFont", Command::Font, FieldId::Code},
                                           FailureCase{"CodeColor", Command::Color, FieldId::Code},
                                           FailureCase{"CodeCarry", Command::Carry, FieldId::Code}),
                         CaseName());

// A settings file far larger than settings take, which anyone who may write
// the start folder can put there (a sparse one costs no disk): the window
// starts in its designed look, never reads it whole and never rewrites it,
// and each command says why.
TEST(OversizedSettingsFile, IsNeitherAppliedNorRewritten) {
    // The limit itself is still allowed: a file of exactly this size is applied, and one byte more
    // is refused.
    const std::uintmax_t limit = textfile::kSettingsFileLimit;
    // The line break after ab6=0 keeps the zeros out of that value, so the file at the limit still
    // gives a valid carry flag.
    const std::string start = "[fon1]\nab5=255\nab6=0\n"; // zeros follow, as one more line
    struct Case {
        std::uintmax_t size;
        bool applied;
    };
    // The last size is 2 GiB. It is computed in std::uintmax_t because 2 << 30 does not fit a
    // 32-bit int.
    for (const Case c :
         {Case{limit, true}, Case{limit + 1, false}, Case{std::uintmax_t{2} << 30, false}}) {
        SCOPED_TRACE(c.size);
        const TempFolder folder;
        const fs::path path = folder / "Velmora Font.ini";
        WriteBytes(path, start);
        fs::resize_file(path, c.size);
        // A new window for each size, so that settings applied in the first round cannot be
        // mistaken for the result of a later one.
        FakeWindow screen;
        screen.window.Start(folder.path());
        EXPECT_EQ(screen.text.field.background.has_value(), c.applied);
        EXPECT_EQ(screen.text.field.scrollBars.has_value(), c.applied);
        // A file that was accepted would be changed by the commands below, so the rest is only for
        // the refused sizes.
        if (c.applied) {
            continue;
        }
        screen.platform.fontAnswers.push_back(Chosen("DejaVu Serif", 20, {}, 255));
        screen.platform.colorAnswers.push_back(255);
        screen.window.ChooseFont(FieldId::Text);
        screen.window.ChooseColor(FieldId::Code);
        screen.window.SwitchCarry(FieldId::Text);
        const std::string message =
            "Unable to write to " + path.string() +
            "\n\nThe file is larger than a settings file may be (64 KiB), so it is left as it is.";
        // One message for each of the three commands, and each gives the same reason.
        EXPECT_EQ(screen.platform.messages, std::vector<std::string>(3, message));
        EXPECT_EQ(fs::file_size(path), c.size);
        // Only the beginning is read back, since the file may be 2 GiB. With the size checked
        // above, this shows that the part with the settings was not rewritten.
        std::string head(start.size(), '\0');
        std::ifstream(path, std::ios::binary)
            .read(head.data(), static_cast<std::streamsize>(head.size()));
        EXPECT_EQ(head, start);
    }
}

} // namespace
} // namespace velmora::test
