/*
 * Builds the main window from the designed parts, keeps them placed as size and resolution change,
 * and turns user input into callbacks. Creating the window runs the whole setup inside WM_CREATE;
 * after that, work arrives through Handle, which either finishes a message or leaves it to the
 * system's default. Menu items, shortcuts and clicked labels all end in the same command callback.
 * The resolution in dpi_ and the fonts made from it are shared by measuring and layout, so they
 * have to be renewed before parts are placed again.
 */
#include "MainWindow.h"

#include "CommandAccessible.h"
#include "WindowProcedure.h"

#include "ViewField.h"
#include "WideText.h"

#include <commctrl.h>
#include <shellapi.h>

#include <vector>

namespace velmora::win32 {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// The Tab key moves between the parts that take the focus.
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

// A menu item's text: its caption, and its shortcut after a tab.
std::wstring MenuText(const core::CommandRow& row) {
    // The tab sets the shortcut apart in the menu but only displays it; the key itself works
    // through the accelerator table.
    std::wstring text = WideFromUtf8(row.menuCaption);
    if (row.shortcut.Exists())
        text += L"\t" + WideFromUtf8(core::ShortcutText(row.shortcut));
    return text;
}

// A function key counts from 1, so 3 gives VK_F1 + 2, which is F3, and it is entered without
// modifiers. A letter always goes with Ctrl, and with Shift if the row asks for it.
ACCEL ShortcutEntry(const core::CommandRow& row) {
    const core::Shortcut& key = row.shortcut;
    ACCEL entry{};
    entry.fVirt = FVIRTKEY;
    if (key.functionKey != 0) {
        entry.key = static_cast<WORD>(VK_F1 + key.functionKey - 1);
    } else {
        // The virtual key of a letter is its capital's code.
        entry.key = static_cast<WORD>(key.letter);
        entry.fVirt = static_cast<BYTE>(entry.fVirt | FCONTROL | (key.shift ? FSHIFT : 0));
    }
    entry.cmd = static_cast<WORD>(CommandId(row.command));
    return entry;
}

// WS_TABSTOP does more than serve the Tab key: PassFocusOn takes it as the mark of a part that may
// have the focus. SS_NOTIFY makes a command label report clicks, which a static control otherwise
// keeps to itself, and SS_NOPREFIX shows an ampersand as it is written.
DWORD PartStyle(const Part& part) {
    DWORD style = WS_CHILD | (part.visibleAtStart ? WS_VISIBLE : 0U);
    switch (part.kind) {
    case PartKind::Field:
        return style | WS_TABSTOP | WS_VSCROLL;
    case PartKind::CheckBox:
        return style | WS_TABSTOP | BS_AUTOCHECKBOX;
    case PartKind::Caption:
        return style | SS_CENTER | SS_NOPREFIX;
    case PartKind::Command:
        return style | SS_LEFT | SS_NOPREFIX | SS_NOTIFY;
    }
    return style;
}

const wchar_t* PartClass(PartKind kind) {
    switch (kind) {
    case PartKind::Field:
        return ViewField::kClassName;
    case PartKind::CheckBox:
        return L"BUTTON";
    case PartKind::Caption:
    case PartKind::Command:
        return L"STATIC";
    }
    return L"STATIC";
}

Size ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right - client.left, client.bottom - client.top};
}

} // namespace

MainWindow::MainWindow() : aqua_(CreateSolidBrush(kAqua)) {}

// The window goes first, while the member fonts and brush that it and its parts draw with still
// exist; members are destroyed only after this body.
MainWindow::~MainWindow() {
    if (window_ != nullptr)
        DestroyWindow(window_);
    if (shortcuts_ != nullptr)
        DestroyAcceleratorTable(shortcuts_);
}

bool MainWindow::Create(HINSTANCE instance) {
    if (!RegisterOwnedClass<MainWindow>(instance, kClassName, aqua_.get(), IDC_ARROW))
        return false;
    // The fields are created during WM_CREATE, inside the CreateWindowExW call below, so their
    // class has to be registered before it.
    if (!ViewField::Register(instance))
        return false;

    // The window is made at its designed size for the primary monitor's
    // resolution, centred on its work area; WM_DPICHANGED follows it to
    // other monitors.
    const unsigned dpi = WindowDpi(nullptr);
    // The designed size is that of the client area: at 144 dots per inch 644 by 412 becomes 966 by
    // 618. The frame and the menu bar are then added around it.
    RECT outer{0, 0, ScaleToDpi(kClientSize.width, dpi), ScaleToDpi(kClientSize.height, dpi)};
    AdjustWindowRectForDpi(outer, kStyle, true, kExStyle, dpi);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const int x = work.left + (work.right - work.left - width) / 2;
    const int y = work.top + (work.bottom - work.top - height) / 2;
    // `this` travels as the creation parameter so that messages find their object. WM_CREATE is
    // handled before the call returns, so everything Handle needs for it must be ready by now.
    return CreateWindowExW(kExStyle, kClassName, kCaption, kStyle, x, y, width, height, nullptr,
                           nullptr, instance, this) != nullptr;
}

void MainWindow::Show(int showCommand) {
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
}

void MainWindow::ShowPart(int id, bool visible) {
    ShowWindow(PartWindow(id), visible ? SW_SHOW : SW_HIDE);
}

bool MainWindow::FocusPart(int id) const {
    const HWND part = PartWindow(id);
    // Looks at the part's own style bit, because IsWindowVisible would also be false while the
    // main window is still hidden. True therefore means that the request was taken; the focus
    // itself may come only when the window is shown.
    if (part == nullptr || (GetWindowLongPtrW(part, GWL_STYLE) & WS_VISIBLE) == 0 ||
        !IsWindowEnabled(part))
        return false;
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(part), TRUE);
    return true;
}

// The window itself takes no keys: the focus it gets (when it is activated,
// or when the part that had the focus was hidden) goes on to the part that
// had it last, else to the first shown of the text field, the code field
// and the "Lines" box.
void MainWindow::PassFocusOn() {
    // The remembered handle is tested afresh each time, since its part may have been hidden or
    // disabled since then. The style test also keeps out captions and command labels, which have
    // no WS_TABSTOP.
    const auto takes = [this](HWND part) {
        return part != nullptr && IsChild(window_, part) &&
               (GetWindowLongPtrW(part, GWL_STYLE) & (WS_VISIBLE | WS_TABSTOP)) ==
                   (WS_VISIBLE | WS_TABSTOP) &&
               IsWindowEnabled(part);
    };
    if (takes(focus_)) {
        SetFocus(focus_);
        return;
    }
    for (const int id : {kIdTextField, kIdCodeField, kIdLines}) {
        if (takes(PartWindow(id))) {
            SetFocus(PartWindow(id));
            return;
        }
    }
}

bool MainWindow::LinesChecked() const {
    return IsDlgButtonChecked(window_, kIdLines) == BST_CHECKED;
}

// True means that the key has already been sent to the window as a WM_COMMAND, so the caller must
// not translate or dispatch the message again.
bool MainWindow::TakeShortcut(MSG& message) const {
    return shortcuts_ != nullptr && TranslateAcceleratorW(window_, shortcuts_, &message) != 0;
}

void MainWindow::SetChecked(core::Command command, bool checked) {
    CheckMenuItem(GetMenu(window_), static_cast<UINT>(CommandId(command)),
                  static_cast<UINT>(MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED)));
    // The strong cipher also shows outside the menu, so its caption follows the check mark here
    // and the two cannot drift apart.
    if (command == core::Command::Strong)
        ShowPart(kIdStrong, checked);
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // The order matters: fonts need the resolution, hints and fonts need the parts' windows,
        // and the layout measures captions in the finished fonts, within a client area already
        // reduced by the menu bar.
        dpi_ = WindowDpi(window_);
        MakeFonts();
        CreateMenuBar();
        CreateShortcuts();
        CreateParts();
        CreateHints();
        ApplyFonts();
        LayOut();
        DragAcceptFiles(window_, TRUE);
        return 0;
    case WM_SIZE:
        LayOut();
        return 0;
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        // These limits are for the whole window with its frame, unlike kClientSize.
        limits->ptMinTrackSize.x = ScaleToDpi(kMinimumWindowSize.width, dpi_);
        limits->ptMinTrackSize.y = ScaleToDpi(kMinimumWindowSize.height, dpi_);
        return 0;
    }
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return OnControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR:
        if (OnSetCursor(reinterpret_cast<HWND>(wParam)))
            return TRUE;
        break;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (!onCommand_)
            return 0;
        // A menu item (0) or a shortcut (1) comes without a window.
        if (lParam == 0 && (HIWORD(wParam) == 0 || HIWORD(wParam) == 1)) {
            if (const std::optional<core::Command> command = CommandOfId(id))
                onCommand_(*command);
            return 0;
        }
        const Part* part = FindPart(id);
        // The kind has to be tested as well as the code: a click on the check box also arrives as
        // 0, and a part without a command of its own carries the default, Close.
        if (part != nullptr && part->kind == PartKind::Command && HIWORD(wParam) == STN_CLICKED)
            onCommand_(part->command);
        return 0;
    }
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_ACTIVATE:
        // Remembers the focused part while the window is left. On return the default handling
        // gives the focus to the window itself, and WM_SETFOCUS passes it on to that part.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (const HWND focused = GetFocus(); focused != nullptr && IsChild(window_, focused))
                focus_ = focused;
        }
        break;
    case WM_SETFOCUS:
        PassFocusOn();
        return 0;
    case WM_NEXTDLGCTL:
        // A part named to have the focus: now, or once the window is shown.
        if (lParam != 0) {
            // Before the window is shown the handle is only stored; PassFocusOn uses it when the
            // first focus arrives. A request for merely the next or previous part, with lParam 0,
            // is ignored.
            focus_ = reinterpret_cast<HWND>(wParam);
            if (IsWindowVisible(window_))
                SetFocus(focus_);
        }
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_CLOSE:
        // Returning 0 keeps the window open. Otherwise the default handling destroys it, and
        // WM_DESTROY then ends the message loop.
        if (mayClose_ && !mayClose_())
            return 0;
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void MainWindow::CreateParts() {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    for (const Part& part : DesignedParts()) {
        const DWORD exStyle = part.kind == PartKind::Field ? WS_EX_CLIENTEDGE : 0U;
        // Parts start with no size, as LayOut places them later. For a child window the menu
        // argument is its identifier, the one that WM_COMMAND and GetDlgCtrlID give back.
        const HWND made = CreateWindowExW(
            exStyle, PartClass(part.kind), part.text, PartStyle(part), 0, 0, 0, 0, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(part.id)), instance, nullptr);
        // A screen reader would take a label for text to read, not for a
        // command to run.
        if (made != nullptr && part.kind == PartKind::Command)
            MakeAccessibleButton(made, part.command);
    }
}

void MainWindow::CreateMenuBar() {
    const HMENU bar = CreateMenu();
    for (const core::MenuRow& menu : core::MenuBar()) {
        const HMENU items = CreatePopupMenu();
        AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(items),
                    WideFromUtf8(menu.caption).c_str());
        for (const core::CommandRow& row : core::CommandTable()) {
            if (row.menu == menu.menu)
                AppendMenuW(items, MF_STRING, static_cast<UINT_PTR>(CommandId(row.command)),
                            MenuText(row).c_str());
        }
    }
    // From here on the bar belongs to the window and is destroyed with it, along with the popup
    // menus attached to it.
    SetMenu(window_, bar);
}

void MainWindow::CreateShortcuts() {
    std::vector<ACCEL> entries;
    for (const core::CommandRow& row : core::CommandTable()) {
        if (row.shortcut.Exists())
            entries.push_back(ShortcutEntry(row));
    }
    // Without entries no table is made; TakeShortcut then finds nullptr and lets each key through.
    shortcuts_ = CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
}

void MainWindow::CreateHints() {
    hints_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0,
                             0, 0, 0, window_, nullptr, nullptr, nullptr);
    for (const Part& part : DesignedParts()) {
        if (part.hint == nullptr)
            continue;
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // The tool is named by its window handle, and the tooltip watches that window's mouse
        // messages itself, so Handle needs no code for hints.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(PartWindow(part.id));
        tool.lpszText = const_cast<wchar_t*>(part.hint);
        SendMessageW(hints_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// Parts hold on to the font handle they were sent, so ApplyFonts has to follow whenever the fonts
// are made anew.
void MainWindow::MakeFonts() {
    windowFont_ = MakeFont(kDesignFace, kWindowFont, dpi_);
    fieldFont_ = MakeFont(kDesignFace, kFieldFont, dpi_);
    commandFont_ = MakeFont(kDesignFace, kCommandFont, dpi_);
}

void MainWindow::ApplyFonts() {
    for (const Part& part : DesignedParts()) {
        // Each field has a font of its own (see ViewField).
        if (part.kind == PartKind::Field)
            continue;
        const HFONT font = part.kind == PartKind::Command ? commandFont_.get() : fieldFont_.get();
        SendMessageW(PartWindow(part.id), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

// Scales the designed box, fits labels to their text and then applies the anchors. A caption
// designed at 264 with width 38 whose text measures 30 moves to 268, which keeps its centre at
// 283. Commands are anchored within the column and then shifted by its origin: at the designed
// size and 96 dots per inch, x 12 becomes 552 + 12 = 564.
Box MainWindow::PlaceOf(const velmora::win32::Part& part, Size client, const Box& column) const {
    Box designed = ScaleToDpi(part.designed, dpi_);
    if (part.kind == PartKind::Caption || part.kind == PartKind::Command) {
        // As wide as the text in the face the system gave: a caption stays
        // centred where it was designed, a command keeps its left edge.
        const HFONT font = part.kind == PartKind::Command ? commandFont_.get() : fieldFont_.get();
        const int width = TextExtent(window_, font, part.text).cx;
        if (part.kind == PartKind::Caption)
            designed.x += (designed.width - width) / 2;
        designed.width = width;
    }
    if (part.kind != PartKind::Command)
        return Anchored(designed, part.anchors, ScaleToDpi(kClientSize, dpi_), client);
    const Box inColumn = Anchored(
        designed, part.anchors, ScaleToDpi(Size{kCommandColumn.width, kCommandColumn.height}, dpi_),
        {column.width, column.height});
    return {column.x + inColumn.x, column.y + inColumn.y, inColumn.width, inColumn.height};
}

void MainWindow::LayOut() {
    const Size client = ClientSize(window_);
    // The column is placed first because the commands depend on it. Anchored at the right but not
    // the left, it moves without widening: a client 100 pixels wider puts it at 652 instead of
    // 552.
    const Box column = Anchored(ScaleToDpi(kCommandColumn, dpi_), kCommandColumnAnchors,
                                ScaleToDpi(kClientSize, dpi_), client);
    const auto parts = DesignedParts();
    // The moves are collected and carried out together. Each call may return a different handle,
    // which replaces the old one; nullptr means that the batch has failed, so nothing more is
    // added and it must not be ended.
    HDWP moves = BeginDeferWindowPos(static_cast<int>(parts.size()));
    for (const Part& part : parts) {
        const Box box = PlaceOf(part, client, column);
        // A moved part draws itself afresh rather than keep bits copied
        // from its old place: under wine those left pieces of the labels
        // on the panel when the window shrank.
        if (moves != nullptr)
            moves = DeferWindowPos(moves, PartWindow(part.id), nullptr, box.x, box.y, box.width,
                                   box.height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }
    if (moves != nullptr)
        EndDeferWindowPos(moves);
    // The panel's bevel runs along the client area's edges.
    InvalidateRect(window_, nullptr, TRUE);
}

// The new resolution and fonts are set before the window is resized, because SetWindowPos may send
// WM_SIZE at once, and that lays out with them. The explicit LayOut covers a suggested size equal
// to the present one, when no WM_SIZE comes.
void MainWindow::OnDpiChanged(unsigned dpi, const RECT& suggested) {
    dpi_ = dpi;
    MakeFonts();
    ApplyFonts();
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    LayOut();
    if (onDpi_)
        onDpi_();
}

void MainWindow::OnDropFiles(HDROP drop) {
    std::vector<std::wstring> names;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Asked for its length first: a name may be longer than MAX_PATH.
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring name(length, L'\0');
        // The length leaves out the terminator, so the buffer is given as one longer; the extra
        // zero falls on the string's own terminator.
        DragQueryFileW(drop, i, name.data(), length + 1);
        names.push_back(std::move(name));
    }
    // The names are copies by now, so the system's drop data can be released before the callback
    // runs.
    DragFinish(drop);
    if (onDrop_)
        onDrop_(names);
}

LRESULT MainWindow::OnControlColor(HDC dc, HWND control) {
    const Part* part = FindPart(GetDlgCtrlID(control));
    // kWindowText is a marker and not a colour; the system's present colour is looked up at each
    // drawing.
    const COLORREF text = part == nullptr || part->color == kWindowText
                              ? GetSysColor(COLOR_WINDOWTEXT)
                              : static_cast<COLORREF>(part->color);
    SetTextColor(dc, text);
    SetBkColor(dc, kAqua);
    // The control fills its background with this brush but does not own it; it stays the window's.
    return reinterpret_cast<LRESULT>(aqua_.get());
}

// A child's WM_SETCURSOR reaches its parent first, and true stops the child from setting its own
// cursor. The busy cursor is tested before anything else and so covers each part.
bool MainWindow::OnSetCursor(HWND over) {
    if (busy_) {
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514))); // IDC_WAIT
        return true;
    }
    const Part* part = FindPart(GetDlgCtrlID(over));
    if (over == window_ || part == nullptr || part->kind != PartKind::Command)
        return false;
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649))); // IDC_HAND
    return true;
}

void MainWindow::Paint() {
    PAINTSTRUCT paint{};
    // The BeginPaint and EndPaint pair also marks the area as painted; without it WM_PAINT would
    // keep coming. The edge follows the full client area, which is why LayOut invalidates all of
    // it.
    const HDC dc = BeginPaint(window_, &paint);
    RECT client{};
    GetClientRect(window_, &client);
    DrawEdge(dc, &client, BDR_RAISEDOUTER, BF_RECT);
    EndPaint(window_, &paint);
}

} // namespace velmora::win32
