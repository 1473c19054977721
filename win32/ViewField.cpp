/*
 * Runs a text field as a window class of its own. Messages reach the object through the pointer
 * kept in the window's user data, and Handle turns them into calls on view_, which holds the text,
 * selection and scroll position. Calls that may change what is shown end in Refresh, which brings
 * the scroll bars, the picture and the caret into line with the view. Edits come back through the
 * view's two callbacks, which keep the modified flag and the line break index current. Painting
 * and caret placement read the view's state and do not change the text.
 */
#include "ViewField.h"

#include "FieldLook.h"

#include <imm.h>

#include <algorithm>
#include <cmath>

namespace velmora::win32 {

namespace {

using textview::Erase;
using textview::Move;

constexpr int kWheelRows = 3;

bool KeyDown(int key) {
    // The high bit marks a key held down, which makes the SHORT negative. GetKeyState answers for
    // the moment of the message being handled, not for the keyboard right now.
    return GetKeyState(key) < 0;
}

// A field with no font yet measures with the designed one.
GdiMeasurer* DesignMeasurer() {
    // The font is declared before the measurer that uses its handle, so at exit it is destroyed
    // after it. Both are made on the first call and shared by all fields.
    static FontHandle font = FontForDpi(DesignFieldFont(), 96);
    static GdiMeasurer measurer(font.get());
    return &measurer;
}

} // namespace

bool ViewField::Register(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Without this style the second press of a double click would arrive as another
    // WM_LBUTTONDOWN.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &ViewField::Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32513)); // IDC_IBEAM
    windowClass.lpszClassName = kClassName;
    // A class that is already registered counts as success, so calling this again does no harm.
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// view_ needs a measurer from its first moment, before the field has a font of its own, so it
// starts with the shared one and MakeFont replaces it at the end. Resize comes after that, when
// row heights are the real ones.
ViewField::ViewField(HWND window, unsigned dpi, Identity identity)
    : window_(window), dpi_(dpi), identity_(std::move(identity)), font_(DesignFieldFont()),
      view_(*DesignMeasurer()), clipboard_(window), textColor_(GetSysColor(COLOR_WINDOWTEXT)),
      background_(GetSysColor(COLOR_WINDOW)) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    view_.edited = [this] {
        modified_ = true;
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window_, OBJID_CLIENT, CHILDID_SELF);
    };
    // The index is updated from the changed piece alone, so that an edit in a huge text does not
    // mean scanning it again.
    view_.changed = [this](size_t at, std::u16string_view removed, std::u16string_view inserted) {
        breaks_.Update(at, removed, inserted);
    };
    MakeFont();
    Resize();
}

ViewField::~ViewField() {
    if (accessible_ != nullptr) {
        // Detached before the field gives up its own reference, because a screen reader may hold
        // others and keep the object alive longer than the field.
        accessible_->Detach();
        accessible_->Release();
    }
    if (GetFocus() == window_)
        caret_.Destroy();
    // The window may outlive the field or be gone already. Where it still exists, the cleared
    // pointer makes Procedure fall back to the default handling instead of calling a destroyed
    // object.
    if (IsWindow(window_))
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

// A hidden field is no Tab stop; the window gives the focus it held to a
// part that is shown (see MainWindow).
void ViewField::SetVisible(bool visible) {
    const auto style = GetWindowLongPtrW(window_, GWL_STYLE);
    SetWindowLongPtrW(window_, GWL_STYLE, visible ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    // Asked before the window is hidden, so that the answer does not depend on what hiding does to
    // the focus.
    const bool focused = GetFocus() == window_;
    ShowWindow(window_, visible ? SW_SHOW : SW_HIDE);
    if (!visible && focused)
        SetFocus(GetParent(window_));
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window_, OBJID_CLIENT, CHILDID_SELF);
}

std::u16string ViewField::Text() const {
    return view_.Text();
}

void ViewField::SetText(std::u16string text) {
    view_.SetText(std::move(text));
    // The whole text is new, so the index is rebuilt from the buffer. The flag is cleared after
    // the view has taken the text, which leaves a text set by the program unmodified.
    breaks_.Reset(view_.Buffer());
    modified_ = false;
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window_, OBJID_CLIENT, CHILDID_SELF);
    Refresh();
}

// In a window not shown yet the field is where the window puts the focus
// when it is (see MainWindow).
bool ViewField::TakeFocus() {
    if (Closed() || !IsWindowEnabled(window_))
        return false;
    const HWND top = GetAncestor(window_, GA_ROOT);
    if (!IsWindowVisible(top)) {
        // TRUE says that wParam is the handle of the control to focus, not a direction to move in.
        SendMessageW(top, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(window_), TRUE);
        return true;
    }
    SetFocus(window_);
    // The focus can be refused or passed on while SetFocus runs, so the result is read back rather
    // than assumed.
    return GetFocus() == window_;
}

void ViewField::SelectAll() {
    view_.SelectAll();
    Refresh();
}

void ViewField::MoveCaretToEnd() {
    const size_t end = view_.Buffer().size();
    // Both ends at the same place make an empty selection, which is just the caret.
    view_.SetSelection(end, end);
    Refresh();
}

void ViewField::ChangeFont(const core::FontChange& change) {
    ApplyFontChange(font_, change);
    MakeFont();
}

// A colour changes no measurements, so a repaint is enough and the scroll bars are left alone.
void ViewField::SetTextColor(settings::ColorValue color) {
    textColor_ = ResolveColor(color);
    InvalidateRect(window_, nullptr, FALSE);
}

void ViewField::SetBackgroundColor(settings::ColorValue color) {
    background_ = ResolveColor(color);
    InvalidateRect(window_, nullptr, FALSE);
}

void ViewField::SetScrollBars(settings::ScrollBars bars) {
    // Wrapping is what removes the need for a horizontal bar. Refresh then shows or hides that bar
    // to match.
    view_.SetWrap(bars == settings::ScrollBars::VerticalOnly);
    Refresh();
}

void ViewField::SetDpi(unsigned dpi) {
    dpi_ = dpi;
    MakeFont();
}

void ViewField::MakeFont() {
    // font_ keeps the chosen font and only the copy made here is scaled, so moving between
    // monitors many times adds up no rounding errors.
    FontHandle font = FontForDpi(font_, dpi_);
    auto measurer = std::make_unique<GdiMeasurer>(font.get());
    // The order matters: the view gets the new measurer while the old one and its font still
    // exist, and only then are those replaced. The other way round the view could be left with a
    // measurer that is gone.
    view_.SetFont(*measurer);
    measurer_ = std::move(measurer);
    shownFont_ = std::move(font);
    // The height of a system caret is fixed when it is created, so it has to be made anew.
    if (GetFocus() == window_) { // a caret of the new line height
        caret_.Destroy();
        caret_.Create(window_, static_cast<int>(measurer_->LineHeight()));
    }
    Refresh();
}

void ViewField::Resize() {
    RECT client{};
    GetClientRect(window_, &client);
    view_.SetViewSize(client.right, client.bottom);
    Refresh();
}

void ViewField::Refresh() {
    // Lines that wrap have no horizontal scroll bar; the vertical one stays,
    // disabled while everything fits.
    const bool wraps = view_.Wraps();
    const auto style = GetWindowLongPtrW(window_, GWL_STYLE);
    // Showing or hiding the bar changes the client area, and the WM_SIZE this causes leads back
    // here through Resize. The nested call finds the style already right and goes no further, so
    // the test also ends the recursion.
    if (((style & WS_HSCROLL) != 0) == wraps)
        ShowScrollBar(window_, SB_HORZ, wraps ? FALSE : TRUE);

    SCROLLINFO rows{};
    rows.cbSize = sizeof rows;
    rows.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    // nMax is the last row, not the count: 100 rows give 99. With a page of 20 the thumb can then
    // go as far as row 80.
    rows.nMax = static_cast<int>(std::min<size_t>(view_.RowCount(), INT_MAX) - 1);
    rows.nPage = static_cast<UINT>(view_.VisibleRows());
    rows.nPos = static_cast<int>(view_.FirstRow());
    RECT client{};
    // Read after the bar was shown or hidden, as that changes the height.
    GetClientRect(window_, &client);
    SetBar(SB_VERT, rows, client.bottom, shownRows_);
    if (!wraps) {
        SCROLLINFO columns{};
        columns.cbSize = sizeof columns;
        columns.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
        // Limited while still a double, because converting a value too large for an int is
        // undefined.
        columns.nMax = static_cast<int>(std::min(view_.ContentWidth(), double{INT_MAX}));
        columns.nPage = static_cast<UINT>(client.right);
        columns.nPos = static_cast<int>(view_.ScrollX());
        SetBar(SB_HORZ, columns, client.right, shownColumns_);
    }
    InvalidateRect(window_, nullptr, FALSE);
    PlaceCaret();
}

// Drawing a scroll bar costs wine about 5 ms, as much as the rest of a
// typed letter. Typing into a line of millions of figures moves the thumb by
// far less than a pixel, so the bar is drawn again only when it would look
// different; its state is always set, and anything that draws it shows that.
void ViewField::SetBar(int bar, const SCROLLINFO& info, long length, BarLook& shown) {
    const double range = static_cast<double>(info.nMax) - info.nMin + 1;
    BarLook look{false, 0, 0};
    // With nMax 99, a page of 20, position 10 and a bar of 300 pixels, the thumb starts at 30 and
    // is 60 long. With a million rows, going from position 500 to 501 rounds to the same pixel, so
    // nothing is redrawn. A range that fits the page leaves the disabled look.
    if (range > info.nPage) {
        look = {true, std::lround(info.nPos * static_cast<double>(length) / range),
                std::lround(info.nPage * static_cast<double>(length) / range)};
    }
    SetScrollInfo(window_, bar, &info, look != shown);
    shown = look;
}

void ViewField::PlaceCaret() {
    // Windows has one caret per message queue, so a field without the focus must not move it.
    if (GetFocus() != window_)
        return;
    RECT client{};
    GetClientRect(window_, &client);
    const auto point = view_.CaretPoint();
    const int x = static_cast<int>(std::lround(point.x));
    const int y = static_cast<int>(std::lround(point.y));
    // A caret cut off at the top still counts as shown: with a line height of 16, y = -10 leaves 6
    // pixels visible, while y = -16 leaves none.
    const bool shown = x >= 0 && x <= client.right &&
                       y + static_cast<int>(view_.LineHeight()) > 0 && y < client.bottom;
    caret_.Place(x, y, shown);
}

void ViewField::OnFocus(bool focused) {
    if (focused) {
        caret_.Create(window_, static_cast<int>(measurer_->LineHeight()));
        PlaceCaret();
    } else {
        caret_.Destroy();
    }
    // The selection is drawn in the focused colours only.
    InvalidateRect(window_, nullptr, FALSE);
}

LRESULT CALLBACK ViewField::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ViewField*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages that come while the window is being created, before the constructor has stored its
    // pointer, end up here.
    if (self == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT ViewField::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result = 0; HandleForeign(message, wParam, lParam, result))
        return result;
    // The cast to short keeps the sign: during a drag the mouse can be left of or above the field,
    // and 0xFFF6 must read as -10, not 65526.
    const auto x = [lParam] { return static_cast<double>(static_cast<short>(LOWORD(lParam))); };
    const auto y = [lParam] { return static_cast<double>(static_cast<short>(HIWORD(lParam))); };
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // Paint covers every pixel
    case WM_SIZE:
        Resize();
        return 0;
    case WM_SETFOCUS:
        // Handed the focus while hidden (by a program that sets it
        // directly): the window passes it on to a part that is shown.
        if (Closed()) {
            SetFocus(GetParent(window_));
            return 0;
        }
        OnFocus(true);
        return 0;
    case WM_KILLFOCUS:
        OnFocus(false);
        return 0;
    case WM_CONTEXTMENU:
        OnContextMenu(lParam);
        return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // Shift+F10 opens the field's menu, not the menu bar.
        if (wParam == VK_F10 && KeyDown(VK_SHIFT)) {
            // The release is swallowed as well, because the default procedure opens the menu bar
            // when F10 comes up.
            if (message == WM_SYSKEYDOWN)
                OnContextMenu(-1);
            return 0;
        }
        break;
    case WM_KEYUP:
        // The default procedure would make a WM_CONTEXTMENU of the release and so open the menu a
        // second time.
        if (wParam == VK_APPS)
            return 0; // opened on the key going down
        break;
    case WM_GETDLGCODE: {
        // Arrows, characters and Enter for the field; Tab and Esc for the
        // window's keyboard navigation.
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        // lParam is null when the question is a general one and not about a key. Enter is claimed
        // only for its own key press, or the dialog navigation would take it for the default
        // button.
        const bool enter = key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN;
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (enter ? DLGC_WANTMESSAGE : 0);
    }
    case WM_KEYDOWN:
        if (Closed())
            return 0;
        if (OnKey(wParam))
            return 0;
        break;
    case WM_CHAR:
        if (!Closed())
            OnChar(static_cast<wchar_t>(wParam));
        return 0;
    case WM_IME_COMPOSITION:
        if (!Closed())
            OnComposition(lParam);
        // Not passed to the default procedure, which would send the finished text again as
        // characters and so type it twice.
        return 0;
    case WM_IME_ENDCOMPOSITION:
        view_.SetPreedit({});
        Refresh();
        break;
    case WM_LBUTTONDOWN:
        SetFocus(window_);
        // The capture keeps the mouse messages coming while a drag leaves the field. WM_MOUSEMOVE
        // also uses it to tell a drag from a mouse merely passing over.
        SetCapture(window_);
        view_.Press(x(), y(), (wParam & MK_SHIFT) != 0);
        Refresh();
        return 0;
    case WM_LBUTTONDBLCLK:
        view_.DoubleClick(x(), y());
        Refresh();
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == window_) {
            view_.Drag(x(), y());
            Refresh();
        }
        return 0;
    case WM_LBUTTONUP:
        view_.Release();
        ReleaseCapture();
        return 0;
    case WM_MOUSEWHEEL: {
        // One notch forward is 120 and gives -3 rows, that is, upwards. Multiplying before
        // dividing lets a fine wheel's step of 40 still move one row.
        const long rows = -static_cast<short>(HIWORD(wParam)) * kWheelRows / WHEEL_DELTA;
        const long first = static_cast<long>(view_.FirstRow()) + rows;
        // Held at zero before the cast, since a negative row would become an enormous size_t.
        view_.ScrollToRow(static_cast<size_t>(std::max(0L, first)));
        Refresh();
        return 0;
    }
    case WM_VSCROLL:
        OnScroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        OnScroll(SB_HORZ, LOWORD(wParam));
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// True means the key is used up, even if it changed nothing; false leaves it to the default
// procedure. Backspace and Enter are not handled here but arrive in OnChar as characters.
bool ViewField::OnKey(WPARAM key) {
    const bool shift = KeyDown(VK_SHIFT);
    const bool control = KeyDown(VK_CONTROL);
    // Shift is passed along with the move to extend the selection. Keys that give the same move
    // twice, such as Up and Page Down, ignore Ctrl.
    const auto move = [&](Move plain, Move withControl) {
        view_.MoveCaret(control ? withControl : plain, shift);
    };
    switch (key) {
    case VK_LEFT:
        move(Move::PreviousChar, Move::PreviousWord);
        break;
    case VK_RIGHT:
        move(Move::NextChar, Move::NextWord);
        break;
    case VK_UP:
        move(Move::PreviousLine, Move::PreviousLine);
        break;
    case VK_DOWN:
        move(Move::NextLine, Move::NextLine);
        break;
    case VK_PRIOR:
        move(Move::PreviousPage, Move::PreviousPage);
        break;
    case VK_NEXT:
        move(Move::NextPage, Move::NextPage);
        break;
    case VK_HOME:
        move(Move::LineStart, Move::DocumentStart);
        break;
    case VK_END:
        move(Move::LineEnd, Move::DocumentEnd);
        break;
    case VK_DELETE:
        if (shift)
            Do(EditCommand::Cut);
        else
            view_.EraseTo(control ? Erase::NextWord : Erase::NextChar);
        break;
    case VK_INSERT:
        if (control)
            Do(EditCommand::Copy);
        else if (shift)
            Do(EditCommand::Paste);
        break;
    case VK_APPS:
        OnContextMenu(-1);
        return true;
    default:
        // Only Ctrl without Shift makes a letter a shortcut. The control character that follows
        // it, such as 1 for Ctrl+A, is dropped by OnChar.
        if (!control || shift)
            return false;
        switch (key) {
        case 'A':
            view_.SelectAll();
            break;
        case 'C':
            Do(EditCommand::Copy);
            break;
        case 'X':
            Do(EditCommand::Cut);
            break;
        case 'V':
            Do(EditCommand::Paste);
            break;
        case 'Z':
            view_.Undo();
            break;
        case 'Y':
            view_.Redo();
            break;
        default:
            return false;
        }
    }
    Refresh();
    return true;
}

void ViewField::OnChar(wchar_t unit) {
    // A character outside the Basic Multilingual Plane comes in two.
    if (unit >= 0xD800 && unit < 0xDC00) {
        // Kept until its other half arrives, so that both enter the text in one call: U+1F600
        // comes as 0xD83D, then 0xDE00. A second half with no first one waiting is dropped.
        highSurrogate_ = unit;
        return;
    }
    if (unit >= 0xDC00 && unit < 0xE000) {
        if (highSurrogate_ != 0)
            view_.Type({static_cast<char16_t>(highSurrogate_), static_cast<char16_t>(unit)});
        highSurrogate_ = 0;
    } else if (unit == L'\r') {
        view_.InsertLineBreak();
    } else if (unit == L'\b') {
        view_.EraseTo(Erase::PreviousChar);
    } else if (unit == 0x7F) { // Ctrl+Backspace
        // Tested ahead of the printable range, which would otherwise take 0x7F as a character to
        // type.
        view_.EraseTo(Erase::PreviousWord);
    } else if (unit >= 0x20) {
        view_.Type(std::u16string(1, static_cast<char16_t>(unit)));
    } else {
        return; // the other control characters (Ctrl+letter) type nothing
    }
    Refresh();
}

void ViewField::OnComposition(LPARAM parts) {
    const HIMC context = ImmGetContext(window_);
    if (context == nullptr)
        return;
    const auto read = [context](DWORD part) {
        // The first call only asks for the size, which is in bytes: three UTF-16 units report 6.
        // Errors come back negative and give an empty text.
        const LONG bytes = ImmGetCompositionStringW(context, part, nullptr, 0);
        std::u16string text(bytes > 0 ? static_cast<size_t>(bytes) / sizeof(char16_t) : 0, u'\0');
        if (!text.empty())
            ImmGetCompositionStringW(context, part, text.data(), static_cast<DWORD>(bytes));
        return text;
    };
    // One message can carry both a finished text and the start of the next composition, so the
    // result is committed first. The preedit is cleared before that, as the result takes its
    // place.
    if ((parts & GCS_RESULTSTR) != 0) {
        view_.SetPreedit({});
        view_.CommitInput(read(GCS_RESULTSTR), 0, 0);
    }
    if ((parts & GCS_COMPSTR) != 0)
        view_.SetPreedit(read(GCS_COMPSTR));
    // The input method's window follows the caret.
    const auto caret = view_.CaretPoint();
    COMPOSITIONFORM place{};
    place.dwStyle = CFS_POINT;
    place.ptCurrentPos = {static_cast<LONG>(caret.x), static_cast<LONG>(caret.y)};
    ImmSetCompositionWindow(context, &place);
    ImmReleaseContext(window_, context);
    Refresh();
}

void ViewField::OnScroll(int bar, int request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window_, bar, &info);
    // A line step is one row down the text, or the width of four letters x across it.
    const int line = bar == SB_VERT ? 1 : static_cast<int>(measurer_->Advance(U'x')) * 4;
    const int page = static_cast<int>(info.nPage);
    int position = info.nPos;
    switch (request) {
    case SB_LINEUP:
        position -= line;
        break;
    case SB_LINEDOWN:
        position += line;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos; // all 32 bits, unlike the message's 16
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    // Line up at row 0 gives -1, which must not reach the cast to size_t.
    position = std::max(0, position);
    if (bar == SB_VERT)
        view_.ScrollToRow(static_cast<size_t>(position));
    else
        view_.ScrollToX(position);
    Refresh();
}

void ViewField::Paint() {
    PAINTSTRUCT paint{};
    const HDC target = BeginPaint(window_, &paint);
    RECT client{};
    GetClientRect(window_, &client);
    // Drawn off the screen first, so that a repaint does not flicker.
    const HDC dc = CreateCompatibleDC(target);
    // Made to match the target and not dc, because a new memory DC holds a monochrome bitmap and
    // one made from it would have no colours. The size is at least 1 by 1 even when the field has
    // no area.
    const HBITMAP bitmap =
        CreateCompatibleBitmap(target, std::max(1L, client.right), std::max(1L, client.bottom));
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const HGDIOBJ oldFont = SelectObject(dc, shownFont_.get());
    SetBkColor(dc, background_);
    // With no text, this call just fills the rectangle with the background colour. It is what lets
    // WM_ERASEBKGND do nothing.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
    GdiPainter painter(
        dc, *measurer_,
        {textColor_, GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT)});
    view_.Paint(painter, GetFocus() == window_);
    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    // The old objects go back in first: a bitmap still selected into a DC cannot be deleted. The
    // font is not deleted here, as shownFont_ owns it.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EndPaint(window_, &paint);
}

} // namespace velmora::win32
