// A field of the window over the system's multi-line edit control.
//
// The edit control holds the text and its modified flag, and draws it; it
// slows down badly on very long lines (a ciphered text of a few hundred
// thousand figures), which the view for huge texts is to take over.
#pragma once

#include "core/Field.h"

#include <windows.h>

namespace velmora::win32 {

class MainWindow;

class EditField : public core::Field {
  public:
    // Takes over the edit control with this identifier in the window.
    EditField(MainWindow& window, int id);

    void SetVisible(bool visible) override;
    std::u16string Text() const override;
    void SetText(std::u16string text) override;
    bool Modified() const override;
    void SetModified(bool modified) override;
    bool TakeFocus() override;
    void SelectAll() override;
    void MoveCaretToEnd() override;
    void SetReadOnly(bool readOnly) override;
    std::any Font() const override;
    void ChangeFont(const core::FontChange& change) override;
    void SetTextColor(settings::ColorValue color) override;
    void SetBackgroundColor(settings::ColorValue color) override;
    void SetScrollBars(settings::ScrollBars bars) override;

    // Makes the font again for the window's resolution.
    void ApplyFont();

  private:
    HWND Control() const;
    void Recreate(DWORD style);

    MainWindow& window_;
    int id_;
    LOGFONTW font_{}; // lfHeight in pixels at 96 dots per inch
    HFONT shownFont_ = nullptr;
};

// A colour value of the settings file as the system draws it.
COLORREF ResolveColor(settings::ColorValue value);

} // namespace velmora::win32
