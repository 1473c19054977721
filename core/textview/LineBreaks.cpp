/*
 * Judges by size and longest line whether a text needs the huge-text view, and converts line
 * breaks to LF on the way in and to CR LF on the way out.
 */
#include "core/textview/LineBreaks.h"

#include <algorithm>

namespace velmora::textview {

bool NeedsTextView(std::u16string_view text) {
    if (text.size() > kLargeText)
        return true;
    std::size_t line = 0;
    for (const char16_t c : text) {
        if (c == u'\r' || c == u'\n')
            line = 0;
        else if (++line > kLongLine)
            return true;
    }
    return false;
}

void ToViewBreaks(std::u16string& text) {
    std::size_t out = 0;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        char16_t c = text[i];
        if (c == u'\r') {
            // The LF of a pair is skipped, so u"a\r\nb\rc" shrinks from six units to five,
            // u"a\nb\nc".
            if (i + 1 < size && text[i + 1] == u'\n')
                ++i;
            c = u'\n';
        }
        // `out` never passes `i`, so no unread unit is overwritten.
        text[out++] = c;
    }
    text.resize(out);
}

// Whole lines are appended into room reserved once: no pass fills the
// result before it is written.
std::u16string ToCrLf(std::u16string_view text) {
    // Expects LF breaks only: a CR already before an LF would come out doubled.
    const auto breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n'));
    std::u16string result;
    result.reserve(text.size() + breaks);
    std::size_t from = 0;
    for (std::size_t lf = text.find(u'\n'); lf != std::u16string_view::npos;
         lf = text.find(u'\n', from)) {
        result.append(text.substr(from, lf - from));
        result += u"\r\n";
        from = lf + 1;
    }
    result.append(text.substr(from));
    return result;
}

} // namespace velmora::textview
