// Character classes the view needs, on UTF-16 code units, without a
// toolkit's tables.
#pragma once

namespace velmora::textview {

constexpr bool IsHigh(char16_t c) {
    return c >= 0xD800 && c < 0xDC00;
}

constexpr bool IsLow(char16_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

constexpr bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Blanks a wrapped row may end in and that word moves skip.
constexpr bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// Part of a word for word moves and double clicks: letters, figures and
// '_'. Outside Latin-1 every character counts as a letter except the
// blanks, breaks and punctuation blocks, which is close enough for caret
// moves and needs no tables.
constexpr bool IsWordUnit(char16_t c) {
    if (c < 0x80)
        return c == u'_' || IsDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (c < 0x100)
        return c == 0xAA || c == 0xB5 || c == 0xBA || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    if (IsBlank(c) || (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
        (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF0F) || c == 0xFFFC || c == 0xFFFD)
        return false;
    return true;
}

} // namespace velmora::textview
