/*
 * Makes fonts for a given resolution and measures windows and text, with fallbacks for systems
 * without the per-monitor functions. The font functions meet in FontForDpi, which scales the
 * height and looks for an outline font where the system answers with a bitmap one. What the system
 * really chose is found by selecting the font into a screen device context and asking.
 */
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
    // Null when the system lacks the function, so callers must test it. The step through void
    // (*)() avoids compiler warnings about unlike function types.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user, name)));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

struct Drawn {
    TEXTMETRICW metrics{};
    wchar_t face[LF_FACESIZE] = {};
};

Drawn DrawnBy(HFONT font) {
    Drawn drawn;
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    GetTextMetricsW(dc, &drawn.metrics);
    GetTextFaceW(dc, LF_FACESIZE, drawn.face);
    // The old object goes back before the context is released, so the font is no longer selected
    // and its owner can delete it.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return drawn;
}

TEXTMETRICW MetricsOf(HFONT font) {
    return DrawnBy(font).metrics;
}

} // namespace

bool IsScalable(HFONT font) {
    return (MetricsOf(font).tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0;
}

FontHandle FontForDpi(LOGFONTW font, unsigned dpi) {
    font.lfHeight =
        font.lfHeight < 0 ? -ScaleToDpi(-font.lfHeight, dpi) : ScaleToDpi(font.lfHeight, dpi);
    FontHandle made(CreateFontIndirectW(&font));
    // At 96 dpi a bitmap font is shown at its designed size, so it is kept; a failed creation
    // returns null.
    if (dpi == 96 || made == nullptr || IsScalable(made.get()))
        return made;
    // Only outline fonts may answer, of the same family (sans serif, serif,
    // fixed) and pitch: first the face itself, where the system has it also
    // as outlines (the design face under the name of its scalable twin),
    // then any face of that family.
    const BYTE family = MetricsOf(made.get()).tmPitchAndFamily & 0xF0;
    // The high four bits are the family, taken from the font the system gave; the low four are the
    // pitch, taken from the request.
    font.lfPitchAndFamily = static_cast<BYTE>(family | (font.lfPitchAndFamily & 0x0F));
    font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    if (_wcsicmp(font.lfFaceName, kDesignFace) == 0)
        wcsncpy(font.lfFaceName, kScalableDesignFace, LF_FACESIZE - 1);
    // The second pass empties the name, leaving the system to choose by family and pitch. Each
    // candidate is tested because the precision is only a wish.
    for (const bool anyFace : {false, true}) {
        if (anyFace)
            font.lfFaceName[0] = L'\0';
        FontHandle scalable(CreateFontIndirectW(&font));
        if (scalable != nullptr && IsScalable(scalable.get()))
            return scalable;
    }
    // No outline font was found: a stretched bitmap font is better than none.
    return made;
}

LOGFONTW DrawnFont(const LOGFONTW& font, unsigned dpi) {
    LOGFONTW drawn = font;
    const FontHandle made = FontForDpi(font, dpi);
    if (made == nullptr)
        return drawn;
    const Drawn seen = DrawnBy(made.get());
    wcsncpy(drawn.lfFaceName, seen.face, LF_FACESIZE - 1);
    drawn.lfFaceName[LF_FACESIZE - 1] = L'\0';
    // Character height is cell height less internal leading: 16 less 3 gives -13. This is in
    // pixels at `dpi`, no longer at 96, so FontForDpi would scale it a second time.
    drawn.lfHeight = -(seen.metrics.tmHeight - seen.metrics.tmInternalLeading);
    drawn.lfOutPrecision = OUT_DEFAULT_PRECIS;
    return drawn;
}

FontHandle MakeFont(const wchar_t* face, int pixels, unsigned dpi) {
    LOGFONTW font{};
    font.lfHeight = -pixels;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return FontForDpi(font, dpi);
}

unsigned WindowDpi(HWND window) {
    // Looked up once, at the first call, and kept for the life of the process.
    static const auto forWindow = UserFunction<GetDpiForWindowFunction>("GetDpiForWindow");
    if (forWindow != nullptr && window != nullptr) {
        if (const UINT dpi = forWindow(window); dpi != 0)
            return dpi;
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // Reached for a null window, a system without the function or a result of 0; 96 is the last
    // resort, so the result is never 0.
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
    // The text must not be null and is measured as one line, since this function does not break at
    // line ends.
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size;
}

} // namespace velmora::win32
