#include "Gdi.h"

#include "Geometry.h"

#include <cwchar>

namespace velmora::win32 {

namespace {

// The per-monitor functions came with Windows 10; the program also runs on
// older systems, so they are looked up rather than linked.
template <typename Function> Function UserFunction(const char* name) {
    const HMODULE user = GetModuleHandleW(L"user32.dll");
    if (user == nullptr)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user, name)));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

} // namespace

FontHandle MakeFont(const wchar_t* face, int pixels, unsigned dpi) {
    LOGFONTW font{};
    font.lfHeight = -ScaleToDpi(pixels, dpi);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return FontHandle(CreateFontIndirectW(&font));
}

unsigned WindowDpi(HWND window) {
    static const auto forWindow = UserFunction<GetDpiForWindowFunction>("GetDpiForWindow");
    if (forWindow != nullptr && window != nullptr) {
        if (const UINT dpi = forWindow(window); dpi != 0)
            return dpi;
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<unsigned>(dpi) : 96U;
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, unsigned dpi) {
    static const auto forDpi = UserFunction<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
    if (forDpi != nullptr)
        forDpi(&rect, style, menu ? TRUE : FALSE, exStyle, dpi);
    else
        AdjustWindowRectEx(&rect, style, menu ? TRUE : FALSE, exStyle);
}

SIZE TextExtent(HWND window, HFONT font, const wchar_t* text) {
    SIZE size{};
    const HDC dc = GetDC(window);
    const HGDIOBJ old = SelectObject(dc, font);
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size;
}

} // namespace velmora::win32
