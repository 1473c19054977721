#include "HelpWindow.h"

#include "WindowProcedure.h"

#include "Geometry.h"
#include "Layout.h"
#include "WideText.h"

#include "core/HelpText.h"

namespace velmora::win32 {

namespace {

// Not resizable; in the title bar only the system menu and close button.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr Size kHelpClient{491, 380};
constexpr Box kHelpText{10, 10, 473, 358};

} // namespace

HelpWindow::~HelpWindow() {
    if (window_ != nullptr)
        DestroyWindow(window_);
}

bool HelpWindow::Create(HINSTANCE instance, HWND owner) {
    aqua_.reset(CreateSolidBrush(kAqua));
    if (!RegisterOwnedClass<HelpWindow>(instance, kClassName, aqua_.get(), IDC_HAND))
        return false;

    owner_ = owner;
    const unsigned dpi = WindowDpi(owner);
    RECT outer{0, 0, ScaleToDpi(kHelpClient.width, dpi), ScaleToDpi(kHelpClient.height, dpi)};
    AdjustWindowRectForDpi(outer, kStyle, false, 0, dpi);
    window_ = CreateWindowExW(0, kClassName, L"Help", kStyle, 0, 0, outer.right - outer.left,
                              outer.bottom - outer.top, owner, nullptr, instance, this);
    if (window_ == nullptr)
        return false;

    const Box box = ScaleToDpi(kHelpText, dpi);
    text_ = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, box.x,
        box.y, box.width, box.height, window_, nullptr, instance, nullptr);
    font_ = MakeFont(kDesignFace, kFieldFont, dpi);
    SendMessageW(text_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    SetWindowTextW(text_, Wide(core::HelpText()).c_str());
    return true;
}

void HelpWindow::ShowModal() {
    // Centred on the screen at every showing.
    RECT outer{};
    GetWindowRect(window_, &outer);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(window_, nullptr,
                 work.left + (work.right - work.left - (outer.right - outer.left)) / 2,
                 work.top + (work.bottom - work.top - (outer.bottom - outer.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);

    EnableWindow(owner_, FALSE);
    shown_ = true;
    ShowWindow(window_, SW_SHOW);
    MSG message{};
    while (shown_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window_, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (message.message == WM_QUIT)
        PostQuitMessage(static_cast<int>(message.wParam));
    // The owner is enabled before the help window goes, so that the system
    // gives the activation back to it.
    EnableWindow(owner_, TRUE);
    ShowWindow(window_, SW_HIDE);
}

LRESULT HelpWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // Closing only hides: the next "Help" shows the same window.
        shown_ = false;
        return 0;
    case WM_COMMAND: // Esc
        if (LOWORD(wParam) == IDCANCEL)
            shown_ = false;
        return 0;
    case WM_CTLCOLORSTATIC: // a read-only edit asks as a static control
        SetBkColor(reinterpret_cast<HDC>(wParam), kAqua);
        return reinterpret_cast<LRESULT>(aqua_.get());
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

} // namespace velmora::win32
