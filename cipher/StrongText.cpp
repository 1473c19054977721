// Code units to compact bytes and back, and the size classes (StrongText.h).
#include "StrongText.h"

#include <bit>

#include "Cipher.h"

namespace velmora::strong {

namespace {

bool IsHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

bool IsLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The bytes of one character at text[at] (one unit, or a surrogate pair):
// how many units it took.
std::size_t EncodeOne(std::u16string_view text, std::size_t at, std::array<std::uint8_t, 4>& out,
                      std::size_t& size) {
    const char32_t u = text[at];
    if (u < 0x80) {
        out[0] = static_cast<std::uint8_t>(u);
        size = 1;
        return 1;
    }
    if (u < 0x800) {
        out[0] = static_cast<std::uint8_t>(0xC0 | u >> 6);
        out[1] = static_cast<std::uint8_t>(0x80 | (u & 0x3F));
        size = 2;
        return 1;
    }
    // A high surrogate at the end of the text, or without a low one after it, falls through to
    // three bytes: D800 alone becomes ED A0 80.
    if (IsHigh(text[at]) && at + 1 < text.size() && IsLow(text[at + 1])) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80.
        const char32_t c = 0x10000 + ((u - 0xD800) << 10) + (text[at + 1] - 0xDC00U);
        out[0] = static_cast<std::uint8_t>(0xF0 | c >> 18);
        out[1] = static_cast<std::uint8_t>(0x80 | (c >> 12 & 0x3F));
        out[2] = static_cast<std::uint8_t>(0x80 | (c >> 6 & 0x3F));
        out[3] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        size = 4;
        return 2;
    }
    out[0] = static_cast<std::uint8_t>(0xE0 | u >> 12);
    out[1] = static_cast<std::uint8_t>(0x80 | (u >> 6 & 0x3F));
    out[2] = static_cast<std::uint8_t>(0x80 | (u & 0x3F));
    size = 3;
    return 1;
}

} // namespace

// Must choose the same lengths as EncodeOne, case by case, or the size would not match what
// TextEncoder writes.
std::size_t EncodedSize(std::u16string_view text) {
    std::size_t size = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u < 0x80) {
            size += 1;
        } else if (u < 0x800) {
            size += 2;
        } else if (IsHigh(u) && i + 1 < text.size() && IsLow(text[i + 1])) {
            size += 4;
            ++i;
        } else {
            size += 3;
        }
    }
    return size;
}

std::size_t PaddedSize(std::size_t n) {
    // For n = 0 the bit width is 0, so e would wrap around and the shift below would be undefined.
    if (n < 2) {
        return n;
    }
    // e is the place of the highest set bit and s the number of bits that e itself takes; the low
    // e - s bits are rounded away. For n = 1000, e = 9, s = 4 and mask = 31, so the result is
    // 1024.
    const auto e = static_cast<std::size_t>(std::bit_width(n) - 1);
    const auto s = static_cast<std::size_t>(std::bit_width(e));
    const std::size_t mask = (std::size_t{1} << (e - s)) - 1;
    return (n + mask) & ~mask;
}

TextEncoder::~TextEncoder() {
    SecureWipe(pending_.data(), pending_.size());
}

std::size_t TextEncoder::Fill(std::uint8_t* out, std::size_t room) {
    std::size_t written = 0;
    while (written < room) {
        // Most texts are mostly ASCII: a byte a unit, straight through.
        if (pendingAt_ == pendingSize_) {
            // Runs only when no bytes are pending, since otherwise later characters would overtake
            // them.
            while (written < room && at_ < text_.size() && text_[at_] < 0x80) {
                out[written++] = static_cast<std::uint8_t>(text_[at_++]);
            }
            // Without this stop a further character would be encoded and its first byte written
            // past room.
            if (written == room) {
                break;
            }
        }
        if (pendingAt_ == pendingSize_) {
            if (at_ == text_.size()) {
                break;
            }
            // at_ moves past the whole character at once; its bytes may still go out over several
            // calls, from pending_.
            at_ += EncodeOne(text_, at_, pending_, pendingSize_);
            pendingAt_ = 0;
        }
        out[written++] = pending_[pendingAt_++];
    }
    return written;
}

TextDecoder::~TextDecoder() {
    SecureWipe(held_.data(), held_.size());
}

// Every decoded unit passes through here, so out_ never runs past the given number of units and
// lastWasHigh_ always describes the unit just written.
bool TextDecoder::Emit(char16_t unit) {
    if (unitsLeft_ == 0) {
        return false;
    }
    *out_++ = unit;
    --unitsLeft_;
    lastWasHigh_ = IsHigh(unit);
    return true;
}

bool TextDecoder::Finish() {
    const auto& b = held_;
    heldSize_ = 0;
    // No test for a longer form than needed: Feed already refuses the lead bytes C0 and C1, the
    // only ones that could start one.
    if (needed_ == 2) {
        return Emit(static_cast<char16_t>((b[0] & 0x1FU) << 6 | (b[1] & 0x3FU)));
    }
    if (needed_ == 3) {
        const auto u =
            static_cast<char16_t>((b[0] & 0x0FU) << 12 | (b[1] & 0x3FU) << 6 | (b[2] & 0x3FU));
        // A pair is written as one character of four bytes, never as its two
        // halves.
        if (u < 0x800 || (IsLow(u) && lastWasHigh_)) {
            return false;
        }
        return Emit(u);
    }
    const char32_t c =
        (b[0] & 0x07U) << 18 | (b[1] & 0x3FU) << 12 | (b[2] & 0x3FU) << 6 | (b[3] & 0x3FU);
    // F0 can lead to values below 0x10000 and F4 to values above 0x10FFFF, so both ends are
    // tested. Room for two units is required before the first is written, so that no half pair is
    // left behind.
    if (c < 0x10000 || c > 0x10FFFF || unitsLeft_ < 2) {
        return false;
    }
    Emit(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
    return Emit(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
}

bool TextDecoder::Feed(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t b = bytes[i];
        // held_ and needed_ outlast the call, so a character cut between two portions goes on
        // here.
        if (heldSize_ > 0) {
            if ((b & 0xC0) != 0x80) {
                return false;
            }
            held_[heldSize_++] = b;
            if (heldSize_ == needed_ && !Finish()) {
                return false;
            }
            continue;
        }
        // Only the unit count tells a NUL of the text from padding: a zero byte is a unit while
        // units are left, and padding afterwards.
        if (unitsLeft_ == 0) {
            // The padding after the text.
            if (b != 0) {
                return false;
            }
            continue;
        }
        if (b < 0x80) {
            // Cannot fail, as unitsLeft_ was found above zero just before.
            Emit(b);
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF) {
            needed_ = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            needed_ = 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            needed_ = 4;
        } else {
            // A continuation byte with no character begun ends here, as do C0, C1 and F5 to FF.
            return false;
        }
        held_[0] = b;
        heldSize_ = 1;
    }
    return true;
}

} // namespace velmora::strong
