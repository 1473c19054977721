#include "Unicode.h"

#include <cstddef>
#include <cstdint>

namespace velmora::textfile {

namespace {

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Writers for the decoders: one stores code units as they come, the other
// also turns every CR LF, lone CR and lone LF into CR LF on the way, so that
// a large file is not copied a second time just for its line breaks.
class PlainWriter {
  public:
    explicit PlainWriter(char16_t* out) : out_(out) {}
    void Put(char16_t c) { *out_++ = c; }
    char16_t* End() const { return out_; }

  private:
    char16_t* out_;
};

class BreakWriter {
  public:
    explicit BreakWriter(char16_t* out) : out_(out) {}
    void Put(char16_t c) {
        if (c == u'\n') {
            if (!afterCr_) {
                *out_++ = u'\r';
                *out_++ = u'\n';
            }
            afterCr_ = false;
        } else if (c == u'\r') {
            *out_++ = u'\r';
            *out_++ = u'\n';
            afterCr_ = true;
        } else {
            *out_++ = c;
            afterCr_ = false;
        }
    }
    char16_t* End() const { return out_; }

  private:
    char16_t* out_;
    bool afterCr_ = false;
};

// How many code units the line-break rule adds to a run of n units.
template <typename UnitAt> std::size_t AddedByBreaks(std::size_t n, UnitAt at) {
    std::size_t added = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = at(i);
        if ((c == u'\n' && (i == 0 || at(i - 1) != u'\r')) ||
            (c == u'\r' && (i + 1 == n || at(i + 1) != u'\n'))) {
            ++added;
        }
    }
    return added;
}

template <typename Writer> char16_t* DecodeUtf8Into(std::string_view bytes, Writer writer) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        while (i < n && s[i] < 0x80) {
            writer.Put(s[i++]);
        }
        if (i == n) {
            break;
        }
        const unsigned char lead = s[i++];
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
            writer.Put(kReplacement);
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
        if (!complete) {
            writer.Put(kReplacement);
        } else if (cp < 0x10000) {
            writer.Put(static_cast<char16_t>(cp));
        } else {
            cp -= 0x10000;
            writer.Put(static_cast<char16_t>(0xD800 + (cp >> 10)));
            writer.Put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        }
    }
    return writer.End();
}

template <typename Writer>
char16_t* DecodeUtf16Into(std::string_view bytes, bool bigEndian, Writer writer) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t hiByte = bigEndian ? 0 : 1;
    const std::size_t loByte = 1 - hiByte;
    for (std::size_t k = 0; k < bytes.size() / 2; ++k) {
        writer.Put(static_cast<char16_t>((s[2 * k + hiByte] << 8) | s[2 * k + loByte]));
    }
    if (bytes.size() % 2 != 0) {
        writer.Put(kReplacement);
    }
    return writer.End();
}

// Sizes the result once for the most it can need, writes through a
// pointer, and trims what was not used.
template <typename Decode> std::u16string Decoded(std::size_t most, Decode decode) {
    std::u16string out(most, u'\0');
    char16_t* end = decode(out.data());
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

} // namespace

std::u16string DecodeUtf8(std::string_view bytes, bool normalizeBreaks) {
    // No sequence gives more code units than it has bytes. CR and LF bytes
    // are never part of a longer sequence, so they can be counted as bytes.
    if (!normalizeBreaks) {
        return Decoded(bytes.size(),
                       [&](char16_t* out) { return DecodeUtf8Into(bytes, PlainWriter(out)); });
    }
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t added = AddedByBreaks(bytes.size(), [s](std::size_t i) { return s[i]; });
    return Decoded(bytes.size() + added,
                   [&](char16_t* out) { return DecodeUtf8Into(bytes, BreakWriter(out)); });
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian, bool normalizeBreaks) {
    const std::size_t units = bytes.size() / 2 + bytes.size() % 2;
    if (!normalizeBreaks) {
        return Decoded(units, [&](char16_t* out) {
            return DecodeUtf16Into(bytes, bigEndian, PlainWriter(out));
        });
    }
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t hiByte = bigEndian ? 0 : 1;
    const std::size_t added = AddedByBreaks(bytes.size() / 2, [=](std::size_t k) {
        return static_cast<char16_t>((s[2 * k + hiByte] << 8) | s[2 * k + 1 - hiByte]);
    });
    return Decoded(units + added, [&](char16_t* out) {
        return DecodeUtf16Into(bytes, bigEndian, BreakWriter(out));
    });
}

std::u16string NormalizeLineBreaks(std::u16string text) {
    const std::size_t added =
        AddedByBreaks(text.size(), [&text](std::size_t i) { return text[i]; });
    if (added == 0) {
        return text; // most files need no change: no second copy
    }
    return Decoded(text.size() + added, [&](char16_t* out) {
        BreakWriter writer(out);
        for (const char16_t c : text) {
            writer.Put(c);
        }
        return writer.End();
    });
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
