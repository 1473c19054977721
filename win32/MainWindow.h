// The main window: the aqua panel with the two fields, their captions, the
// "Lines" check box, the column of command labels and the menu bar drawn
// from the core's command table, with the table's keyboard shortcuts. It
// lays its parts out, scales them to the monitor and keeps them to their
// anchors; what a command does is decided elsewhere, the window only
// reports it.
#pragma once

#include "Gdi.h"
#include "Layout.h"

#include <shellapi.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace velmora::win32 {

class MainWindow {
  public:
    static constexpr wchar_t kClassName[] = L"VelmoraMainWindow";
    static constexpr wchar_t kCaption[] = L"Velmora 3";

    // A label or menu item was clicked, or a shortcut pressed.
    using CommandHandler = std::function<void(core::Command command)>;
    // Files were dropped onto the window: all their names, in order.
    using DropHandler = std::function<void(const std::vector<std::wstring>& names)>;

    MainWindow();
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Makes the window, centred on the screen, hidden until Show.
    bool Create(HINSTANCE instance);
    void Show(int showCommand);
    HWND Handle() const { return window_; }
    // True when the message was one of the window's shortcuts and has been
    // sent on as its command: every loop that takes the main window's
    // messages asks this first.
    bool TakeShortcut(MSG& message) const;
    HWND PartWindow(int id) const { return GetDlgItem(window_, id); }
    unsigned Dpi() const { return dpi_; }

    void SetCommandHandler(CommandHandler handler) { onCommand_ = std::move(handler); }
    void SetDropHandler(DropHandler handler) { onDrop_ = std::move(handler); }
    // Asked before the window closes by its close button or system menu.
    void SetCloseFilter(std::function<bool()> mayClose) { mayClose_ = std::move(mayClose); }
    // Called after the window has moved to a monitor of another resolution.
    void SetDpiHandler(std::function<void()> handler) { onDpi_ = std::move(handler); }

    // While busy the window shows the wait cursor wherever the mouse is.
    void SetBusy(bool busy) { busy_ = busy; }

    // Shows or hides one part (a field, a caption or a command label).
    void ShowPart(int id, bool visible);
    // Gives a shown part the focus, or, before the window is shown, the
    // focus it starts with; false for a hidden or disabled part.
    bool FocusPart(int id) const;
    bool LinesChecked() const;
    // The check mark of a command's menu item.
    void SetChecked(core::Command command, bool checked);

  private:
    template <class Owner> friend LRESULT CALLBACK OwnedWindowProcedure(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void CreateParts();
    void CreateMenuBar();
    void CreateShortcuts();
    void CreateHints();
    void MakeFonts();
    void ApplyFonts();
    void LayOut();
    Box PlaceOf(const velmora::win32::Part& part, Size client, const Box& column) const;
    void OnDpiChanged(unsigned dpi, const RECT& suggested);
    void OnDropFiles(HDROP drop);
    LRESULT OnControlColor(HDC dc, HWND control);
    bool OnSetCursor(HWND over);
    void PassFocusOn();
    void Paint();

    HWND window_ = nullptr;
    HWND hints_ = nullptr;
    HACCEL shortcuts_ = nullptr;
    // The part to give the focus back to when the window gets it: the one
    // that had it when the window was last left, or was given it before the
    // window was shown.
    HWND focus_ = nullptr;
    unsigned dpi_ = 96;
    bool busy_ = false;
    FontHandle windowFont_;
    FontHandle fieldFont_;
    FontHandle commandFont_;
    BrushHandle aqua_;
    CommandHandler onCommand_;
    DropHandler onDrop_;
    std::function<bool()> mayClose_;
    std::function<void()> onDpi_;
};

} // namespace velmora::win32
