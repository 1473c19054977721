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
#include "core/textview/LineBreakIndex.h"
#include "core/textview/TextView.h"

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

namespace velmora::win32 {

class ViewField : public core::Field, private AccessibleText {
  public:
    static constexpr wchar_t kClassName[] = L"VelmoraTextField";
    static bool Register(HINSTANCE instance);

    // A screen reader reads at most this much of a field's text as its
    // value, and a value cut there ends in kCutMark and says so in its
    // description. A reader asks again after every change, so a ciphered text
    // of millions of figures would be copied whole into the answer to every
    // typed letter; this is far more than a reader speaks as a value, and
    // the whole text stays at hand through WM_GETTEXT and the lines through
    // EM_GETLINE.
    static constexpr size_t kAccessibleValueLimit = size_t{1} << 20;
    static constexpr wchar_t kCutMark = L'\u2026';

    // What other programs are told of the field: its name. A hidden field
    // tells them nothing of its text: neither window messages, nor screen
    // readers, nor the clipboard get it, and none of them can change it.
    struct Identity {
        std::wstring name;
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
    bool HasFocus() const override { return GetFocus() == window_; }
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
    // The edit control's messages for the selection and the lines.
    bool HandleEditMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The whole text replaced as the user's edit: undoable, and it sets the
    // modified flag (a code put in by another program must be built into a
    // new table like a typed one). False while hidden or read-only.
    bool ReplaceAsEdit(std::wstring_view text);
    bool OnKey(WPARAM key);
    // Hidden: the text is nobody's business until the field is shown.
    bool Closed() const;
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
    std::wstring AccessibleDescription() const override;
    bool SetAccessibleValue(std::wstring_view value) override { return ReplaceAsEdit(value); }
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
    textview::LineBreakIndex breaks_;
    SystemClipboard clipboard_;
    bool modified_ = false;
    wchar_t highSurrogate_ = 0;
    COLORREF textColor_;
    COLORREF background_;
    BarLook shownRows_;
    BarLook shownColumns_;
};

} // namespace velmora::win32
