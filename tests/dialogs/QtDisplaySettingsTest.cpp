// Colour values and font keys in Qt terms.
#include "QtDisplaySettings.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace velmora::settings {
namespace {

// Converts in both directions between the stored forms of colour and font and Qt's own, with no
// window involved. A plain colour keeps red in its lowest byte, so 255 is red and 0xFF0000 is
// blue, while a system colour is looked up in the palette passed in or, without one, in the
// application's. 0x02008000 loses its highest byte and leaves 0x008000, green 128, and a system
// colour with no match turns black. Going back, alpha is dropped: green and blue at 255 give
// 0xFFFF00, which is 16776960.
TEST(ColorMapping, PlainColoursAndSystemColoursFromThePalette) {
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Text, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Base, QColor(4, 5, 6));

    EXPECT_EQ(ToQColor(255, palette), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0xFF0000, palette), QColor(0, 0, 255));
    EXPECT_EQ(ToQColor(kWhite, palette), QColor(255, 255, 255));
    EXPECT_EQ(ToQColor(0x02008000, palette), QColor(0, 128, 0)); // highest byte ignored
    EXPECT_EQ(ToQColor(kWindowTextColor, palette), QColor(1, 2, 3));
    EXPECT_EQ(ToQColor(SystemColor(kSystemWindow), palette), QColor(4, 5, 6));
    EXPECT_EQ(ToQColor(SystemColor(200), palette), QColor(Qt::black));
    EXPECT_EQ(ToQColor(kWindowTextColor), QGuiApplication::palette().color(QPalette::Text));

    EXPECT_EQ(ToColorValue(QColor(0, 0, 128)), 0x800000);
    EXPECT_EQ(ToColorValue(QColor(0, 255, 255, 10)), 16776960);
    EXPECT_EQ(ToColorValue(QColor::fromHsv(0, 255, 255)), 255);
}

TEST(FontKeys, StyleCodesThroughQFont) {
    for (std::int32_t code = 1; code <= 16; ++code) {
        QFont font;
        // The result is used without a check, so each code from 1 to 16 must give a style, and the
        // same code must come back from the font.
        SetStyle(font, *StyleFromCode(code));
        EXPECT_EQ(StyleCode(StyleOf(font)), code);
    }
    QFont font(QFontDatabase::families().value(0), 12);
    font.setBold(true);
    font.setItalic(true);
    const core::FontChoice choice = FontChoiceOf(font, kWindowTextColor);
    EXPECT_EQ(choice.pointSize, 12);
    EXPECT_EQ(choice.color, kWindowTextColor);
    EXPECT_EQ(StyleCode(choice.style), 7);
    EXPECT_EQ(choice.face, font.family().toStdString());
    // The cast throws unless the choice holds exactly a QFont.
    EXPECT_EQ(std::any_cast<QFont>(choice.font), font);

    QFont pixels = font;
    // Qt reports a point size of -1 for a font sized in pixels, so the size in points has to be
    // worked out.
    pixels.setPixelSize(16);
    EXPECT_GT(FontChoiceOf(pixels, kWindowTextColor).pointSize, 0)
        << "a font sized in pixels still has a size in points";
}

TEST(FontKeys, AppliedToAFieldsFont) {
    QFont designed(QFontDatabase::families().value(0), 10);
    designed.setUnderline(true);

    core::FontChange keep; // a file holding no font keys: style and face stay
    // A size of 0 means none was given: the result takes the application font's size, not the 10
    // points of the field's font.
    keep.pointSize = 0;
    const QFont kept = ApplyFontChange(designed, keep);
    EXPECT_TRUE(kept.underline());
    EXPECT_EQ(kept.family(), designed.family());
    EXPECT_EQ(kept.pointSizeF(), QGuiApplication::font().pointSizeF());

    core::FontChange bold;
    // Code 2 is bold alone, and it sets the whole style, so the underline of the field's font
    // goes.
    bold.style = StyleFromCode(2);
    bold.pointSize = 14;
    bold.face = "Some Face";
    const QFont applied = ApplyFontChange(designed, bold);
    EXPECT_TRUE(applied.bold());
    EXPECT_FALSE(applied.underline());
    EXPECT_EQ(applied.pointSize(), 14);
    EXPECT_EQ(applied.family(), "Some Face");

    // A font from the dialog replaces the field's, keeping what is not changed.
    QFont chosen(QStringLiteral("Chosen Face"), 9);
    chosen.setStrikeOut(true);
    core::FontChange fromDialog;
    // The base takes the place of the field's font before the other changes apply. With no style
    // or face set, the strikeout and the family come from it, and only its size moves, from 9 to
    // 11.
    fromDialog.base = chosen;
    fromDialog.pointSize = 11;
    const QFont replaced = ApplyFontChange(designed, fromDialog);
    EXPECT_EQ(replaced.family(), "Chosen Face");
    EXPECT_TRUE(replaced.strikeOut());
    EXPECT_FALSE(replaced.underline());
    EXPECT_EQ(replaced.pointSize(), 11);
}

} // namespace
} // namespace velmora::settings
