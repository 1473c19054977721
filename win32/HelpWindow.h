// The help window: the fixed help text in a read-only field, shown modally
// over the main window. One window serves every showing, so the text keeps
// its scroll position and selection.
#pragma once

#include "Gdi.h"

#include <windows.h>

namespace velmora::win32 {

class HelpWindow {
  public:
    static constexpr wchar_t kClassName[] = L"VelmoraHelpWindow";

    HelpWindow() = default;
    ~HelpWindow();
    HelpWindow(const HelpWindow&) = delete;
    HelpWindow& operator=(const HelpWindow&) = delete;

    // Made hidden, owned by `owner`.
    bool Create(HINSTANCE instance, HWND owner);
    // Returns when the user has closed the window; the owner takes no input
    // until then.
    void ShowModal();
    HWND Handle() const { return window_; }
    HWND TextField() const { return text_; }

  private:
    template <class Owner> friend LRESULT CALLBACK OwnedWindowProcedure(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    HWND owner_ = nullptr;
    HWND text_ = nullptr;
    bool shown_ = false;
    FontHandle font_;
    BrushHandle aqua_;
};

} // namespace velmora::win32
