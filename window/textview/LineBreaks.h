// Line breaks as the window's fields hold them, and when a text is too much
// for a toolkit's stock editor.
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

// Lines end at CR, LF and U+2029, the paragraph separator stock editors
// keep their lines apart with.
bool NeedsTextView(std::u16string_view text);

// Every lone CR and lone LF becomes CR LF; CR LF stays. In place when
// nothing changes.
void ToCrLf(std::u16string& text);

} // namespace velmora::textview
