#include "core/textview/ReaderRanges.h"

#include "core/textview/Characters.h"

#include <algorithm>

namespace velmora::textview {

namespace {

bool SplitsPair(const std::u16string& text, std::size_t position) {
    return position > 0 && position < text.size() && IsHigh(text[position - 1]) &&
           IsLow(text[position]);
}

// The piece of [from, to) that holds `position`, when the range is too long
// to hand out whole.
ReaderRange Piece(const std::u16string& text, std::size_t from, std::size_t to,
                  std::size_t position) {
    if (to - from <= kReaderPiece)
        return {from, to};
    const auto start = [&](std::size_t index) {
        const std::size_t at = std::min(to, from + index * kReaderPiece);
        return SplitsPair(text, at) ? at + 1 : at;
    };
    std::size_t index = (position - from) / kReaderPiece;
    // A piece's start moved past a pair may have left `position` in the
    // piece before.
    if (index > 0 && position < start(index))
        --index;
    return {start(index), start(index + 1)};
}

enum class Kind { Word, Blank, Other, Break };

Kind KindOf(char16_t unit) {
    if (unit == u'\n')
        return Kind::Break;
    if (IsWordUnit(unit))
        return Kind::Word;
    return IsBlank(unit) ? Kind::Blank : Kind::Other;
}

ReaderRange WordAt(const std::u16string& text, std::size_t position) {
    if (position >= text.size())
        return {text.size(), text.size()};
    const Kind kind = KindOf(text[position]);
    if (kind == Kind::Break)
        return {position, position + 1};
    // At most a piece either side, so that a run of millions of figures
    // costs no more than a short one.
    const std::size_t low = position - std::min(position, kReaderPiece / 2);
    const std::size_t high = std::min(text.size(), position + kReaderPiece / 2);
    std::size_t from = position;
    while (from > low && KindOf(text[from - 1]) == kind)
        --from;
    std::size_t to = position + 1;
    while (to < high && KindOf(text[to]) == kind)
        ++to;
    if (SplitsPair(text, from))
        ++from;
    if (SplitsPair(text, to))
        --to;
    return {from, to};
}

} // namespace

ReaderRange ReaderRangeAt(const TextView& view, std::size_t position, ReaderUnit unit) {
    const std::u16string& text = view.Buffer();
    const TextLayout& layout = view.Layout();
    position = std::min(position, text.size());
    if (SplitsPair(text, position))
        --position;
    switch (unit) {
    case ReaderUnit::Character: {
        if (position == text.size())
            return {position, position};
        const bool pair = IsHigh(text[position]) && SplitsPair(text, position + 1);
        return {position, position + (pair ? 2 : 1)};
    }
    case ReaderUnit::Word:
        return WordAt(text, position);
    case ReaderUnit::Row: {
        const std::size_t row = layout.RowOf(position);
        const std::size_t from = layout.RowStart(row);
        const std::size_t to = row + 1 < layout.RowCount() ? layout.RowStart(row + 1) : text.size();
        return Piece(text, from, to, position);
    }
    case ReaderUnit::Line: {
        // The walk over wrapped rows stops a piece away either side: a
        // wrapped line of millions of figures has hundreds of thousands.
        std::size_t first = layout.RowOf(position);
        while (first > 0 && layout.Wrapped(first - 1) &&
               position - layout.RowStart(first) < kReaderPiece)
            --first;
        std::size_t last = layout.RowOf(position);
        while (layout.Wrapped(last) && layout.RowStart(last + 1) - position < kReaderPiece)
            ++last;
        const std::size_t from = layout.RowStart(first);
        const std::size_t to =
            last + 1 < layout.RowCount() ? layout.RowStart(last + 1) : text.size();
        return Piece(text, from, to, position);
    }
    }
    return {position, position};
}

} // namespace velmora::textview
