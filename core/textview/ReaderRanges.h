// The pieces of a view's text a screen reader asks for: the character, the
// word, the row or the line at a position. Each is found from the row index
// and a bounded walk, never from the whole text, so that a reader moving
// the caret through millions of figures costs the same at every step.
#pragma once

#include "core/textview/TextView.h"

#include <cstddef>

namespace velmora::textview {

enum class ReaderUnit {
    Character, // one character; a surrogate pair is one
    Word,      // a run of word units, of blanks or of other characters
    Row,       // a row as it is shown, with its line break if it ends in one
    Line,      // from line break to line break, with the break
};

struct ReaderRange {
    std::size_t from;
    std::size_t to;
    friend bool operator==(const ReaderRange&, const ReaderRange&) = default;
};

// A row, line or word longer than this is handed out in pieces of this
// size counted from its start (cut only between whole characters): a
// reader speaks a few words of it, and a line of millions of figures would
// otherwise be copied into every answer.
inline constexpr std::size_t kReaderPiece = std::size_t{1} << 16;

// The range of `unit` that holds `position` (at the text's end: the last
// one, which may be empty).
ReaderRange ReaderRangeAt(const TextView& view, std::size_t position, ReaderUnit unit);

} // namespace velmora::textview
