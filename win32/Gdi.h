// Owners of GDI objects and the monitor's resolution, for the window and its
// parts.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace velmora::win32 {

struct GdiDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiDeleter>;
using BrushHandle = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiDeleter>;

// The face the window was designed with; the system maps it to the nearest
// font it has.
inline constexpr wchar_t kDesignFace[] = L"MS Sans Serif";

// The scalable face drawn instead of kDesignFace where the window is scaled
// and the system has the design face only as a bitmap font.
inline constexpr wchar_t kScalableDesignFace[] = L"Microsoft Sans Serif";

// `font`, its height given at 96 dots per inch, made for `dpi`. A bitmap
// font comes in a few fixed sizes only, and stretched it shows small letters
// spread apart: scaled, a face that the system has only as bitmaps is drawn
// with a scalable face of the same family and pitch instead.
FontHandle FontForDpi(LOGFONTW font, unsigned dpi);

// `font` as FontForDpi draws it at `dpi`: the face the system gave and the
// height of its characters at `dpi`, for a dialog to start from what is seen
// rather than from a name the system may not have.
LOGFONTW DrawnFont(const LOGFONTW& font, unsigned dpi);

// A font of `face` whose characters are `pixels` high at 96 dots per inch,
// made for `dpi` as FontForDpi makes it.
FontHandle MakeFont(const wchar_t* face, int pixels, unsigned dpi);

// Whether `font` as the system gives it is a scalable font (TrueType or
// another outline format) rather than a bitmap font.
bool IsScalable(HFONT font);

// The resolution the window is shown at: the monitor's on systems that know
// per-monitor resolutions, the system's otherwise.
unsigned WindowDpi(HWND window);

// AdjustWindowRectEx for the resolution `dpi`.
void AdjustWindowRectForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, unsigned dpi);

// The width and height of `text` in `font`.
SIZE TextExtent(HWND window, HFONT font, const wchar_t* text);

} // namespace velmora::win32
