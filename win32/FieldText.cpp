/*
 * Converts text with LF line breaks to CR LF, either counting the result or copying as much of it
 * as fits.
 */
#include "FieldText.h"

#include <algorithm>

namespace velmora::win32 {

std::size_t CrLfLength(std::u16string_view lines) {
    return lines.size() + static_cast<std::size_t>(std::count(lines.begin(), lines.end(), u'\n'));
}

std::size_t CopyCrLf(std::u16string_view lines, wchar_t* out, std::size_t room) {
    std::size_t written = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const char16_t unit = lines[i];
        // A high surrogate counts as a pair only when a low one follows; a lone one is copied as a
        // single unit.
        const bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < lines.size() &&
                          lines[i + 1] >= 0xDC00 && lines[i + 1] < 0xE000;
        const std::size_t needed = unit == u'\n' || pair ? 2 : 1;
        // written never exceeds room, so the subtraction cannot wrap.
        if (room - written < needed)
            break;
        if (unit == u'\n') {
            out[written++] = L'\r';
            out[written++] = L'\n';
        } else if (pair) {
            out[written++] = static_cast<wchar_t>(unit);
            out[written++] = static_cast<wchar_t>(lines[++i]);
        } else {
            out[written++] = static_cast<wchar_t>(unit);
        }
    }
    return written;
}

std::wstring CrLfPrefix(std::u16string_view lines, std::size_t limit) {
    // Each unit yields at least one, so the first limit units suffice: "a\nb" with limit 2 gives
    // "a", as CR LF no longer fits.
    std::wstring text(std::min(limit, CrLfLength(lines.substr(0, limit))), L'\0');
    text.resize(CopyCrLf(lines, text.data(), text.size()));
    return text;
}

} // namespace velmora::win32
