// The plain side of the strong form: a text's code units as compact bytes
// and back, and the size classes the bytes are padded to.
//
// The bytes are UTF-8 that also carries lone surrogates: a high surrogate
// followed by a low one is one character of four bytes; every other code
// unit, a lone surrogate too, takes the one to three bytes of its own value.
// So every UTF-16 text comes back unit for unit, NUL and CR LF included,
// and an English text takes a byte a character. The reader accepts only
// what the writer makes (shortest forms, no pair written as two halves).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora::strong {

// The number of bytes the text takes.
std::size_t EncodedSize(std::u16string_view text);

// The size class of n bytes: n rounded up so that only its highest
// floor(log2(floor(log2 n))) + 1 bits may be set (at most about 12 % more).
std::size_t PaddedSize(std::size_t n);

// Writes a text's bytes in portions of any size.
class TextEncoder {
  public:
    explicit TextEncoder(std::u16string_view text) : text_(text) {}
    ~TextEncoder();
    TextEncoder(const TextEncoder&) = delete;
    TextEncoder& operator=(const TextEncoder&) = delete;

    // Writes up to room bytes to out; returns how many. Fewer than room only
    // at the end of the text.
    std::size_t Fill(std::uint8_t* out, std::size_t room);

  private:
    std::u16string_view text_;
    std::size_t at_ = 0;
    // A character's bytes that did not fit the last portion.
    std::array<std::uint8_t, 4> pending_{};
    std::size_t pendingAt_ = 0;
    std::size_t pendingSize_ = 0;
};

// Reads a text's bytes, in portions of any size, into `units` code units.
class TextDecoder {
  public:
    TextDecoder(char16_t* out, std::size_t units) : out_(out), unitsLeft_(units) {}
    ~TextDecoder();
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    // Reads count bytes: the text's, then zeros only. False for bytes the
    // encoder does not write.
    bool Feed(const std::uint8_t* bytes, std::size_t count);
    // Whether every unit has come and no character is left unfinished.
    bool Complete() const { return unitsLeft_ == 0 && heldSize_ == 0; }

  private:
    bool Emit(char16_t unit);
    bool Finish();

    char16_t* out_;
    std::size_t unitsLeft_;
    std::array<std::uint8_t, 4> held_{};
    std::size_t heldSize_ = 0;
    std::size_t needed_ = 0;
    bool lastWasHigh_ = false;
};

} // namespace velmora::strong
