// Between the core's texts (UTF-8 and UTF-16 in char16_t) and the wide
// strings of the Windows interfaces, whose wchar_t is the same 16-bit unit.
#pragma once

#include <string>
#include <string_view>

namespace velmora::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows strings are UTF-16");

std::wstring Wide(std::u16string_view text);
std::wstring WideFromUtf8(std::string_view text);
std::u16string Utf16(std::wstring_view text);
std::string Utf8(std::wstring_view text);

} // namespace velmora::win32
