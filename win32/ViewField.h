// A field of the window: the view for huge texts in a window of its own,
// painted with GDI and fed by the keyboard, the mouse, the clipboard and
// input methods. The system's edit control cannot hold a ciphered text of
// any size (a few hundred thousand figures on one line take it seconds per
// letter); this view measures and paints only what is on the screen.
#pragma once

#include "EditMenu.h"
#include "FieldAccessible.h"
#include "Gdi.h"
#include "GdiSurface.h"

#include "core/Field.h"
#include "core/textview/TextView.h"

#include <windows.h>

#include <memory>
#include <string>

namespace velmora::win32 {

class ViewField : public core::Field, private AccessibleText {
  public:
    static constexpr wchar_t kClassName[] = L"VelmoraTextField";
    static bool Register(HINSTANCE instance);

    // A screen reader reads at most this much of a field's text: it asks
    // again after every change, and a ciphered text of millions of figures
    // would be copied whole into every answer, for a reader that speaks a
    // few lines of it.
    static constexpr size_t kAccessibleValueLimit = 65536;

    // What other programs are told of the field: its name, and whether its
    // text is a secret while the field is hidden (the code): then neither
    // window messages, nor screen readers, nor the clipboard get it.
    struct Identity {
        std::wstring name;
        bool secretWhenHidden = false;
    };

    // Takes over the window of this class; `dpi` is its window's resolution.
    ViewField(HWND window, unsigned dpi, Identity identity);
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
    // The messages other programs and the system send an edit control.
    bool HandleForeign(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnKey(WPARAM key);
    bool Secret() const;
    bool Available(EditCommand command) const;
    void Do(EditCommand command);
    void OnContextMenu(LPARAM where);
    void OnFocus(bool focused);
    void OnChar(wchar_t unit);
    void OnComposition(LPARAM parts);
    void OnScroll(int bar, int request);
    void Paint();
    void MakeFont();
    void Resize();
    // After every call into the view: scroll bars and a repaint.
    void Refresh();
    // What a scroll bar shows: whether it scrolls, and where its thumb is
    // and how long, in pixels along a bar as long as the field.
    struct BarLook {
        bool enabled = false;
        long start = -1; // not drawn yet
        long size = -1;
        bool operator==(const BarLook&) const = default;
    };
    void SetBar(int bar, const SCROLLINFO& info, long length, BarLook& shown);
    void PlaceCaret();

    std::wstring AccessibleName() const override { return identity_.name; }
    std::optional<std::wstring> AccessibleValue() const override;
    long AccessibleState() const override;

    HWND window_;
    unsigned dpi_;
    Identity identity_;
    FieldAccessible* accessible_ = nullptr; // made on a reader's first question
    SystemCaret caret_;
    LOGFONTW font_;
    FontHandle shownFont_;
    std::unique_ptr<GdiMeasurer> measurer_;
    textview::TextView view_;
    SystemClipboard clipboard_;
    bool modified_ = false;
    wchar_t highSurrogate_ = 0;
    COLORREF textColor_;
    COLORREF background_;
    BarLook shownRows_;
    BarLook shownColumns_;
};

} // namespace velmora::win32
