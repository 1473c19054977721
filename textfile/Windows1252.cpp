/*
 * Converts between Windows-1252 bytes and UTF-16, and picks the decoder for bytes whose encoding
 * is unknown. That choice takes a full UTF-8 validity pass first, and one malformed sequence
 * anywhere sends the whole input to Windows-1252. A single table serves both directions, so
 * encoding and decoding stay inverse.
 */
#include "Windows1252.h"

#include "Unicode.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace velmora::textfile {

namespace {

// 80-9F; the unassigned bytes keep their own value (C1 controls).
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

char16_t Windows1252Char(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80u] : char16_t{byte};
}

std::optional<char> Windows1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    // Searches the decoding table backwards: 20AC sits at index 0 and gives byte 80. The character
    // U+0080 is not in the table, so it has no byte, while U+0081 is and maps to itself.
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

// The length of the valid UTF-8 sequence at s[i], or 0.
std::size_t SequenceLength(const unsigned char* s, std::size_t i, std::size_t n) {
    const unsigned char lead = s[i];
    std::size_t need = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        lo = lead == 0xE0 ? 0xA0 : 0x80; // no overlong form
        hi = lead == 0xED ? 0x9F : 0xBF; // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        lo = lead == 0xF0 ? 0x90 : 0x80; // no overlong form
        hi = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    } else {
        // A stray continuation byte (80-BF), C0 and C1 (overlong only) and F5-FF can never lead a
        // sequence.
        return 0;
    }
    // The lead counts too: E2 82 at the end leaves 2 bytes where need is 2, so it is cut off.
    if (n - i <= need) {
        return 0;
    }
    for (std::size_t k = 1; k <= need; ++k) {
        if (s[i + k] < lo || s[i + k] > hi) {
            return 0;
        }
        // The narrowed range binds only the second byte: E0 A0 80 is valid although its last byte
        // is below A0.
        lo = 0x80;
        hi = 0xBF;
    }
    return need + 1;
}

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // Most files are mostly ASCII: step over eight such bytes at a time.
        while (n - i >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, s + i, 8);
            if ((word & 0x8080808080808080ull) != 0) {
                break;
            }
            i += 8;
        }
        // The word loop can end exactly at n, where reading s[i] would overrun.
        if (i == n) {
            break;
        }
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(s, i, n);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::u16string DecodeWindows1252(std::string_view bytes, bool normalizeBreaks) {
    std::u16string text(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[i] = Windows1252Char(static_cast<unsigned char>(bytes[i]));
    }
    return normalizeBreaks ? NormalizeLineBreaks(std::move(text)) : text;
}

std::optional<std::string> EncodeWindows1252(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t c : text) {
        const std::optional<char> byte = Windows1252Byte(c);
        // One character without a byte fails the whole text; surrogates have none either.
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(*byte);
    }
    return bytes;
}

std::u16string DecodeUtf8OrWindows1252(std::string_view bytes) {
    // A final lone E9 needs two more bytes, so the text is read as Windows-1252 and the byte
    // becomes U+00E9.
    return IsValidUtf8(bytes) ? DecodeUtf8(bytes, true) : DecodeWindows1252(bytes, true);
}

} // namespace velmora::textfile
