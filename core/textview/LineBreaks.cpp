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

// Only what follows the first CR moves, a line at a time.
void ToViewBreaks(std::u16string& text) {
    using Traits = std::char_traits<char16_t>;
    const std::size_t size = text.size();
    std::size_t in = std::min(text.find(u'\r'), size);
    std::size_t out = in;
    while (in < size) {
        in += in + 1 < size && text[in + 1] == u'\n' ? 2 : 1;
        text[out++] = u'\n';
        const std::size_t next = std::min(text.find(u'\r', in), size);
        Traits::move(text.data() + out, text.data() + in, next - in);
        out += next - in;
        in = next;
    }
    text.resize(out);
}

// Whole lines are appended into room reserved once: no pass fills the
// result before it is written.
std::u16string ToCrLf(std::u16string_view text) {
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

bool ToCrLfInPlace(std::u16string& text) {
    const auto breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n'));
    const std::size_t size = text.size();
    if (breaks == 0)
        return true;
    if (text.capacity() - size < breaks)
        return false;
    text.resize(size + breaks); // within the capacity: the text stays where it is
    // Line by line from the end, so that nothing is overwritten before it
    // has moved; the first line stays where it is.
    std::size_t end = size;
    std::size_t out = size + breaks;
    for (std::size_t left = breaks; left > 0; --left) {
        const std::size_t lf = text.rfind(u'\n', end - 1);
        std::copy_backward(text.begin() + static_cast<std::ptrdiff_t>(lf + 1),
                           text.begin() + static_cast<std::ptrdiff_t>(end),
                           text.begin() + static_cast<std::ptrdiff_t>(out));
        out -= end - lf;
        text[out] = u'\n';
        text[--out] = u'\r';
        end = lf;
    }
    return true;
}

} // namespace velmora::textview
