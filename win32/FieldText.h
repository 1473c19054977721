// A field's text as other programs ask for it: the view keeps each line
// break as one LF, they expect an edit control's CR LF. These count and copy
// without making the whole CR LF text first, which for a ciphered text would
// be tens of megabytes per question.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::win32 {

// The length of `lines` with every LF as CR LF.
std::size_t CrLfLength(std::u16string_view lines);

// Copies the start of `lines` into `out`, every LF as CR LF, at most `room`
// units; a CR LF or a surrogate pair that does not fit whole is left out.
// Returns the units written.
std::size_t CopyCrLf(std::u16string_view lines, wchar_t* out, std::size_t room);

// The first at most `limit` units of `lines` with CR LF, cut as CopyCrLf cuts.
std::wstring CrLfPrefix(std::u16string_view lines, std::size_t limit);

} // namespace velmora::win32
