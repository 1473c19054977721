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

// A font of `face` whose characters are `pixels` high at 96 dots per inch,
// made for `dpi`.
FontHandle MakeFont(const wchar_t* face, int pixels, unsigned dpi);

// The resolution the window is shown at: the monitor's on systems that know
// per-monitor resolutions, the system's otherwise.
unsigned WindowDpi(HWND window);

// AdjustWindowRectEx for the resolution `dpi`.
void AdjustWindowRectForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, unsigned dpi);

// The width and height of `text` in `font`.
SIZE TextExtent(HWND window, HFONT font, const wchar_t* text);

} // namespace velmora::win32
