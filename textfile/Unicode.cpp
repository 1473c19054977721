#include "Unicode.h"

#include <cstddef>
#include <cstdint>

namespace velmora::textfile {

namespace {

void AppendCodePoint(std::u16string& out, std::uint32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

std::u16string DecodeUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = s[i++];
        if (lead < 0x80) {
            out.push_back(lead);
            continue;
        }
        // How many continuation bytes follow, and the range the first of
        // them must lie in (this is what rules out overlong forms,
        // surrogates and values past U+10FFFF).
        std::size_t need = 0;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        std::uint32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            need = 1;
            cp = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            need = 2;
            cp = lead & 0x0Fu;
            lo = lead == 0xE0 ? 0xA0 : 0x80;
            hi = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            need = 3;
            cp = lead & 0x07u;
            lo = lead == 0xF0 ? 0x90 : 0x80;
            hi = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            out.push_back(kReplacement);
            continue;
        }
        bool complete = true;
        for (std::size_t k = 0; k < need; ++k) {
            if (i >= n || s[i] < lo || s[i] > hi) {
                complete = false; // the offending byte starts the next piece
                break;
            }
            cp = (cp << 6) | (s[i++] & 0x3Fu);
            lo = 0x80;
            hi = 0xBF;
        }
        if (complete) {
            AppendCodePoint(out, cp);
        } else {
            out.push_back(kReplacement);
        }
    }
    return out;
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t units = bytes.size() / 2;
    std::u16string out(units, u'\0');
    const std::size_t hiByte = bigEndian ? 0 : 1;
    const std::size_t loByte = 1 - hiByte;
    for (std::size_t k = 0; k < units; ++k) {
        out[k] = static_cast<char16_t>((s[2 * k + hiByte] << 8) | s[2 * k + loByte]);
    }
    if (bytes.size() % 2 != 0) {
        out.push_back(kReplacement);
    }
    return out;
}

std::u16string NormalizeLineBreaks(std::u16string text) {
    // Count first: most files need no change at all, and then the text is
    // handed back without a second copy of a possibly large buffer.
    std::size_t added = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] == u'\r') {
            if (i + 1 < n && text[i + 1] == u'\n') {
                ++i;
            } else {
                ++added;
            }
        } else if (text[i] == u'\n') {
            ++added;
        }
    }
    if (added == 0) {
        return text;
    }
    std::u16string out;
    out.reserve(n + added);
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            out += u"\r\n";
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
                ++i;
            }
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string EncodeUtf8(std::u16string_view text, bool keepCrLf) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t cp = text[i];
        if (cp < 0x80) {
            if (cp == u'\r' && !keepCrLf && i + 1 < n && text[i + 1] == u'\n') {
                continue; // the LF that follows stands for the pair
            }
            out.push_back(static_cast<char>(cp));
            continue;
        }
        if (IsHighSurrogate(text[i]) && i + 1 < n && IsLowSurrogate(text[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
            cp = kReplacement;
        }
        if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        }
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

} // namespace velmora::textfile
