// Text files come from anywhere: any byte-order mark or none, UTF-16 cut off
// in the middle, damaged UTF-8, binary files. Input: the file's bytes.
//
// Reading must never crash, and what it gives must be a text a field can
// hold and save again:
// - every line break is CR LF: no lone CR, no lone LF;
// - saving it and reading it back gives it unchanged, and so does writing it
//   as UTF-16 big-endian, or (when it is well-formed UTF-16) as UTF-8, each
//   with its mark;
// - a file that starts with a UTF-16 mark reads as its code units (an odd
//   last byte as U+FFFD) with the line breaks made CR LF, exactly;
// - everything else reads as UTF-8 here (the C locale), which can only give
//   well-formed UTF-16.
// The same bytes also go through the other 8-bit character sets a locale may
// have (through iconv; the first byte picks one), which must give CR LF
// breaks only and never more than two code units per byte.
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "Platform.h"
#include "TextFile.h"

namespace {

using velmora::textfile::DecodeText;
using velmora::textfile::EncodeText;

// Single-byte, multi-byte, stateful, and one that gives two code units for
// some bytes.
constexpr const char* Codesets[] = {"ISO-8859-1", "WINDOWS-1252", "KOI8-R",     "SHIFT_JIS",
                                    "GB18030",    "ISO-2022-JP",  "BIG5-HKSCS", "UTF-7"};

bool High(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool Low(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

bool OnlyCrLfBreaks(const std::u16string& t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == u'\r' && (i + 1 == t.size() || t[i + 1] != u'\n')) {
            return false;
        }
        if (t[i] == u'\n' && (i == 0 || t[i - 1] != u'\r')) {
            return false;
        }
    }
    return true;
}

bool WellFormed(const std::u16string& t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (High(t[i]) && i + 1 < t.size() && Low(t[i + 1])) {
            ++i;
        } else if (High(t[i]) || Low(t[i])) {
            return false;
        }
    }
    return true;
}

// The plain reading of UTF-16 bytes, written out longhand.
std::u16string ReferenceUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        units += static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    if (bytes.size() % 2 != 0) {
        units += u'\uFFFD';
    }
    std::u16string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == u'\r' || units[i] == u'\n') {
            text += u"\r\n";
            if (units[i] == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n') {
                ++i;
            }
        } else {
            text += units[i];
        }
    }
    return text;
}

std::string BigEndianFile(const std::u16string& t) {
    std::string bytes = "\xFE\xFF";
    for (char16_t u : t) {
        bytes += static_cast<char>(u >> 8);
        bytes += static_cast<char>(u & 0xFF);
    }
    return bytes;
}

// For well-formed text only.
std::string Utf8File(const std::u16string& t) {
    std::string bytes = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < t.size(); ++i) {
        char32_t c = t[i];
        if (High(t[i])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (t[++i] - 0xDC00U);
        }
        auto put = [&bytes](char32_t v) { bytes += static_cast<char>(v); };
        if (c < 0x80) {
            put(c);
        } else if (c < 0x800) {
            put(0xC0 | c >> 6);
            put(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            put(0xE0 | c >> 12);
            put(0x80 | (c >> 6 & 0x3F));
            put(0x80 | (c & 0x3F));
        } else {
            put(0xF0 | c >> 18);
            put(0x80 | (c >> 12 & 0x3F));
            put(0x80 | (c >> 6 & 0x3F));
            put(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = DecodeText(bytes);

    FUZZ_CHECK(OnlyCrLfBreaks(text));
    FUZZ_CHECK(text.size() <= 2 * size + 1);
    if (bytes.starts_with("\xFF\xFE")) {
        FUZZ_CHECK(text == ReferenceUtf16(bytes.substr(2), false));
    } else if (bytes.starts_with("\xFE\xFF")) {
        FUZZ_CHECK(text == ReferenceUtf16(bytes.substr(2), true));
    } else {
        FUZZ_CHECK(WellFormed(text));
    }

    const std::string saved = EncodeText(text);
    FUZZ_CHECK(saved.size() == 2 + 2 * text.size() && saved.starts_with("\xFF\xFE"));
    FUZZ_CHECK(DecodeText(saved) == text);
    FUZZ_CHECK(DecodeText(BigEndianFile(text)) == text);
    if (WellFormed(text)) {
        FUZZ_CHECK(DecodeText(Utf8File(text)) == text);
    }

    if (size > 0) {
        const char* codeset = Codesets[data[0] % std::size(Codesets)];
        const std::u16string other = velmora::textfile::platform::DecodeWithCodeset(bytes, codeset);
        FUZZ_CHECK(OnlyCrLfBreaks(other));
        FUZZ_CHECK(other.size() <= 2 * size + 1);
    }
    return 0;
}
