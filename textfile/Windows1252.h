// Files without a byte-order mark on systems whose own encoding is UTF-8.
//
// Today's files there are UTF-8, but a file written on Windows in its usual
// 8-bit code page would lose every accented letter to U+FFFD, and saving it
// would make the loss permanent. Bytes that are not valid UTF-8 throughout
// are therefore read as Windows-1252, in which every byte is a character.
//
// Kept apart from the UTF-8 decoder so that its fast path stays as it is:
// the check is a pass of its own before the decoding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::textfile {

// Whether the bytes are well-formed UTF-8 throughout: no stray or missing
// continuation byte, no overlong form, no encoded surrogate, nothing past
// U+10FFFF. Exactly the bytes that DecodeUtf8 decodes without U+FFFD.
bool IsValidUtf8(std::string_view bytes);

// Windows-1252 to UTF-16. Every byte is one character: the 27 letters and
// signs at 80-9F where that code page has them, the C1 control of the same
// value for its five unassigned bytes (81, 8D, 8F, 90, 9D), and the same
// value everywhere else. With normalizeBreaks, every CR LF, lone CR and lone
// LF becomes CR LF.
std::u16string DecodeWindows1252(std::string_view bytes, bool normalizeBreaks);

// UTF-16 to Windows-1252, or nullopt when a character has no byte there.
// DecodeWindows1252 of the result gives the text back.
std::optional<std::string> EncodeWindows1252(std::u16string_view text);

// A file without a mark on a UTF-8 system: UTF-8 when the bytes are valid
// UTF-8, else Windows-1252; line breaks as CR LF either way.
std::u16string DecodeUtf8OrWindows1252(std::string_view bytes);

} // namespace velmora::textfile
