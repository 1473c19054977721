// The encoding conversions behind the text files and the standard streams.
// Malformed input never fails: each bad piece becomes U+FFFD, so that a
// damaged file still opens and shows where it is damaged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::textfile {

inline constexpr char16_t kReplacement = u'\uFFFD';

// UTF-8 to UTF-16. Each maximal ill-formed subsequence (a stray byte, a
// cut-off sequence, an overlong form, an encoded surrogate, a value past
// U+10FFFF) becomes one U+FFFD, the way the Unicode Standard recommends.
// With normalizeBreaks, as NormalizeLineBreaks in the same pass.
std::u16string DecodeUtf8(std::string_view bytes, bool normalizeBreaks);

// UTF-16 in either byte order. An odd last byte cannot be half a character
// of anything meaningful: it becomes U+FFFD rather than vanishing silently.
// Unpaired surrogates are kept: the text is code units, and a text saved and
// opened again must come back unchanged.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian, bool normalizeBreaks);

// A file's bytes as the text a field holds: the byte-order mark FF FE,
// FE FF or EF BB BF decides the encoding and is dropped; a text without one
// goes to `unmarked`, the system's own 8-bit reading. Line breaks become
// CR LF either way (`unmarked` sees to its own).
std::u16string DecodeByMark(std::string_view bytes, std::u16string (*unmarked)(std::string_view));

// Every CR LF, lone CR and lone LF becomes CR LF. When that takes a new
// buffer, the old one is wiped before it is freed: the text may be the code.
std::u16string NormalizeLineBreaks(std::u16string text);

// Overwrites memory with zeros in a way the compiler may not drop, for
// buffers that held what was read (which may be the code).
void WipeRead(void* data, std::size_t size) noexcept;

// UTF-16 to UTF-8. Unpaired surrogates have no UTF-8 form and become U+FFFD.
// Unless keepCrLf, each CR LF pair becomes a single LF (lone CR and LF stay).
std::string EncodeUtf8(std::u16string_view text, bool keepCrLf);

// The most UTF-8 bytes a code unit can give (a pair gives four for two).
inline constexpr std::size_t kUtf8BytesPerUnit = 3;

// EncodeUtf8 into `out`, which has room for kUtf8BytesPerUnit bytes per
// unit; gives the end of what it wrote.
char* EncodeUtf8Into(std::u16string_view text, bool keepCrLf, char* out);

// Where to end a piece of text that should end at `end` so that encoding
// the pieces apart gives what encoding the whole gives: `end`, or one unit
// further where a surrogate pair or a CR LF would be cut.
std::size_t Utf8PieceEnd(std::u16string_view text, std::size_t end);

} // namespace velmora::textfile
