// Line breaks at the edge of the view for huge texts, and when a text is
// too much for a toolkit's stock editor.
//
// The window's fields hand texts over with lines joined by CR LF; the view
// keeps each line break as one LF. Converting in place on the way in only
// ever shortens the text, so a huge text is never copied there, and the
// room it frees lets the first edits grow the text without moving it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::textview {

// Texts of more code units than this, or with a line longer than
// kLongLine, go to the view for huge texts: a stock editor takes seconds
// for every paint of a line of millions of figures.
inline constexpr std::size_t kLargeText = std::size_t{1} << 18;
inline constexpr std::size_t kLongLine = 10000;

// Lines end at CR and LF only, as the view's rows do: a U+2029 is kept as
// a character in a row, so a text whose lines are long only between such
// separators goes to the view, which keeps the user's separators, rather
// than to a stock editor, which would end its lines there and give them
// back as CR LF.
bool NeedsTextView(std::u16string_view text);

// CR LF, lone CR and lone LF each become one LF; nothing else changes
// (U+2028 and U+2029 stay as they are). In place.
void ToViewBreaks(std::u16string& text);

// The view's LF breaks as CR LF.
std::u16string ToCrLf(std::u16string_view text);

} // namespace velmora::textview
