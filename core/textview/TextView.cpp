// The view's text, scrolling, mouse, input methods and painting; editing is
// in TextEditing.cpp.
#include "core/textview/TextView.h"

#include "core/textview/Characters.h"
#include "core/textview/LineBreaks.h"

#include <algorithm>
#include <cmath>

namespace velmora::textview {

namespace {

// How far either side of the caret an input method sees its row.
constexpr std::size_t kReach = 160;

} // namespace

// Laying out the empty text at once gives the row and scroll methods an index and a line height to
// work with before any text or size is set.
TextView::TextView(const TextMeasurer& measurer) : measurer_(&measurer) {
    Relayout();
}

void TextView::SetText(std::u16string&& text) {
    ToViewBreaks(text);
    text_.swap(text);
    try {
        Relayout();
    } catch (...) {
        text_.swap(text);
        throw;
    }
    // The old text is freed at once, not when the caller's string goes.
    text = std::u16string();
    // Reset only after the layout has succeeded, so that a throw above leaves caret, scroll and
    // undo history matching the old text.
    caret_ = anchor_ = 0;
    caretEndsRow_ = false;
    goalX_ = -1;
    firstRow_ = 0;
    scrollX_ = 0;
    undo_.clear();
    redo_.clear();
    undo_.shrink_to_fit();
    preedit_.clear();
}

std::u16string TextView::Text() const {
    return ToCrLf(text_);
}

std::u16string TextView::SelectedText() const {
    return ToCrLf(
        std::u16string_view(text_).substr(SelectionStart(), SelectionEnd() - SelectionStart()));
}

void TextView::SetFont(const TextMeasurer& measurer) {
    measurer_ = &measurer;
    Relayout();
}

void TextView::SetWrap(bool wrap) {
    if (wrap == wrap_)
        return;
    wrap_ = wrap;
    Relayout();
}

void TextView::SetViewSize(double width, double height) {
    // Compared before width_ is overwritten. Without wrapping, rows end only at line breaks, so a
    // new size changes just the scroll limits.
    const bool rewrap = wrap_ && width != width_;
    width_ = width;
    height_ = height;
    if (rewrap)
        Relayout();
    else
        ClampScroll();
}

double TextView::WrapWidth() const {
    // Never below 1, since TextLayout takes 0 or less as no wrapping and width_ is 0 until the
    // first SetViewSize. A view 100 wide wraps at 91.
    return std::max(1.0, width_ - 2 * kMargin - 1);
}

void TextView::Relayout() {
    // VisibleRows and RowAt divide by this, so it must not be zero.
    lineHeight_ = std::max(1.0, measurer_->LineHeight());
    layout_.Reset(&text_, *measurer_, wrap_ ? WrapWidth() : 0.0);
    // Rows re-broken elsewhere may leave the caret inside a row.
    caretEndsRow_ = CaretEndsRow();
    ClampScroll();
}

std::size_t TextView::VisibleRows() const {
    // Whole rows only: height 110 and line height 20 give floor(106 / 20) = 5. At least 1 even in
    // a view of no height, where a negative result could not be cast and EnsureCaretVisible would
    // scroll past the caret.
    return static_cast<std::size_t>(std::max(1.0, std::floor((height_ - kMargin) / lineHeight_)));
}

std::size_t TextView::LastFirstRow() const {
    const std::size_t rows = layout_.RowCount();
    const std::size_t visible = VisibleRows();
    // Row counts are unsigned, so a text shorter than the view must not reach the subtraction.
    return rows > visible ? rows - visible : 0;
}

double TextView::ContentWidth() const {
    return wrap_ ? 0.0 : layout_.WidestRow() + 2 * kMargin + 1;
}

void TextView::ClampScroll() {
    firstRow_ = std::min(firstRow_, LastFirstRow());
    // The inner max keeps the upper limit from falling below 0, which std::clamp requires. With
    // wrapping ContentWidth is 0, so this also takes the scroll back to the left edge.
    scrollX_ = std::clamp(scrollX_, 0.0, std::max(0.0, ContentWidth() - width_));
}

void TextView::ScrollToRow(std::size_t row) {
    firstRow_ = row;
    ClampScroll();
}

void TextView::ScrollToX(double x) {
    scrollX_ = x;
    ClampScroll();
}

bool TextView::CaretEndsRow() const {
    const std::size_t row = layout_.RowOf(caret_);
    // The flag is only a request and counts where the caret stands at a wrap. With wrapped rows
    // starting at 0 and 10 and the caret at 10, RowOf gives row 1 and the caret is drawn at the
    // end of row 0.
    return caretEndsRow_ && row > 0 && layout_.RowStart(row) == caret_ && layout_.Wrapped(row - 1);
}

std::size_t TextView::CaretRow() const {
    const std::size_t row = layout_.RowOf(caret_);
    return CaretEndsRow() ? row - 1 : row;
}

double TextView::CaretX() const {
    return layout_.XOf(CaretRow(), caret_);
}

TextView::Point TextView::CaretPoint() const {
    // Converted before subtracting: a caret above the first row shown gives a negative offset,
    // which unsigned rows would wrap round.
    const auto row = static_cast<double>(CaretRow());
    return {kMargin + CaretX() - scrollX_,
            kMargin + (row - static_cast<double>(firstRow_)) * lineHeight_};
}

void TextView::EnsureCaretVisible() {
    // Rows scroll just far enough: for caret row 12 with 5 visible, firstRow_ becomes 8.
    const std::size_t row = CaretRow();
    if (row < firstRow_)
        firstRow_ = row;
    else if (row >= firstRow_ + VisibleRows())
        firstRow_ = row - VisibleRows() + 1;
    // Sideways the view jumps further, so that typing on does not scroll at every character. With
    // 400 of text width, a caret at x 1000 scrolls to 700 and stands three quarters across; going
    // left, it lands a quarter in.
    if (!wrap_) {
        const double x = CaretX();
        const double width = width_ - 2 * kMargin - 1;
        if (x < scrollX_)
            scrollX_ = std::max(0.0, x - width / 4);
        else if (x > scrollX_ + width)
            scrollX_ = x - width * 3 / 4;
    }
    ClampScroll();
}

// The character boundary in the row nearest to x; right of the row's end,
// where End goes.
std::size_t TextView::NearestPosition(std::size_t row, double x) const {
    const std::size_t before = layout_.PositionBefore(row, x);
    const std::size_t end = LineEnd(row);
    if (before >= end)
        return end;
    const std::size_t after = NextPosition(before);
    // A tie goes to the character's start: for one from 10 to 18, x = 14 gives the position before
    // it and 15 the one after.
    return x - layout_.XOf(row, before) > layout_.XOf(row, after) - x ? after : before;
}

std::size_t TextView::RowAt(double y) const {
    // floor, not a cast, so that points above the view count upwards: with line height 20 and
    // first row 3, y = -30 gives -2 + 3 = row 1. The clamp comes before the cast, as a negative
    // double has no unsigned value.
    const double below = std::floor((y - kMargin) / lineHeight_) + static_cast<double>(firstRow_);
    const double last = static_cast<double>(layout_.RowCount() - 1);
    return static_cast<std::size_t>(std::clamp(below, 0.0, last));
}

void TextView::PlaceAt(double x, double y, bool select) {
    const std::size_t row = RowAt(y);
    // The row goes along because a wrapped row's end is also the next row's start, and the
    // position alone could not tell which was clicked.
    Place(NearestPosition(row, x - kMargin + scrollX_), select, row);
}

void TextView::Press(double x, double y, bool extend) {
    goalX_ = -1;
    PlaceAt(x, y, extend);
    dragging_ = true;
}

void TextView::Drag(double x, double y) {
    if (dragging_)
        PlaceAt(x, y, true);
}

// The word under the point and the blanks after it, or else the character
// there; past a row's end, its last word or character.
void TextView::DoubleClick(double x, double y) {
    const std::size_t row = RowAt(y);
    std::size_t at = layout_.PositionBefore(row, x - kMargin + scrollX_);
    // An empty row is left alone, as stepping back from it would cross into the line before.
    if (at == layout_.RowEnd(row) && at > layout_.RowStart(row))
        at = PreviousPosition(at);
    std::size_t start = at;
    std::size_t end = at;
    const std::size_t size = text_.size();
    if (at < size && IsWordUnit(text_[at])) {
        // The scan follows the text, not the row, so a word wrapped over two rows is selected
        // whole.
        while (start > 0 && IsWordUnit(text_[start - 1]))
            --start;
        while (end < size && IsWordUnit(text_[end]))
            ++end;
    } else if (at < layout_.RowEnd(row)) {
        end = NextPosition(at);
    }
    while (end < size && IsBlank(text_[end]))
        ++end;
    SetSelection(start, end, end == layout_.RowEnd(row));
}

TextView::Span TextView::InputContext() const {
    const std::size_t row = CaretRow();
    // Taking the smaller of caret_ and kReach stops the subtraction at 0: caret 100 gives 0, caret
    // 500 gives 340.
    const std::size_t from = std::max(layout_.RowStart(row), caret_ - std::min(caret_, kReach));
    const std::size_t to = std::min(layout_.RowEnd(row), caret_ + kReach);
    // Whole characters only: half a pair would reach the input method as a
    // lone surrogate. Narrowed, as the caret itself never splits a pair.
    return {WholeAt(from), SplitsPair(to) ? to - 1 : to};
}

void TextView::CommitInput(std::u16string text, long long start, std::size_t length) {
    std::size_t from = SelectionStart();
    std::size_t to = SelectionEnd();
    if (length > 0 && !HasSelection()) {
        // Signed, as start may be negative: caret 10, start -3 and length 3 replace 7 to 10. With
        // a selection, start and length are ignored.
        const long long first = static_cast<long long>(caret_) + start;
        from = static_cast<std::size_t>(
            std::clamp<long long>(first, 0, static_cast<long long>(text_.size())));
        to = std::min(text_.size(), from + length);
        // Whole characters, whatever the input method counted.
        from = SplitsPair(from) ? from - 1 : from;
        to = SplitsPair(to) ? to + 1 : to;
    }
    ToViewBreaks(text);
    Replace(from, to, std::move(text));
}

void TextView::Paint(TextPainter& painter, bool focused) {
    // VisibleRows drops a row cut off by the bottom edge, so rows beyond it are painted too.
    const std::size_t last = std::min(layout_.RowCount(), firstRow_ + VisibleRows() + 2);
    for (std::size_t row = firstRow_; row < last; ++row) {
        const double y = kMargin + static_cast<double>(row - firstRow_) * lineHeight_;
        PaintRow(painter, row, y);
    }
    if (!focused)
        return;
    const std::size_t caretRow = CaretRow();
    if (caretRow < firstRow_ || caretRow >= last)
        return;
    const Point caret = CaretPoint();
    if (!preedit_.empty())
        painter.DrawPreedit(caret.x, caret.y, preedit_);
    painter.DrawCaret(caret.x, caret.y);
}

// Of a long row only the part on the screen, with a character to spare
// either side.
void TextView::PaintRow(TextPainter& painter, std::size_t row, double y) {
    const std::size_t start = layout_.RowStart(row);
    const std::size_t end = layout_.RowEnd(row);
    std::size_t from = start;
    std::size_t to = end;
    if (!wrap_) {
        from = layout_.PositionBefore(row, scrollX_);
        // Stepping on two characters can cross the line break, hence the limit at the row's end.
        to = std::min(end,
                      NextPosition(NextPosition(layout_.PositionBefore(row, scrollX_ + width_))));
    }
    // Clamped to the painted part, the three spans cover it exactly once: painting 100 to 200 with
    // 50 to 150 selected gives an empty span, 100 to 150 selected and 150 to 200 plain.
    const std::size_t selFrom = std::clamp(SelectionStart(), from, to);
    const std::size_t selTo = std::clamp(SelectionEnd(), from, to);
    DrawSpan(painter, row, from, selFrom, y, false);
    DrawSpan(painter, row, selFrom, selTo, y, true);
    DrawSpan(painter, row, selTo, to, y, false);
    // A selected line break shows as a selected space after the row.
    if (SelectionStart() <= end && SelectionEnd() > end && end < text_.size() &&
        !layout_.Wrapped(row) && to == end) {
        const double x = kMargin + layout_.XOf(row, end) - scrollX_;
        painter.FillSelection(x, y, measurer_->Advance(U' '));
    }
}

// Tabs are not drawn: the runs either side of one stand where the row's
// tab stops put them.
void TextView::DrawSpan(TextPainter& painter, std::size_t row, std::size_t from, std::size_t to,
                        double y, bool selected) {
    if (from >= to)
        return;
    const double left = kMargin - scrollX_;
    // Filled in one piece before any text is drawn, so that selected tabs show as well.
    if (selected)
        painter.FillSelection(left + layout_.XOf(row, from), y,
                              layout_.XOf(row, to) - layout_.XOf(row, from));
    std::size_t p = from;
    while (p < to) {
        // Without a tab, find returns the end of the span, so the rest is drawn and the loop ends.
        // For "ab", a tab and "c", the runs are 0 to 2 and 3 to 4, each placed by its own XOf.
        const auto tabAt = std::find(text_.begin() + static_cast<std::ptrdiff_t>(p),
                                     text_.begin() + static_cast<std::ptrdiff_t>(to), u'\t');
        const auto tab = static_cast<std::size_t>(tabAt - text_.begin());
        if (tab > p)
            painter.DrawText(left + layout_.XOf(row, p), y,
                             std::u16string_view(text_).substr(p, tab - p), selected);
        p = tab + 1;
    }
}

} // namespace velmora::textview
