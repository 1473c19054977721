/*
 * Translates between the settings' own colour and font data and Qt's QColor, QPalette and QFont,
 * in both directions. A colour value is either a system colour, whose number is looked up in a
 * table of palette roles, or a plain red, green and blue. A QFont goes out as a core::FontChoice,
 * and a core::FontChange comes back as edits laid over a QFont, with one pair of helpers for the
 * style flags. The file keeps no state of its own: the application's palette and font are read
 * anew when a call needs them.
 */
#include "QtDisplaySettings.h"

#include <QFontInfo>
#include <QGuiApplication>

#include <algorithm>
#include <optional>

namespace velmora::settings {
namespace {

// The group is part of a row because grey text (17) differs from ordinary text only by the
// Disabled group.
struct SystemRole {
    int number;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// System colour numbers and the palette roles closest to them.
constexpr SystemRole kSystemRoles[] = {
    {0, QPalette::Active, QPalette::Button},           // scroll bar
    {4, QPalette::Active, QPalette::Window},           // menu
    {kSystemWindow, QPalette::Active, QPalette::Base}, // window
    {6, QPalette::Active, QPalette::Shadow},           // window frame
    {7, QPalette::Active, QPalette::WindowText},       // menu text
    {kSystemWindowText, QPalette::Active, QPalette::Text},
    {12, QPalette::Active, QPalette::Dark}, // application workspace
    {13, QPalette::Active, QPalette::Highlight},
    {14, QPalette::Active, QPalette::HighlightedText},
    {15, QPalette::Active, QPalette::Button}, // button face
    {16, QPalette::Active, QPalette::Dark},   // button shadow
    {17, QPalette::Disabled, QPalette::Text}, // grey text
    {18, QPalette::Active, QPalette::ButtonText},
    {20, QPalette::Active, QPalette::Light},       // button highlight
    {21, QPalette::Active, QPalette::Shadow},      // dark shadow
    {22, QPalette::Active, QPalette::Midlight},    // light
    {23, QPalette::Active, QPalette::ToolTipText}, // info text
    {24, QPalette::Active, QPalette::ToolTipBase}, // info background
    {26, QPalette::Active, QPalette::Link},        // hot light
};

} // namespace

// Byte 0 has two meanings: the number of a system colour, or the red of a plain one, so the kind
// must be settled first.
QColor ToQColor(ColorValue value, const QPalette& palette) {
    if (IsSystemColor(value)) {
        const int number = ColorByte(value, 0);
        for (const SystemRole& entry : kSystemRoles) {
            if (entry.number == number) {
                return palette.color(entry.group, entry.role);
            }
        }
        return QColor(Qt::black);
    }
    return QColor(ColorByte(value, 0), ColorByte(value, 1), ColorByte(value, 2));
}

QColor ToQColor(ColorValue value) {
    return ToQColor(value, QGuiApplication::palette());
}

ColorValue ToColorValue(const QColor& color) {
    const QColor rgb = color.toRgb();
    return PlainColor(rgb.red(), rgb.green(), rgb.blue());
}

FontStyle StyleOf(const QFont& font) {
    return {font.bold(), font.italic(), font.underline(), font.strikeOut()};
}

// All four flags are set, the false ones too: a light or demi-bold font goes to normal weight when
// `bold` is false.
void SetStyle(QFont& font, const FontStyle& style) {
    font.setStyleName(QString()); // a style name would outweigh the flags
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
}

core::FontChoice FontChoiceOf(const QFont& font, ColorValue color) {
    core::FontChoice choice;
    choice.font = font;
    choice.face = font.family().toStdString();
    // A font given in pixels has no point size of its own.
    choice.pointSize = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
    choice.style = StyleOf(font);
    choice.color = color;
    return choice;
}

// The base comes first because it replaces the whole font and would wipe out the other changes.
// When it holds no QFont, any_cast gives null and the caller's font stays.
QFont ApplyFontChange(QFont font, const core::FontChange& change) {
    if (const QFont* base = std::any_cast<QFont>(&change.base)) {
        font = *base;
    }
    if (change.style) {
        SetStyle(font, *change.style);
    }
    if (change.pointSize && *change.pointSize > 0) {
        font.setPointSize(*change.pointSize);
    } else if (change.pointSize) {
        // A size of 0 or less asks for the application font's size. If that font is set in pixels
        // its point size is -1, which QFont does not accept, so the pixel size is carried over
        // instead.
        const QFont standard = QGuiApplication::font();
        if (standard.pointSizeF() > 0) {
            font.setPointSizeF(standard.pointSizeF());
        } else {
            font.setPixelSize(standard.pixelSize());
        }
    }
    if (!change.face.empty()) {
        font.setFamily(QString::fromStdString(change.face));
    }
    return font;
}

} // namespace velmora::settings
