// The window's side of the display settings: colour values as QColor, and
// the font keys as QFont.
#pragma once

#include "core/DisplaySettings.h"

#include <QColor>
#include <QFont>
#include <QPalette>

namespace velmora::settings {

// The colour a colour value stands for. A system colour comes from the
// palette: window text (8) is the Text role, the window (5) the Base role,
// that is a field's text and background; other common numbers have their
// nearest role, unknown numbers give black. Any other highest byte than FF
// is ignored: the value is then a plain colour.
QColor ToQColor(ColorValue value, const QPalette& palette);
QColor ToQColor(ColorValue value); // with the application's palette

// The plain colour value of a colour (its alpha dropped).
ColorValue ToColorValue(const QColor& color);

FontStyle StyleOf(const QFont& font);
void SetStyle(QFont& font, const FontStyle& style);

// What "Font" stores for a font chosen together with a colour.
FontKeys FontKeysOf(const QFont& font, ColorValue color);

// Larger sizes are clamped to this: a mistyped size in the file must not make
// a field unusable.
inline constexpr int kMaxPointSize = 1000;

// `font` with the file's style (if its code is 1..16), size (0 or less: the
// application font's size) and face (if not empty) applied, in that order.
// The font colour and the background are applied apart, with ToQColor.
QFont ApplyFontSettings(QFont font, const FieldSettings& settings);

} // namespace velmora::settings
