// The view for huge texts measured and painted with GDI, and the system
// clipboard.
#pragma once

#include <windows.h>
// windows.h names DrawTextW by a macro that would rename the view's painting
// call; every file of the window that sees the view includes this first.
#undef DrawText

#include "core/textview/TextSurface.h"

#include <array>
#include <memory>
#include <vector>

namespace velmora::win32 {

// The advances of one font, asked of the system once per block of 256
// characters; characters outside the Basic Multilingual Plane one by one.
class GdiMeasurer : public textview::TextMeasurer {
  public:
    explicit GdiMeasurer(HFONT font);
    ~GdiMeasurer() override;
    GdiMeasurer(const GdiMeasurer&) = delete;
    GdiMeasurer& operator=(const GdiMeasurer&) = delete;

    double Advance(char32_t c) const override;
    double LineHeight() const override { return lineHeight_; }
    int Ascent() const { return ascent_; }

  private:
    HDC dc_;
    HGDIOBJ oldFont_;
    int lineHeight_ = 1;
    int ascent_ = 0;
    mutable std::array<std::unique_ptr<std::array<int, 256>>, 256> blocks_;
};

// Paints into `dc` (with the font already chosen) in the given colours.
class GdiPainter : public textview::TextPainter {
  public:
    struct Colors {
        COLORREF text;
        COLORREF selectedText;
        COLORREF selection;
    };
    GdiPainter(HDC dc, const GdiMeasurer& measurer, Colors colors);

    void DrawText(double x, double y, std::u16string_view run, bool selected) override;
    void FillSelection(double x, double y, double width) override;
    void DrawCaret(double x, double y) override; // nothing: see SystemCaret
    void DrawPreedit(double x, double y, std::u16string_view text) override;

  private:
    void Draw(double x, double y, std::u16string_view run);

    HDC dc_;
    const GdiMeasurer& measurer_;
    Colors colors_;
    std::vector<INT> advances_;
};

class SystemClipboard : public textview::Clipboard {
  public:
    explicit SystemClipboard(HWND owner) : owner_(owner) {}
    std::u16string Text() const override;
    void SetText(std::u16string_view lines) override;

  private:
    HWND owner_;
};

} // namespace velmora::win32
