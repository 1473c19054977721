// What the view for huge texts needs from the toolkit underneath: the
// advances of the font it shows, somewhere to paint, and the clipboard.
// Each window implements these with its own toolkit; the tests use fakes.
#pragma once

#include <string>
#include <string_view>

namespace velmora::textview {

// The metrics of one font, in pixels.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    // The advance of one character (a code point; never a line break or a
    // tab, which the view places itself).
    virtual double Advance(char32_t c) const = 0;
    virtual double LineHeight() const = 0;
};

// Paints one frame of the view. Coordinates are pixels from the view's top
// left; y is the top of a row, whose height is the measurer's line height.
class TextPainter {
  public:
    virtual ~TextPainter() = default;
    // A run of characters of one row, without tabs or line breaks, its
    // first character's left edge at x. Selected runs come on a selection
    // fill of their own.
    virtual void DrawText(double x, double y, std::u16string_view run, bool selected) = 0;
    virtual void FillSelection(double x, double y, double width) = 0;
    virtual void DrawCaret(double x, double y) = 0;
    // Text an input method is composing, shown at the caret.
    virtual void DrawPreedit(double x, double y, std::u16string_view text) = 0;
};

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual std::u16string Text() const = 0;
    virtual void SetText(std::u16string_view text) = 0;
};

} // namespace velmora::textview
