/*
 * Drives one edit control of the window, turning calls for text, selection and font into window
 * messages, while colours go through the window itself. The text and its modified flag live in the
 * control; the object keeps the font, once as asked for at 96 dots per inch and once as the font
 * object the control draws with. The control must exist before construction, which already sends
 * it messages. Its handle is not kept as a member, since a change of scroll bars destroys the
 * control and creates another.
 */
#include "EditField.h"

#include "Gdi.h"
#include "Layout.h"
#include "MainWindow.h"
#include "WideText.h"

#include "Unicode.h"

#include <cwchar>

namespace velmora::win32 {

namespace {

// A multi-line edit control wraps its lines only while both styles are absent, so they are set and
// cleared together.
constexpr DWORD kWrapStyles = WS_HSCROLL | ES_AUTOHSCROLL;

// Points to pixels at 96 dots per inch, as a negative character height.
LONG HeightForPoints(std::int32_t points) {
    // MulDiv rounds to the nearest: 8 points are 10.67 pixels and give -11. Size 0 stays 0, the
    // system's default height.
    return points == 0 ? 0 : -MulDiv(points, 96, 72);
}

} // namespace

COLORREF ResolveColor(settings::ColorValue value) {
    if (settings::IsSystemColor(value))
        return GetSysColor(settings::ColorByte(value, 0));
    return RGB(settings::ColorByte(value, 0), settings::ColorByte(value, 1),
               settings::ColorByte(value, 2));
}

EditField::EditField(MainWindow& window, int id) : window_(window), id_(id) {
    font_.lfHeight = -kFieldFont;
    font_.lfWeight = FW_NORMAL;
    font_.lfCharSet = DEFAULT_CHARSET;
    // font_ starts zeroed, so the unit after the at most 31 copied ones remains the terminator.
    wcsncpy(font_.lfFaceName, kDesignFace, LF_FACESIZE - 1);
    // The edit control's own limit is 32,767 characters until told otherwise.
    SendMessageW(Control(), EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
    ApplyFont();
}

HWND EditField::Control() const {
    return window_.PartWindow(id_);
}

void EditField::SetVisible(bool visible) {
    window_.ShowPart(id_, visible);
}

std::u16string EditField::Text() const {
    const HWND control = Control();
    // The extra unit is for the terminating zero. GetWindowTextLengthW may report more than there
    // is, so the resize cuts to what was really copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return Utf16(text);
}

void EditField::SetText(std::u16string text) {
    // The edit control breaks lines only at CR LF.
    const std::wstring wide = Wide(textfile::NormalizeLineBreaks(std::move(text)));
    SetWindowTextW(Control(), wide.c_str());
    // Text set by the program counts as unmodified; a caller that wants the flag must set it
    // afterwards, as Recreate does.
    SendMessageW(Control(), EM_SETMODIFY, FALSE, 0);
}

bool EditField::Modified() const {
    return SendMessageW(Control(), EM_GETMODIFY, 0, 0) != 0;
}

void EditField::SetModified(bool modified) {
    SendMessageW(Control(), EM_SETMODIFY, modified ? TRUE : FALSE, 0);
}

bool EditField::TakeFocus() {
    const HWND control = Control();
    if (!IsWindowVisible(control) || !IsWindowEnabled(control))
        return false;
    SetFocus(control);
    // SetFocus can fail, or a focus handler can pass the focus on, so the outcome is asked for.
    return GetFocus() == control;
}

void EditField::SelectAll() {
    SendMessageW(Control(), EM_SETSEL, 0, -1);
}

void EditField::MoveCaretToEnd() {
    const LPARAM end = GetWindowTextLengthW(Control());
    // Equal start and end make an empty selection, which is the caret; EM_SETSEL does not scroll
    // to it by itself.
    SendMessageW(Control(), EM_SETSEL, static_cast<WPARAM>(end), end);
    SendMessageW(Control(), EM_SCROLLCARET, 0, 0);
}

void EditField::SetReadOnly(bool readOnly) {
    SendMessageW(Control(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

std::any EditField::Font() const {
    return font_;
}

void EditField::ChangeFont(const core::FontChange& change) {
    // The cast gives null when the base is empty or of another type, and the present font is kept.
    // The base goes first because it replaces everything, including the parts set below.
    if (const auto* base = std::any_cast<LOGFONTW>(&change.base))
        font_ = *base;
    if (change.style) {
        font_.lfWeight = change.style->bold ? FW_BOLD : FW_NORMAL;
        font_.lfItalic = change.style->italic ? TRUE : FALSE;
        font_.lfUnderline = change.style->underline ? TRUE : FALSE;
        font_.lfStrikeOut = change.style->strikeOut ? TRUE : FALSE;
    }
    if (change.pointSize)
        font_.lfHeight = HeightForPoints(*change.pointSize);
    if (!change.face.empty()) {
        const std::wstring face = WideFromUtf8(change.face);
        wcsncpy(font_.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        font_.lfFaceName[LF_FACESIZE - 1] = L'\0';
    }
    ApplyFont();
}

void EditField::ApplyFont() {
    LOGFONTW scaled = font_;
    // Scaled each time from the 96 dpi height, so rounding does not add up over changes of
    // resolution. The sign, which tells character height from cell height, is kept outside the
    // scaling.
    scaled.lfHeight = font_.lfHeight < 0 ? -ScaleToDpi(-font_.lfHeight, window_.Dpi())
                                         : ScaleToDpi(font_.lfHeight, window_.Dpi());
    const HFONT font = CreateFontIndirectW(&scaled);
    SendMessageW(Control(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // The control does not own its font: the old one may go only after WM_SETFONT has put the new
    // one in its place.
    if (shownFont_ != nullptr)
        DeleteObject(shownFont_);
    shownFont_ = font;
}

void EditField::SetTextColor(settings::ColorValue color) {
    window_.SetFieldTextColor(id_, ResolveColor(color));
}

void EditField::SetBackgroundColor(settings::ColorValue color) {
    window_.SetFieldBackground(id_, ResolveColor(color));
}

void EditField::SetScrollBars(settings::ScrollBars bars) {
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(Control(), GWL_STYLE));
    const DWORD wanted =
        bars == settings::ScrollBars::Both ? style | kWrapStyles : style & ~kWrapStyles;
    if (wanted != style)
        Recreate(wanted);
}

// An edit control decides at creation whether it wraps its lines: a change
// makes it anew, with everything the user sees carried over.
void EditField::Recreate(DWORD style) {
    const HWND old = Control();
    const std::u16string text = Text();
    const bool modified = Modified();
    DWORD start = 0;
    DWORD end = 0;
    // All state is read before DestroyWindow, after which the old handle answers nothing.
    // Read-only needs no step of its own, being a bit of the style passed in.
    SendMessageW(old, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool focused = GetFocus() == old;
    RECT box{};
    GetWindowRect(old, &box);
    // Two points are mapped, the corners of the rectangle, from the screen to the parent's client
    // area, where CreateWindowExW expects a child's position.
    MapWindowPoints(nullptr, window_.Handle(), reinterpret_cast<POINT*>(&box), 2);
    const HWND before = GetWindow(old, GW_HWNDPREV);
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(old, GWL_EXSTYLE));
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(old, GWLP_HINSTANCE));
    DestroyWindow(old);

    const HWND control = CreateWindowExW(
        exStyle, L"EDIT", L"", style, box.left, box.top, box.right - box.left, box.bottom - box.top,
        window_.Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), instance, nullptr);
    // The same place in the Tab order.
    SetWindowPos(control, before == nullptr ? HWND_TOP : before, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(control, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(shownFont_), FALSE);
    // The order matters: SetText clears the modified flag and the selection, so both are put back
    // after it.
    SetText(text);
    SetModified(modified);
    SendMessageW(control, EM_SETSEL, start, static_cast<LPARAM>(end));
    if (focused)
        SetFocus(control);
}

} // namespace velmora::win32
