// Standard output gets a text as UTF-8, encoded a piece at a time. Input: the
// first byte picks the piece size (1 to 64 code units, so that a short input
// crosses many piece borders); every further byte is one code unit, drawn so
// that ASCII runs, line breaks, surrogates (paired, lone, reversed) and other
// characters are all a byte away:
//   00-7F  that ASCII character (CR and LF included)
//   80-9F  a high surrogate     A0-BF  a low surrogate
//   C0-FF  one of a few other characters of one, two and three bytes in UTF-8
//
// The pieces joined must be exactly the whole text's encoding, and that
// must equal a plain one-unit-at-a-time encoder, with the line breaks of
// standard output and in both line-break modes of the encoder.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "Platform.h"
#include "StandardStreams.h"
#include "Unicode.h"

namespace {

using namespace velmora::textfile;

constexpr char16_t Others[] = {0x00A0, 0x00E9, 0x07FF, 0x0800, 0x20AC,
                               0xD7FF, 0xE000, 0xFEFF, 0xFFFD, 0xFFFF};

char16_t Unit(std::uint8_t b) {
    if (b < 0x80) {
        return b;
    }
    if (b < 0xA0) {
        return static_cast<char16_t>(0xD800 + (b - 0x80) * 0x1F);
    }
    if (b < 0xC0) {
        return static_cast<char16_t>(0xDC00 + (b - 0xA0) * 0x1F);
    }
    return Others[(b - 0xC0) % std::size(Others)];
}

bool High(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool Low(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

void PutCodePoint(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The encoding, written the plain way.
std::string Plain(const std::u16string& t, bool keepCrLf) {
    std::string out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (High(t[i]) && i + 1 < t.size() && Low(t[i + 1])) {
            PutCodePoint(0x10000 + ((t[i] - 0xD800u) << 10) + (t[i + 1] - 0xDC00u), out);
            ++i;
        } else if (High(t[i]) || Low(t[i])) {
            PutCodePoint(0xFFFD, out);
        } else if (!(t[i] == u'\r' && !keepCrLf && i + 1 < t.size() && t[i + 1] == u'\n')) {
            PutCodePoint(t[i], out);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t pieceUnits = 1 + data[0] % 64;
    std::u16string text;
    for (std::size_t i = 1; i < size; ++i) {
        text += Unit(data[i]);
    }

    const std::string whole = EncodeForStandardOutput(text);
    FUZZ_CHECK(whole == Plain(text, platform::kCrLfLineBreaks));
    FUZZ_CHECK(EncodeUtf8(text, !platform::kCrLfLineBreaks) ==
               Plain(text, !platform::kCrLfLineBreaks));

    std::string joined;
    const bool all = EncodeForStandardOutputInPieces(text, pieceUnits, [&](std::string_view piece) {
        FUZZ_CHECK(!piece.empty());
        FUZZ_CHECK(piece.size() <= kUtf8BytesPerUnit * (pieceUnits + 1));
        joined += piece;
        return true;
    });
    FUZZ_CHECK(all);
    FUZZ_CHECK(joined == whole);
    return 0;
}
