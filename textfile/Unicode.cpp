#include "Unicode.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Texts and ciphered texts are mostly ASCII: runs of it are checked and
// converted 16 bytes at a time where SSE2 is at hand (every x86-64, and the
// Windows builds), one unit at a time elsewhere.
#if !defined(VELMORA_NO_SIMD) &&                                                                   \
    (defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2))
#include <emmintrin.h>
#define VELMORA_TEXT_SSE2 1
#endif

namespace velmora::textfile {

namespace {

#if defined(VELMORA_TEXT_SSE2)
__m128i Load16(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

void Store16(void* p, __m128i v) {
    _mm_storeu_si128(static_cast<__m128i*>(p), v);
}

// Nonzero lanes where a byte or unit is CR or LF.
__m128i Breaks8(__m128i v) {
    return _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                        _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
}
__m128i Breaks16(__m128i v) {
    return _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\r')),
                        _mm_cmpeq_epi16(v, _mm_set1_epi16('\n')));
}
#endif

// The length of the run of bytes at s (at most n) that are ASCII but no CR
// or LF, in whole steps of 16: such bytes stand for themselves whatever the
// line-break rule. The caller goes on one byte at a time after it.
std::size_t PlainAsciiRun(const unsigned char* s, std::size_t n) {
    std::size_t i = 0;
#if defined(VELMORA_TEXT_SSE2)
    for (; i + 16 <= n; i += 16) {
        const __m128i v = Load16(s + i);
        if (_mm_movemask_epi8(_mm_or_si128(v, Breaks8(v))) != 0) {
            break;
        }
    }
#else
    (void)s;
    (void)n;
#endif
    return i;
}

// Widens count ASCII bytes to code units.
void WidenAscii(const unsigned char* s, std::size_t count, char16_t* out) {
    std::size_t i = 0;
#if defined(VELMORA_TEXT_SSE2)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= count; i += 16) {
        const __m128i v = Load16(s + i);
        Store16(out + i, _mm_unpacklo_epi8(v, zero));
        Store16(out + i + 8, _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; i < count; ++i) {
        out[i] = s[i];
    }
}

// The place of the first CR or LF at or after `from`, or n.
template <typename Unit> std::size_t NextBreak(const Unit* s, std::size_t from, std::size_t n) {
    std::size_t i = from;
#if defined(VELMORA_TEXT_SSE2)
    constexpr std::size_t step = 16 / sizeof(Unit);
    for (; i + step <= n; i += step) {
        const __m128i v = Load16(s + i);
        const __m128i marks = sizeof(Unit) == 1 ? Breaks8(v) : Breaks16(v);
        if (_mm_movemask_epi8(marks) != 0) {
            break;
        }
    }
#endif
    while (i < n && s[i] != '\r' && s[i] != '\n') {
        ++i;
    }
    return i;
}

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
    // ASCII bytes with no CR or LF among them.
    void PutPlainAscii(const unsigned char* s, std::size_t count) {
        WidenAscii(s, count, out_);
        out_ += count;
    }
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
    void PutPlainAscii(const unsigned char* s, std::size_t count) {
        if (count != 0) {
            WidenAscii(s, count, out_);
            out_ += count;
            afterCr_ = false;
        }
    }
    char16_t* End() const { return out_; }

  private:
    char16_t* out_;
    bool afterCr_ = false;
};

// How many code units the line-break rule adds to the n units (or bytes)
// at s: one for each lone CR and each lone LF. Only the breaks are visited.
template <typename Unit> std::size_t AddedByBreaks(const Unit* s, std::size_t n) {
    std::size_t added = 0;
    for (std::size_t i = NextBreak(s, 0, n); i < n; i = NextBreak(s, i + 1, n)) {
        if (s[i] == '\r') {
            if (i + 1 < n && s[i + 1] == '\n') {
                ++i; // a CR LF pair stays as it is
            } else {
                ++added;
            }
        } else {
            ++added; // a LF after no CR
        }
    }
    return added;
}

// The same for units that must be put together from bytes first.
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
        const std::size_t run = PlainAsciiRun(s + i, n - i);
        writer.PutPlainAscii(s + i, run);
        i += run;
        // Byte by byte up to the next step of 16, then back to whole runs.
        const std::size_t stop = std::min(n, i + 16);
        while (i < stop && s[i] < 0x80) {
            writer.Put(s[i++]);
        }
        if (i == n || s[i] < 0x80) {
            continue;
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
    const std::size_t added = AddedByBreaks(s, bytes.size());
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

std::u16string DecodeByMark(std::string_view bytes, std::u16string (*unmarked)(std::string_view)) {
    if (bytes.starts_with("\xFF\xFE")) {
        return DecodeUtf16(bytes.substr(2), false, true);
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return DecodeUtf16(bytes.substr(2), true, true);
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return DecodeUtf8(bytes.substr(3), true);
    }
    return unmarked(bytes);
}

std::u16string NormalizeLineBreaks(std::u16string text) {
    const std::size_t added = AddedByBreaks(text.data(), text.size());
    if (added == 0) {
        return text; // most files need no change: no second copy
    }
    std::u16string out = Decoded(text.size() + added, [&](char16_t* into) {
        BreakWriter writer(into);
        for (const char16_t c : text) {
            writer.Put(c);
        }
        return writer.End();
    });
    WipeRead(text.data(), text.size() * sizeof(char16_t));
    return out;
}

void WipeRead(void* data, std::size_t size) noexcept {
    if (size == 0) {
        return;
    }
    std::memset(data, 0, size);
#if defined(__GNUC__) || defined(__clang__)
    // The zeros count as read, so the store is not dropped as dead.
    __asm__ __volatile__("" : : "r"(data) : "memory");
#endif
}

char* EncodeUtf8Into(std::u16string_view text, bool keepCrLf, char* out) {
    const char16_t* u = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
#if defined(VELMORA_TEXT_SSE2)
        // Eight ASCII units at a time, as long as none is CR (which may
        // drop out before a LF).
        while (i + 8 <= n) {
            const __m128i v = Load16(u + i);
            const __m128i high = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80)));
            const __m128i stop = _mm_or_si128(
                _mm_cmpeq_epi16(v, _mm_set1_epi16('\r')),
                _mm_xor_si128(_mm_cmpeq_epi16(high, _mm_setzero_si128()), _mm_set1_epi32(-1)));
            if (_mm_movemask_epi8(stop) != 0) {
                break;
            }
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
            out += 8;
            i += 8;
        }
        // One unit by one up to the next step of 8.
        const std::size_t stop = std::min(n, i + 8);
#else
        const std::size_t stop = n;
#endif
        for (; i < stop; ++i) {
            std::uint32_t cp = u[i];
            if (cp < 0x80) {
                if (cp == u'\r' && !keepCrLf && i + 1 < n && u[i + 1] == u'\n') {
                    continue; // the LF that follows stands for the pair
                }
                *out++ = static_cast<char>(cp);
                continue;
            }
            if (IsHighSurrogate(u[i]) && i + 1 < n && IsLowSurrogate(u[i + 1])) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (u[i + 1] - 0xDC00u);
                ++i;
            } else if (IsHighSurrogate(u[i]) || IsLowSurrogate(u[i])) {
                cp = kReplacement;
            }
            if (cp < 0x800) {
                *out++ = static_cast<char>(0xC0 | (cp >> 6));
            } else if (cp < 0x10000) {
                *out++ = static_cast<char>(0xE0 | (cp >> 12));
                *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            } else {
                *out++ = static_cast<char>(0xF0 | (cp >> 18));
                *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            }
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::size_t Utf8PieceEnd(std::u16string_view text, std::size_t end) {
    if (end == 0 || end >= text.size()) {
        return std::min(end, text.size());
    }
    const char16_t last = text[end - 1];
    const char16_t next = text[end];
    // A high surrogate before a low one is one character; a CR before a LF
    // is one line break. Anything else may be cut: a lone surrogate is
    // U+FFFD on either side of the cut.
    const bool joined =
        (IsHighSurrogate(last) && IsLowSurrogate(next)) || (last == u'\r' && next == u'\n');
    return joined ? end + 1 : end;
}

std::string EncodeUtf8(std::u16string_view text, bool keepCrLf) {
    // A piece at a time through a small buffer: no need to size the result
    // for the worst case of three bytes per unit.
    constexpr std::size_t kPieceUnits = 4096;
    char buffer[kUtf8BytesPerUnit * (kPieceUnits + 1)];
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = Utf8PieceEnd(text, at + kPieceUnits);
        char* filled = EncodeUtf8Into(text.substr(at, end - at), keepCrLf, buffer);
        out.append(buffer, static_cast<std::size_t>(filled - buffer));
        at = end;
    }
    return out;
}

} // namespace velmora::textfile
