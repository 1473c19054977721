// "Font", "Color" and "Carry" through the real window: the settings file
// before and after each command, the settings applied at the next start,
// and a settings file that cannot be written.
#include "WindowFixture.h"

#include "core/DisplaySettings.h"
#include "platform/Fonts.h"

#include <QAction>
#include <QApplication>

#include <sstream>

using velmora::dialogs::ScriptedDialogs;
using velmora::platform::MemoField;
using velmora::platform::PixelsToPoints;
using velmora::platform::PointsToPixels;
using velmora::platform::ScrollBars;
using velmora::settings::ColorValue;
using velmora::test::ReadBytes;
using velmora::test::WriteBytes;

namespace {

constexpr ColorValue kWindowText = -16777208;
constexpr ColorValue kSystemWindow = -16777211;

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

QColor PaletteColor(QPalette::ColorRole role) {
    return QApplication::palette().color(QPalette::Active, role);
}

class SettingsCommandsTest : public WindowFixture {
  protected:
    std::filesystem::path Settings() const { return folder / "Velmora Font.ini"; }
    std::vector<std::string> SettingsLines() const { return Lines(ReadBytes(Settings())); }

    // Writes the settings file and starts the program again to read it.
    void StartWith(const std::string& bytes) {
        WriteBytes(Settings(), bytes);
        Restart();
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

struct CommandCase {
    const char* name;
    QAction* TForm1::*item;
    std::optional<ScriptedDialogs::FontAnswer> font;
    std::optional<ColorValue> color;
    // kEdited's lines with these replaced (index, text) and inserted after
    // line 7 ("kab2=$FF"), in order.
    std::vector<std::pair<std::size_t, std::string>> replaced;
    std::vector<std::string> added;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

QFont Font(const char* family, int points, bool bold, bool italic, bool underline = false) {
    QFont font(QString::fromLatin1(family), points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

class CommandFileTest : public SettingsCommandsTest,
                        public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandFileTest, RewritesOnlyItsOwnKeys) {
    const CommandCase& c = GetParam();
    StartWith(kEdited);
    if (c.font)
        dialogs.fontAnswers.push_back(c.font);
    if (c.color)
        dialogs.colorAnswers.push_back(c.color);

    (form.get()->*c.item)->trigger();

    std::vector<std::string> expected = Lines(kEdited);
    for (const auto& [index, text] : c.replaced)
        expected[index] = text + "\r";
    std::size_t at = 8;
    for (const std::string& line : c.added)
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at++), line + "\r");
    EXPECT_EQ(SettingsLines(), expected);
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandFileTest,
    ::testing::Values(
        CommandCase{"TextColor", &TForm1::met4, {}, 255, {{5, "AB5=255"}}, {}},
        CommandCase{"CodeColor", &TForm1::met9, {}, 65280, {}, {"kab5=65280"}},
        // ab6 is missing, so the flag starts at 0 and the text field switches
        // to both scroll bars.
        CommandCase{"TextCarry", &TForm1::met5, {}, {}, {}, {"ab6=1"}},
        CommandCase{"CodeCarry", &TForm1::met10, {}, {}, {{6, "Kab6 = 0"}}, {}},
        CommandCase{"TextFont",
                    &TForm1::met3,
                    ScriptedDialogs::FontAnswer{Font("DejaVu Sans", 14, true, false), 255},
                    {},
                    {},
                    {"ab1=14", "ab2=255", "ab4=2", "ab3=DejaVu Sans"}},
        // No colour chosen: the field's colour as the file gave it.
        CommandCase{"CodeFontKeepingItsColour",
                    &TForm1::met8,
                    ScriptedDialogs::FontAnswer{Font("DejaVu Serif", 9, false, true, true), {}},
                    {},
                    {{7, "kab2=255"}},
                    {"kab1=9", "kab4=15", "kab3=DejaVu Serif"}}),
    CaseName());

TEST_F(SettingsCommandsTest, AFirstColorInAnEmptyFolderWritesOnlyItsKey) {
    dialogs.colorAnswers.push_back(255);
    form->met9->trigger();
    EXPECT_EQ(ReadBytes(Settings()), "[fon1]\nkab5=255\n");
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"Velmora Font.ini"});
    EXPECT_EQ(form->memo2->BackgroundColor(), QColor(255, 0, 0));
    EXPECT_EQ(dialogs.colorsAsked, std::vector<ColorValue>{kSystemWindow});
}

TEST_F(SettingsCommandsTest, CancelledDialogsWriteNothing) {
    dialogs.fontAnswers = {std::nullopt, std::nullopt};
    dialogs.colorAnswers = {std::nullopt, std::nullopt};
    for (QAction* item : {form->met3, form->met4, form->met8, form->met9})
        item->trigger();
    EXPECT_EQ(folder.Entries(), std::set<std::string>{});
    EXPECT_EQ(form->Memo1->font().pixelSize(), 13);
}

TEST_F(SettingsCommandsTest, AFontKeptAsDesignedIsTenPointsInTheWindowTextColour) {
    // The dialog gets the designed 13 pixels as 10 points; the same font back
    // gives the field its 13 pixels again.
    dialogs.fontAnswers.push_back(std::nullopt);
    form->met3->trigger();
    ASSERT_EQ(dialogs.fontsAsked.size(), 1u);
    const QFont asked = dialogs.fontsAsked[0].font;
    EXPECT_EQ(asked.pointSize(), 10);
    EXPECT_EQ(dialogs.fontsAsked[0].color, kWindowText);

    dialogs.fontAnswers.push_back(ScriptedDialogs::FontAnswer{asked, {}});
    form->met3->trigger();
    EXPECT_EQ(SettingsLines(), (std::vector<std::string>{"[fon1]", "ab1=10", "ab2=-16777208",
                                                         "ab4=1", "ab3=MS Sans Serif"}));
    EXPECT_EQ(form->Memo1->font().pixelSize(), 13);
    EXPECT_EQ(form->Memo1->TextColor(), PaletteColor(QPalette::Text));

    Restart();
    EXPECT_EQ(form->Memo1->font().pixelSize(), 13);
    EXPECT_EQ(form->Memo1->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(form->Memo1->TextColor(), PaletteColor(QPalette::Text));
}

TEST_F(SettingsCommandsTest, AChosenFontAndColourTakeEffectAndComeBackAfterARestart) {
    dialogs.fontAnswers.push_back(
        ScriptedDialogs::FontAnswer{Font("DejaVu Sans Mono", 14, true, true), 0xFF0000});
    form->met8->trigger();
    dialogs.colorAnswers.push_back(0x00FFFF);
    form->met9->trigger();

    const auto check = [this](const char* when) {
        SCOPED_TRACE(when);
        const QFont font = form->memo2->font();
        EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans Mono"));
        EXPECT_EQ(font.pixelSize(), PointsToPixels(14));
        EXPECT_TRUE(font.bold());
        EXPECT_TRUE(font.italic());
        EXPECT_EQ(form->memo2->TextColor(), QColor(0, 0, 255));
        EXPECT_EQ(form->memo2->BackgroundColor(), QColor(255, 255, 0));
    };
    check("at once");
    EXPECT_EQ(form->Memo1->font().pixelSize(), 13) << "the other field keeps its font";
    Restart();
    check("after a restart");

    // The dialogs start from the field's values.
    dialogs.fontAnswers.push_back(std::nullopt);
    dialogs.colorAnswers.push_back(std::nullopt);
    form->met8->trigger();
    form->met9->trigger();
    ASSERT_EQ(dialogs.fontsAsked.size(), 2u);
    EXPECT_EQ(dialogs.fontsAsked[1].color, 0xFF0000);
    EXPECT_EQ(dialogs.fontsAsked[1].font.pointSize(), 14);
    EXPECT_EQ(dialogs.colorsAsked.back(), 0x00FFFF);
}

// --- The settings file at start.

TEST_F(SettingsCommandsTest, AStartAppliesEveryKeyOfTheFile) {
    StartWith("[fon1]\n"
              "ab1=14\n"
              "ab2=$FF0000\n"
              "ab3=DejaVu Sans Mono\n"
              "ab4=7\n"
              "ab5=  65280\n"
              "ab6=0\n"
              "KAB1=x10\n"
              "kab2=-16777208\n"
              "kab3=DejaVu Serif\n"
              "kab4=16\n"
              "kab5=0X00FFFF\n"
              "kab6=+1\n");
    const QFont text = form->Memo1->font();
    EXPECT_EQ(text.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(text.pixelSize(), PointsToPixels(14));
    EXPECT_TRUE(text.bold());
    EXPECT_TRUE(text.italic());
    EXPECT_FALSE(text.underline());
    EXPECT_EQ(form->Memo1->TextColor(), QColor(0, 0, 255));
    EXPECT_EQ(form->Memo1->BackgroundColor(), QColor(0, 255, 0));
    EXPECT_EQ(form->Memo1->GetScrollBars(), ScrollBars::Vertical);

    const QFont code = form->memo2->font();
    EXPECT_EQ(code.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(code.pixelSize(), PointsToPixels(16));
    EXPECT_FALSE(code.bold());
    EXPECT_TRUE(code.underline());
    EXPECT_TRUE(code.strikeOut());
    EXPECT_EQ(form->memo2->TextColor(), PaletteColor(QPalette::Text));
    EXPECT_EQ(form->memo2->BackgroundColor(), QColor(255, 255, 0));
    EXPECT_EQ(form->memo2->GetScrollBars(), ScrollBars::Both);

    // The carry flags are the file's: each switches from there.
    form->met5->trigger();
    form->met10->trigger();
    EXPECT_EQ(form->Memo1->GetScrollBars(), ScrollBars::Both);
    EXPECT_EQ(form->memo2->GetScrollBars(), ScrollBars::Vertical);
    EXPECT_EQ(SettingsLines()[6], "ab6=1");
    EXPECT_EQ(SettingsLines()[12], "kab6=0");
    // Fields still start empty and the code unchanged.
    EXPECT_TRUE(form->Memo1->Text().empty());
    EXPECT_FALSE(form->memo2->Modified());
}

TEST_F(SettingsCommandsTest, OnceTheFileExistsAMissingKeyGivesItsDefault) {
    dialogs.colorAnswers.push_back(0x0000FF);
    form->met4->trigger();
    Restart();

    for (MemoField* field : {form->Memo1, form->memo2}) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_EQ(field->TextColor(), QColor(0, 0, 0));
        EXPECT_EQ(field->GetScrollBars(), ScrollBars::Vertical);
        // Size 0: the font system's default size, the design face and style.
        EXPECT_EQ(PixelsToPoints(field->font().pixelSize()), QApplication::font().pointSize());
        EXPECT_EQ(field->font().family(), QStringLiteral("MS Sans Serif"));
        EXPECT_FALSE(field->font().bold());
    }
    EXPECT_EQ(form->Memo1->BackgroundColor(), QColor(255, 0, 0));
    EXPECT_EQ(form->memo2->BackgroundColor(), QColor(255, 255, 255));

    // Both flags read as 0: the first "Carry" gives both scroll bars.
    form->met5->trigger();
    form->met10->trigger();
    EXPECT_EQ(SettingsLines(), (std::vector<std::string>{"[fon1]", "ab5=255", "ab6=1", "kab6=1"}));
}

struct IntegerCase {
    const char* name;
    const char* value;                // of ab5
    std::optional<QColor> background; // none: the system's window colour
};

void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << c.name;
}

class IntegerFormTest : public SettingsCommandsTest,
                        public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IntegerFormTest, ReadsTheBackgroundColour) {
    StartWith(std::string("[fon1]\nab5=") + GetParam().value + "\n");
    EXPECT_EQ(form->Memo1->BackgroundColor(),
              GetParam().background.value_or(PaletteColor(QPalette::Base)));
}

const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);

INSTANTIATE_TEST_SUITE_P(
    Forms, IntegerFormTest,
    ::testing::Values(
        IntegerCase{"Decimal", "255", kRed}, IntegerCase{"LeadingBlanks", "   255", kRed},
        IntegerCase{"Plus", "+255", kRed}, IntegerCase{"Dollar", "$FF", kRed},
        IntegerCase{"DollarSmall", "$ff", kRed}, IntegerCase{"X", "xFF", kRed},
        IntegerCase{"CapitalX", "XfF", kRed}, IntegerCase{"ZeroX", "0xFF", kRed},
        IntegerCase{"ZeroCapitalX", "0XFF", kRed},
        IntegerCase{"SystemWindowColour", "-16777211", std::nullopt},
        IntegerCase{"Word", "white", kWhite}, IntegerCase{"TrailingLetters", "255abc", kWhite},
        IntegerCase{"Empty", "", kWhite}, IntegerCase{"OnlyAPrefix", "0x", kWhite},
        IntegerCase{"TwoSigns", "+-255", kWhite}, IntegerCase{"TooLarge", "99999999999", kWhite}),
    CaseName());

struct StyleCase {
    const char* name;
    const char* code; // of ab4
    bool bold, italic, underline, strikeOut;
};

void PrintTo(const StyleCase& c, std::ostream* os) {
    *os << c.name;
}

class StyleCodeTest : public SettingsCommandsTest,
                      public ::testing::WithParamInterface<StyleCase> {};

TEST_P(StyleCodeTest, SetsTheStyleOrLeavesTheDesignedOne) {
    const StyleCase& c = GetParam();
    StartWith(std::string("[fon1]\nab1=word\nab4=") + c.code + "\n");
    const QFont font = form->Memo1->font();
    EXPECT_EQ(font.bold(), c.bold);
    EXPECT_EQ(font.italic(), c.italic);
    EXPECT_EQ(font.underline(), c.underline);
    EXPECT_EQ(font.strikeOut(), c.strikeOut);
    EXPECT_EQ(PixelsToPoints(font.pixelSize()), QApplication::font().pointSize())
        << "a size that is no number reads as 0";
}

INSTANTIATE_TEST_SUITE_P(
    Codes, StyleCodeTest,
    ::testing::Values(StyleCase{"OutOfRange", "99", false, false, false, false},
                      StyleCase{"Zero", "0", false, false, false, false},
                      StyleCase{"Bold", "2", true, false, false, false},
                      StyleCase{"AllFour", "6", true, true, true, true},
                      StyleCase{"ItalicStrikeOut", "14", false, true, false, true}),
    CaseName());

// --- Carry.

TEST_F(SettingsCommandsTest, CarrySwitchesEachTimeAndWritesTheNewFlag) {
    form->memo2->SetText(u"some code");
    form->memo2->SetModified(true);
    const std::vector<std::tuple<QAction*, MemoField*, ScrollBars, const char*>> steps = {
        {form->met5, form->Memo1, ScrollBars::Vertical, "ab6=0"},
        {form->met10, form->memo2, ScrollBars::Both, "kab6=1"},
        {form->met5, form->Memo1, ScrollBars::Both, "ab6=1"},
        {form->met10, form->memo2, ScrollBars::Vertical, "kab6=0"},
    };
    for (const auto& [item, field, bars, line] : steps) {
        SCOPED_TRACE(line);
        item->trigger();
        EXPECT_EQ(field->GetScrollBars(), bars);
        const std::vector<std::string> lines = SettingsLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end());
    }
    EXPECT_EQ(SettingsLines(), (std::vector<std::string>{"[fon1]", "ab6=1", "kab6=0"}));
    EXPECT_EQ(Show(form->memo2->Text()), "some code");
    EXPECT_TRUE(form->memo2->Modified());
}

TEST_F(SettingsCommandsTest, CarryWorksOnAHiddenField) {
    Click(form->Label16);
    form->met10->trigger();
    EXPECT_FALSE(form->memo2->isVisible());
    EXPECT_EQ(form->memo2->GetScrollBars(), ScrollBars::Both);
    EXPECT_EQ(SettingsLines(), (std::vector<std::string>{"[fon1]", "kab6=1"}));
}

TEST_F(SettingsCommandsTest, AnOddCarryValueKeepsTheDesignedScrollBarsUntilCarry) {
    StartWith("[fon1]\nab6=5\nkab6=7\n");
    EXPECT_EQ(form->Memo1->GetScrollBars(), ScrollBars::Both);
    EXPECT_EQ(form->memo2->GetScrollBars(), ScrollBars::Vertical);
    form->met5->trigger();
    form->met10->trigger();
    EXPECT_EQ(form->Memo1->GetScrollBars(), ScrollBars::Both);
    EXPECT_EQ(form->memo2->GetScrollBars(), ScrollBars::Both);
    EXPECT_EQ(SettingsLines(), (std::vector<std::string>{"[fon1]", "ab6=1", "kab6=1"}));
}

// --- Where the file lives, and when it cannot be written.

TEST_F(SettingsCommandsTest, TheFileStaysInTheFolderCurrentAtStart) {
    const velmora::test::TempFolder elsewhere;
    std::filesystem::current_path(elsewhere.path());
    dialogs.colorAnswers.push_back(255);
    form->met4->trigger();
    EXPECT_EQ(ReadBytes(Settings()), "[fon1]\nab5=255\n");
    EXPECT_EQ(elsewhere.Entries(), std::set<std::string>{});
    std::filesystem::current_path(folder.path());
}

struct FailureCase {
    const char* name;
    QAction* TForm1::*item;
    MemoField* TForm1::*field;
    bool switches; // Carry: the field has switched all the same
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class WriteFailureTest : public SettingsCommandsTest,
                         public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WriteFailureTest, ShowsTheMessageAndKeepsTheFieldUnlessCarry) {
    const FailureCase& c = GetParam();
    // A folder where the file should be: it cannot be written, and at start
    // it is not a settings file.
    std::filesystem::create_directory(Settings());
    Restart();
    MemoField* field = form.get()->*c.field;
    const QFont font = field->font();
    const QColor text = field->TextColor();
    const QColor background = field->BackgroundColor();
    const ScrollBars bars = field->GetScrollBars();
    dialogs.fontAnswers.push_back(
        ScriptedDialogs::FontAnswer{Font("DejaVu Serif", 20, true, false), 255});
    dialogs.colorAnswers.push_back(255);

    (form.get()->*c.item)->trigger();
    EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("Unable to write to ") +
                                                   QString::fromStdString(Settings().string())});
    EXPECT_EQ(field->font(), font);
    EXPECT_EQ(field->TextColor(), text);
    EXPECT_EQ(field->BackgroundColor(), background);
    EXPECT_EQ(field->GetScrollBars() != bars, c.switches);
    EXPECT_TRUE(std::filesystem::is_empty(Settings()));

    // The dialogs start again from the values the field still has.
    dialogs.fontAnswers = {std::nullopt, std::nullopt};
    dialogs.colorAnswers = {std::nullopt, std::nullopt};
    dialogs.fontsAsked.clear();
    dialogs.colorsAsked.clear();
    form->met3->trigger();
    form->met4->trigger();
    form->met8->trigger();
    form->met9->trigger();
    EXPECT_EQ(dialogs.fontsAsked.size(), 2u);
    EXPECT_EQ(dialogs.colorsAsked.size(), 2u);
    for (const auto& asked : dialogs.fontsAsked)
        EXPECT_EQ(asked.color, kWindowText);
    for (const ColorValue asked : dialogs.colorsAsked)
        EXPECT_EQ(asked, kSystemWindow);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, WriteFailureTest,
    ::testing::Values(FailureCase{"TextFont", &TForm1::met3, &TForm1::Memo1, false},
                      FailureCase{"TextColor", &TForm1::met4, &TForm1::Memo1, false},
                      FailureCase{"TextCarry", &TForm1::met5, &TForm1::Memo1, true},
                      FailureCase{"CodeFont", &TForm1::met8, &TForm1::memo2, false},
                      FailureCase{"CodeColor", &TForm1::met9, &TForm1::memo2, false},
                      FailureCase{"CodeCarry", &TForm1::met10, &TForm1::memo2, true}),
    CaseName());

} // namespace
