#include "textview/LineBreaks.h"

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

namespace {

// How many units a lone CR or LF at each place adds.
std::size_t LoneBreaks(std::u16string_view text) {
    std::size_t lone = 0;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == u'\r') {
            if (i + 1 < size && text[i + 1] == u'\n')
                ++i;
            else
                ++lone;
        } else if (text[i] == u'\n') {
            ++lone;
        }
    }
    return lone;
}

} // namespace

void ToCrLf(std::u16string& text) {
    const std::size_t lone = LoneBreaks(text);
    if (lone == 0)
        return;
    std::u16string result;
    result.reserve(text.size() + lone);
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n') {
            result.push_back(c);
            continue;
        }
        result += u"\r\n";
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
    }
    text = std::move(result);
}

} // namespace velmora::textview
