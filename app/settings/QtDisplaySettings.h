// The window's side of the display settings: colour values as QColor, and
// the font keys as QFont.
#pragma once

#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/Platform.h"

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

// A font chosen together with a colour, as the commands take it.
core::FontChoice FontChoiceOf(const QFont& font, ColorValue color);

// The change applied to `font` (or to the QFont in change.base, if any):
// style, size (0: the application font's size), face, in that order.
QFont ApplyFontChange(QFont font, const core::FontChange& change);

} // namespace velmora::settings
