// What the window's commands see of the screen: parts that can be shown and
// hidden, the "Lines" box, and the two text fields. A front-end implements
// these over its own widgets; the core decides everything else.
#pragma once

#include "DisplaySettings.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>

namespace velmora::core {

// A caption or a command label that comes and goes.
class Element {
  public:
    virtual ~Element() = default;
    virtual void SetVisible(bool visible) = 0;
};

// The "Lines" check box.
class CheckBox {
  public:
    virtual ~CheckBox() = default;
    virtual bool Checked() const = 0;
    // False, changing nothing, when the box cannot take the keyboard focus.
    virtual bool TakeFocus() = 0;
};

// A change of a field's font, made in this order: onto `base` (a font of the
// front-end's own type, as its font dialog gave it; empty: the field's
// current font) the style, then the size, then the face. Whatever is left
// out stays as it is.
struct FontChange {
    std::any base;
    std::optional<settings::FontStyle> style;
    std::optional<std::int32_t> pointSize; // 0: the system's default size
    std::string face;                      // UTF-8; empty: keep the face
};

// A multi-line text field.
//
// The whole text goes in and out as UTF-16 with lines joined by CR LF, so
// that a command sees exactly the code units the user's text has. On the
// way in, every CR LF, lone CR and lone LF becomes one line break, which
// reads back as CR LF.
//
// The modified flag follows the text: every change the user makes sets it;
// replacing the whole text clears it; showing, hiding, selecting, focus,
// font, colours and wrapping leave it alone.
class Field : public Element {
  public:
    virtual std::u16string Text() const = 0;
    // Replaces the whole text; the field may keep the string's memory.
    virtual void SetText(std::u16string text) = 0;

    virtual bool Modified() const = 0;
    virtual void SetModified(bool modified) = 0;

    // False, changing nothing, when the field cannot take the keyboard
    // focus (it is hidden or disabled).
    virtual bool TakeFocus() = 0;
    virtual bool HasFocus() const = 0;
    virtual void SelectAll() = 0;
    // The caret after the last character, scrolled into view.
    virtual void MoveCaretToEnd() = 0;

    // A read-only field can still be scrolled, selected and copied from.
    virtual void SetReadOnly(bool readOnly) = 0;

    // The font as the font dialog is to start from: the front-end's own
    // font type, sized in points.
    virtual std::any Font() const = 0;
    virtual void ChangeFont(const FontChange& change) = 0;
    // Colour values as the settings file stores them (system colours
    // included); the front-end resolves them.
    virtual void SetTextColor(settings::ColorValue color) = 0;
    virtual void SetBackgroundColor(settings::ColorValue color) = 0;
    // Both: lines run on and the field scrolls both ways; VerticalOnly:
    // lines wrap at the field's width.
    virtual void SetScrollBars(settings::ScrollBars bars) = 0;
};

} // namespace velmora::core
