// Colour values and font keys in Qt terms.
#include "QtDisplaySettings.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace velmora::settings {
namespace {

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
        SetStyle(font, *StyleFromCode(code));
        EXPECT_EQ(StyleCode(StyleOf(font)), code);
    }
    QFont font(QFontDatabase::families().value(0), 12);
    font.setBold(true);
    font.setItalic(true);
    const FontKeys keys = FontKeysOf(font, kWindowTextColor);
    EXPECT_EQ(keys.size, 12);
    EXPECT_EQ(keys.color, kWindowTextColor);
    EXPECT_EQ(keys.styleCode, 7);
    EXPECT_EQ(keys.face, font.family().toStdString());
}

TEST(FontKeys, AppliedToAFieldsFont) {
    QFont designed(QFontDatabase::families().value(0), 10);
    designed.setUnderline(true);

    FieldSettings keep; // a file holding no font keys: style and face stay
    const QFont kept = ApplyFontSettings(designed, keep);
    EXPECT_TRUE(kept.underline());
    EXPECT_EQ(kept.family(), designed.family());
    EXPECT_EQ(kept.pointSizeF(), QGuiApplication::font().pointSizeF());

    FieldSettings bold;
    bold.styleCode = 2;
    bold.size = 14;
    bold.face = "Some Face";
    const QFont applied = ApplyFontSettings(designed, bold);
    EXPECT_TRUE(applied.bold());
    EXPECT_FALSE(applied.underline());
    EXPECT_EQ(applied.pointSize(), 14);
    EXPECT_EQ(applied.family(), "Some Face");

    bold.size = 100000;
    EXPECT_EQ(ApplyFontSettings(designed, bold).pointSize(), kMaxPointSize);
}

} // namespace
} // namespace velmora::settings
