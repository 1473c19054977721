// How a field looks, shared by the fields of the window: colour values of
// the settings file as the system draws them, and the field's font as the
// core changes it.
#pragma once

#include "Gdi.h"

#include "core/Field.h"

#include <windows.h>

namespace velmora::win32 {

// A colour value of the settings file as the system draws it.
COLORREF ResolveColor(settings::ColorValue value);

// The designed font of a field, its height in pixels at 96 dots per inch.
LOGFONTW DesignFieldFont();

// `font` with the change applied: the base, then the style, the size and
// the face.
void ApplyFontChange(LOGFONTW& font, const core::FontChange& change);

} // namespace velmora::win32
