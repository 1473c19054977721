// A field of the window: the view for huge texts in a window of its own,
// painted with GDI and fed by the keyboard, the mouse, the clipboard and
// input methods. The system's edit control cannot hold a ciphered text of
// any size (a few hundred thousand figures on one line take it seconds per
// letter); this view measures and paints only what is on the screen.
#pragma once

#include "Gdi.h"
#include "GdiSurface.h"

#include "core/Field.h"
#include "core/textview/TextView.h"

#include <windows.h>

#include <memory>

namespace velmora::win32 {

class ViewField : public core::Field {
  public:
    static constexpr wchar_t kClassName[] = L"VelmoraTextField";
    static bool Register(HINSTANCE instance);

    // Takes over the window of this class; `dpi` is its window's resolution.
    ViewField(HWND window, unsigned dpi);
    ~ViewField() override;
    ViewField(const ViewField&) = delete;
    ViewField& operator=(const ViewField&) = delete;

    void SetVisible(bool visible) override;
    std::u16string Text() const override;
    void SetText(std::u16string text) override;
    bool Modified() const override { return modified_; }
    void SetModified(bool modified) override { modified_ = modified; }
    bool TakeFocus() override;
    void SelectAll() override;
    void MoveCaretToEnd() override;
    void SetReadOnly(bool readOnly) override { view_.SetReadOnly(readOnly); }
    std::any Font() const override { return font_; }
    void ChangeFont(const core::FontChange& change) override;
    void SetTextColor(settings::ColorValue color) override;
    void SetBackgroundColor(settings::ColorValue color) override;
    void SetScrollBars(settings::ScrollBars bars) override;

    // For the window: a new resolution; for tests: what is shown.
    void SetDpi(unsigned dpi);
    HWND Handle() const { return window_; }
    const textview::TextView& View() const { return view_; }
    COLORREF TextColor() const { return textColor_; }
    COLORREF Background() const { return background_; }

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnKey(WPARAM key);
    void OnChar(wchar_t unit);
    void OnComposition(LPARAM parts);
    void OnScroll(int bar, int request);
    void Paint();
    void MakeFont();
    void Resize();
    // After every call into the view: scroll bars and a repaint.
    void Refresh();

    HWND window_;
    unsigned dpi_;
    LOGFONTW font_;
    FontHandle shownFont_;
    std::unique_ptr<GdiMeasurer> measurer_;
    textview::TextView view_;
    SystemClipboard clipboard_;
    bool modified_ = false;
    wchar_t highSurrogate_ = 0;
    COLORREF textColor_;
    COLORREF background_;
};

} // namespace velmora::win32
