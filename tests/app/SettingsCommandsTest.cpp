// "Font", "Color" and "Carry" through the real window: the chosen fonts and
// colours on the widgets, and the settings file applied to them at the next
// start. What each command writes, and a file that cannot be written, is
// tested in the core's tests.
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

// Runs the font, colour and carry commands on the real window with scripted dialog answers, and
// checks both the fields and the settings file. Keys ab1 to ab6 belong to the text field and kab1
// to kab6 to the code field: size, text colour, face, style code, background and scroll bar flag.
// A test either triggers commands and restarts the window, or starts it with a file of its own. An
// answer has to be queued before its command is triggered. Colours are integers with red in the
// lowest byte, so 0xFF0000 is blue.
constexpr ColorValue kWindowText = -16777208;
constexpr ColorValue kSystemWindow = -16777211;

// The final line feed adds no empty entry. In a file with every key, index 0 is therefore the
// section line, ab6 is at index 6 and kab6 at index 12.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The negative colour values in the file follow the system's palette, so they are compared with
// the palette of the running application and not with fixed colours.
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

// The size is in points, as the dialogs give it. The fields hold pixels, so the checks convert it
// with PointsToPixels.
QFont Font(const char* family, int points, bool bold, bool italic, bool underline = false) {
    QFont font(QString::fromLatin1(family), points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

TEST_F(SettingsCommandsTest, AFontKeptAsDesignedIsTenPointsInTheWindowTextColour) {
    // The dialog gets the designed 13 pixels as 10 points; the same font back
    // gives the field its 13 pixels again.
    dialogs.fontAnswers.push_back(std::nullopt);
    // The empty answer hands no font back; this run serves to see, in fontsAsked, what the dialog
    // is offered.
    form->textFontItem->trigger();
    ASSERT_EQ(dialogs.fontsAsked.size(), 1u);
    const QFont asked = dialogs.fontsAsked[0].font;
    EXPECT_EQ(asked.pointSize(), 10);
    EXPECT_EQ(dialogs.fontsAsked[0].color, kWindowText);

    // The offered font is returned unchanged and without a colour, yet the file still gets the
    // window text colour.
    dialogs.fontAnswers.push_back(ScriptedDialogs::FontAnswer{asked, {}});
    form->textFontItem->trigger();
    // The comparison covers the order of the lines too: ab4 stands before ab3.
    EXPECT_EQ(SettingsLines(), (std::vector<std::string>{"[fon1]", "ab1=10", "ab2=-16777208",
                                                         "ab4=1", "ab3=MS Sans Serif"}));
    EXPECT_EQ(form->textField->font().pixelSize(), 13);
    EXPECT_EQ(form->textField->TextColor(), PaletteColor(QPalette::Text));

    Restart();
    EXPECT_EQ(form->textField->font().pixelSize(), 13);
    EXPECT_EQ(form->textField->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(form->textField->TextColor(), PaletteColor(QPalette::Text));
}

TEST_F(SettingsCommandsTest, AChosenFontAndColourTakeEffectAndComeBackAfterARestart) {
    dialogs.fontAnswers.push_back(
        ScriptedDialogs::FontAnswer{Font("DejaVu Sans Mono", 14, true, true), 0xFF0000});
    form->codeFontItem->trigger();
    dialogs.colorAnswers.push_back(0x00FFFF);
    form->codeColorItem->trigger();

    // Goes through form at each call, so that after the restart it looks at the fields as they are
    // then.
    const auto check = [this](const char* when) {
        SCOPED_TRACE(when);
        const QFont font = form->codeField->font();
        EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans Mono"));
        EXPECT_EQ(font.pixelSize(), PointsToPixels(14));
        EXPECT_TRUE(font.bold());
        EXPECT_TRUE(font.italic());
        // 0xFF0000 has its full byte at the blue end, and 0x00FFFF fills red and green, which
        // makes yellow.
        EXPECT_EQ(form->codeField->TextColor(), QColor(0, 0, 255));
        EXPECT_EQ(form->codeField->BackgroundColor(), QColor(255, 255, 0));
    };
    check("at once");
    EXPECT_EQ(form->textField->font().pixelSize(), 13) << "the other field keeps its font";
    Restart();
    check("after a restart");

    // The dialogs start from the field's values.
    dialogs.fontAnswers.push_back(std::nullopt);
    dialogs.colorAnswers.push_back(std::nullopt);
    form->codeFontItem->trigger();
    form->codeColorItem->trigger();
    // The request made before the restart is still in the list, so the new one is at index 1.
    ASSERT_EQ(dialogs.fontsAsked.size(), 2u);
    EXPECT_EQ(dialogs.fontsAsked[1].color, 0xFF0000);
    EXPECT_EQ(dialogs.fontsAsked[1].font.pointSize(), 14);
    EXPECT_EQ(dialogs.colorsAsked.back(), 0x00FFFF);
}

// --- The settings file at start.

TEST_F(SettingsCommandsTest, AStartAppliesEveryKeyOfTheFile) {
    // Mixes the accepted spellings of a number and of a key. "$FF0000" and "0X00FFFF" are
    // hexadecimal, and "x10" is too, so the code font has 16 points and not 10. The blanks before
    // 65280 are skipped; it is 0x00FF00, green. "KAB1" in capitals is still found.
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
    const QFont text = form->textField->font();
    EXPECT_EQ(text.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(text.pixelSize(), PointsToPixels(14));
    // Style code 7 is bold italic without underline; code 16, checked further down, is underline
    // and strike-out without bold.
    EXPECT_TRUE(text.bold());
    EXPECT_TRUE(text.italic());
    EXPECT_FALSE(text.underline());
    EXPECT_EQ(form->textField->TextColor(), QColor(0, 0, 255));
    EXPECT_EQ(form->textField->BackgroundColor(), QColor(0, 255, 0));
    EXPECT_EQ(form->textField->GetScrollBars(), ScrollBars::Vertical);

    const QFont code = form->codeField->font();
    EXPECT_EQ(code.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(code.pixelSize(), PointsToPixels(16));
    EXPECT_FALSE(code.bold());
    EXPECT_TRUE(code.underline());
    EXPECT_TRUE(code.strikeOut());
    EXPECT_EQ(form->codeField->TextColor(), PaletteColor(QPalette::Text));
    EXPECT_EQ(form->codeField->BackgroundColor(), QColor(255, 255, 0));
    EXPECT_EQ(form->codeField->GetScrollBars(), ScrollBars::Both);

    // The carry flags are the file's: each switches from there.
    form->textCarryItem->trigger();
    // The text goes from 0 to 1 and the code from 1 to 0, so both directions are covered.
    form->codeCarryItem->trigger();
    EXPECT_EQ(form->textField->GetScrollBars(), ScrollBars::Both);
    EXPECT_EQ(form->codeField->GetScrollBars(), ScrollBars::Vertical);
    // The lines keep their places when rewritten, so the index finds the key. The "+1" of kab6 is
    // replaced by a plain 0.
    EXPECT_EQ(SettingsLines()[6], "ab6=1");
    EXPECT_EQ(SettingsLines()[12], "kab6=0");
    // Fields still start empty and the code unchanged.
    EXPECT_TRUE(form->textField->Text().empty());
    EXPECT_FALSE(form->codeField->Modified());
}

TEST_F(SettingsCommandsTest, OnceTheFileExistsAMissingKeyGivesItsDefault) {
    // This writes ab5 alone, 0x0000FF being 255, and so leaves a file in which the other keys are
    // missing.
    dialogs.colorAnswers.push_back(0x0000FF);
    form->textColorItem->trigger();
    Restart();

    for (MemoField* field : {form->textField, form->codeField}) {
        SCOPED_TRACE(field->objectName().toStdString());
        // A missing colour key gives fixed black or white, unlike the palette colours of a start
        // without a file.
        EXPECT_EQ(field->TextColor(), QColor(0, 0, 0));
        EXPECT_EQ(field->GetScrollBars(), ScrollBars::Vertical);
        // Size 0: the font system's default size, the design face and style.
        EXPECT_EQ(PixelsToPoints(field->font().pixelSize()), QApplication::font().pointSize());
        EXPECT_EQ(field->font().family(), QStringLiteral("MS Sans Serif"));
        EXPECT_FALSE(field->font().bold());
    }
    EXPECT_EQ(form->textField->BackgroundColor(), QColor(255, 0, 0));
    EXPECT_EQ(form->codeField->BackgroundColor(), QColor(255, 255, 255));

    // Both flags read as 0: the first "Carry" gives both scroll bars.
    form->textCarryItem->trigger();
    form->codeCarryItem->trigger();
    // Keys new to the file are added after those already there, in the order in which the commands
    // ran.
    EXPECT_EQ(SettingsLines(), (std::vector<std::string>{"[fon1]", "ab5=255", "ab6=1", "kab6=1"}));
}

// One spelling of an integer and the background it has to give. The readable positive values are
// all 255, red, which cannot be mistaken for the white of an unreadable one.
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
    // The palette is asked here, while the test runs, and not in the list of cases, which is built
    // when the tests are registered.
    EXPECT_EQ(form->textField->BackgroundColor(),
              GetParam().background.value_or(PaletteColor(QPalette::Base)));
}

const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);

// Blanks or a plus may come before a decimal, and "$", "x" or "0x" in either case marks
// hexadecimal. A value that is not a number as a whole counts as none: "255abc" gives white and
// not the red of its first three digits. The same goes for a bare prefix, two signs and a number
// too large.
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
    // Filled by position in the cases, so the order here is the order of the four values there.
    bool bold, italic, underline, strikeOut;
};

void PrintTo(const StyleCase& c, std::ostream* os) {
    *os << c.name;
}

class StyleCodeTest : public SettingsCommandsTest,
                      public ::testing::WithParamInterface<StyleCase> {};

TEST_P(StyleCodeTest, SetsTheStyleOrLeavesTheDesignedOne) {
    const StyleCase& c = GetParam();
    // The unreadable size stands beside the style in each case, to show that one bad key does not
    // keep the next from being applied.
    StartWith(std::string("[fon1]\nab1=word\nab4=") + c.code + "\n");
    const QFont font = form->textField->font();
    EXPECT_EQ(font.bold(), c.bold);
    EXPECT_EQ(font.italic(), c.italic);
    EXPECT_EQ(font.underline(), c.underline);
    EXPECT_EQ(font.strikeOut(), c.strikeOut);
    EXPECT_EQ(PixelsToPoints(font.pixelSize()), QApplication::font().pointSize())
        << "a size that is no number reads as 0";
}

// The code is a number in a list and not a set of bits: 2 is bold alone, but 6 is all four styles.
// Both 0 and 99 give the plain style.
INSTANTIATE_TEST_SUITE_P(
    Codes, StyleCodeTest,
    ::testing::Values(StyleCase{"OutOfRange", "99", false, false, false, false},
                      StyleCase{"Zero", "0", false, false, false, false},
                      StyleCase{"Bold", "2", true, false, false, false},
                      StyleCase{"AllFour", "6", true, true, true, true},
                      StyleCase{"ItalicStrikeOut", "14", false, true, false, true}),
    CaseName());

} // namespace
