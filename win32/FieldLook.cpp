/*
 * Turns colour values and font changes from the settings into what GDI takes. Font heights stay in
 * pixels at 96 dots per inch here, so scaling to the monitor is left to whoever makes the font.
 */
#include "FieldLook.h"

#include "Layout.h"
#include "WideText.h"

#include <cwchar>

namespace velmora::win32 {

COLORREF ResolveColor(settings::ColorValue value) {
    // For a system colour byte 0 is the index for GetSysColor; otherwise bytes 0 to 2 are red,
    // green and blue.
    if (settings::IsSystemColor(value))
        return GetSysColor(settings::ColorByte(value, 0));
    return RGB(settings::ColorByte(value, 0), settings::ColorByte(value, 1),
               settings::ColorByte(value, 2));
}

LOGFONTW DesignFieldFont() {
    LOGFONTW font{};
    font.lfHeight = -kFieldFont;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(font.lfFaceName, kDesignFace, LF_FACESIZE - 1);
    return font;
}

void ApplyFontChange(LOGFONTW& font, const core::FontChange& change) {
    // A base of another type, or none, leaves the font as it is; later parts override the base,
    // and absent ones change nothing.
    if (const auto* base = std::any_cast<LOGFONTW>(&change.base))
        font = *base;
    if (change.style) {
        font.lfWeight = change.style->bold ? FW_BOLD : FW_NORMAL;
        font.lfItalic = change.style->italic ? TRUE : FALSE;
        font.lfUnderline = change.style->underline ? TRUE : FALSE;
        font.lfStrikeOut = change.style->strikeOut ? TRUE : FALSE;
    }
    // Size 0 lets the system choose its default height.
    if (change.pointSize)
        font.lfHeight = *change.pointSize == 0 ? 0 : -MulDiv(*change.pointSize, 96, 72);
    if (!change.face.empty()) {
        const std::wstring face = WideFromUtf8(change.face);
        wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        font.lfFaceName[LF_FACESIZE - 1] = L'\0';
    }
}

} // namespace velmora::win32
