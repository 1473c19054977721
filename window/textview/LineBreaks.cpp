/*
 * Judges by one scan, stopped early, whether a text goes to the view for huge texts, and converts
 * breaks to single LFs or from LF to CR LF.
 */
#include "textview/LineBreaks.h"

#include <algorithm>

namespace velmora::textview {

bool NeedsTextView(std::u16string_view text) {
    if (text.size() > kLargeText)
        return true;
    std::size_t line = 0;
    for (const char16_t c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\u2029')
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
            // A pair is written once, so out never passes i and no unread unit is overwritten:
            // "a\r\nb" shrinks from 4 units to 3.
            if (i + 1 < size && text[i + 1] == u'\n')
                ++i;
            c = u'\n';
        }
        text[out++] = c;
    }
    text.resize(out);
}

std::u16string ToCrLf(std::u16string_view text) {
    // One more unit for each LF, so the writes through out end exactly at the result's end.
    const auto breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n'));
    std::u16string result(text.size() + breaks, u'\0');
    char16_t* out = result.data();
    for (const char16_t c : text) {
        if (c == u'\n')
            *out++ = u'\r';
        *out++ = c;
    }
    return result;
}

} // namespace velmora::textview
