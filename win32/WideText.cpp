/*
 * Converts text between char16_t and wchar_t unit by unit, and reaches UTF-8 by way of UTF-16 in
 * both directions.
 */
#include "WideText.h"

#include "Unicode.h"

namespace velmora::win32 {

std::wstring Wide(std::u16string_view text) {
    return {text.begin(), text.end()};
}

std::wstring WideFromUtf8(std::string_view text) {
    return Wide(textfile::DecodeUtf8(text, false));
}

std::u16string Utf16(std::wstring_view text) {
    return {text.begin(), text.end()};
}

std::string Utf8(std::wstring_view text) {
    return textfile::EncodeUtf8(Utf16(text), true);
}

} // namespace velmora::win32
