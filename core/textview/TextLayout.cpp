#include "core/textview/TextLayout.h"

#include "core/textview/Characters.h"

#include <algorithm>
#include <cmath>

namespace velmora::textview {

namespace {

// Tab stops every 80 pixels, as the stock editors have them.
constexpr double kTab = 80;

// True when text[from, to) holds digits only; written without an early exit
// so that the compiler can test many units at once.
bool AllDigits(const char16_t* text, std::size_t from, std::size_t to) {
    unsigned bad = 0;
    for (std::size_t i = from; i < to; ++i)
        bad |= static_cast<unsigned>(static_cast<char16_t>(text[i] - u'0') > 9);
    return bad == 0;
}

} // namespace

Advances::Advances(const TextMeasurer& measurer) : measurer_(measurer) {
    digit_ = measurer_.Advance(U'0');
    for (char32_t figure = U'1'; figure <= U'9'; ++figure) {
        if (measurer_.Advance(figure) != digit_)
            digit_ = 0;
    }
    tab_ = kTab;
}

double Advances::At(const std::u16string& text, std::size_t i, double x, std::size_t& units) {
    const char16_t c = text[i];
    units = 1;
    if (c == u'\t') {
        const double next = (std::floor(x / tab_) + 1) * tab_;
        return static_cast<double>(next - x);
    }
    if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
        units = 2;
        const char32_t pair = 0x10000 + ((char32_t{c} - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
        const auto known = pairs_.find(pair);
        return known != pairs_.end() ? known->second
                                     : pairs_.emplace(pair, measurer_.Advance(pair)).first->second;
    }
    std::unique_ptr<double[]>& block = table_[c >> 8];
    if (!block) {
        block.reset(new double[256]);
        std::fill(block.get(), block.get() + 256, -1.0);
    }
    double& advance = block[c & 0xFF];
    if (advance < 0)
        advance = measurer_.Advance(c);
    return advance;
}

// Built aside and taken only when whole: when memory runs out for a huge
// text, the layout stays as it was, still matching the text it had.
void TextLayout::Reset(const std::u16string* text, const TextMeasurer& measurer, double wrapWidth) {
    TextLayout next;
    next.Build(text, measurer, wrapWidth);
    *this = std::move(next);
}

void TextLayout::Build(const std::u16string* text, const TextMeasurer& measurer, double wrapWidth) {
    text_ = text;
    advances_ = std::make_unique<Advances>(measurer);
    wrapWidth_ = wrapWidth;
    const double digit = advances_->Digit();
    digitsPerRow_ = wrapWidth > 0 && digit > 0
                        ? std::max<std::size_t>(1, static_cast<std::size_t>(wrapWidth / digit))
                        : 0;
    starts_.assign(1, 0);
    widths_.clear();
    marks_.clear();
    double width = 0;
    std::size_t start = 0;
    for (;;) {
        start = NextRowStart(start, width, marks_);
        if (!Wraps())
            widths_.push_back(width);
        if (start == npos)
            break;
        starts_.push_back(start);
    }
    FindWidest();
}

std::size_t TextLayout::NextRowStart(std::size_t start, double& width, std::vector<Mark>& marks) {
    const std::u16string& text = *text_;
    const std::size_t size = text.size();
    width = 0;
    if (!Wraps()) {
        const Reach reach = Walk({start, 0.0}, npos, marks);
        width = reach.x;
        return reach.lineEnd ? reach.position + 1 : npos;
    }
    // A row of figures only, with a figure after it that does not fit.
    if (digitsPerRow_ > 0 && start + digitsPerRow_ < size &&
        AllDigits(text.data(), start, start + digitsPerRow_ + 1))
        return start + digitsPerRow_;
    // Leading figures fit (fewer than a full row) and offer no break.
    std::size_t i = start;
    const std::size_t figuresEnd = std::min(size, start + digitsPerRow_);
    while (i < figuresEnd && IsDigit(text[i]))
        ++i;
    double x = static_cast<double>(i - start) * advances_->Digit();
    std::size_t lastBreak = npos;
    std::size_t units = 1;
    for (; i < size; i += units) {
        const char16_t c = text[i];
        if (c == u'\n')
            return i + 1;
        const double advance = advances_->At(text, i, x, units);
        if (c == u' ' || c == u'\t') {
            // Spaces hang past the edge; the row may break after them.
            x += advance;
            lastBreak = i + 1;
            continue;
        }
        if (x + advance > wrapWidth_ && i > start)
            return lastBreak != npos ? lastBreak : i;
        x += advance;
    }
    return npos;
}

// One pass, summing advances as it goes.
TextLayout::Reach TextLayout::Walk(Mark from, std::size_t stop, std::vector<Mark>& marks) {
    const std::u16string& text = *text_;
    const std::size_t end = std::min(stop, text.size());
    double x = from.x;
    bool tab = false;
    std::size_t units = 1;
    std::size_t nextMark = from.position + kMarkStep;
    std::size_t i = from.position;
    const double digit = advances_->Digit();
    for (; i < end; i += units) {
        if (i >= nextMark) {
            marks.push_back({i, x, tab});
            nextMark = i + kMarkStep;
            tab = false;
        }
        const char16_t c = text[i];
        if (digit > 0 && IsDigit(c)) {
            units = 1;
            x += digit;
            continue;
        }
        if (c == u'\n')
            return {i, x, true, tab};
        tab = tab || c == u'\t';
        x += advances_->At(text, i, x, units);
    }
    return {i, x, false, tab};
}

// Typing into a line of millions of figures must not measure the line
// again. Only the part from the mark before the edit to the first mark after
// it is walked; the rest of the line moves right or left by as much as that
// part grew, unless it holds a tab, whose advance depends on where it
// stands.
bool TextLayout::UpdateWithinLine(std::size_t from, std::size_t removed, std::size_t inserted) {
    const std::u16string& text = *text_;
    const std::size_t row = RowOf(from);
    const std::size_t start = starts_[row];
    const bool lastRow = row + 1 == starts_.size();
    // The line's end before the edit: its line break, or the text's end.
    const std::size_t oldEnd = lastRow ? text.size() - inserted + removed : starts_[row + 1] - 1;
    const std::size_t editEnd = from + inserted;
    if ((!lastRow && from + removed > oldEnd) ||
        std::find(text.begin() + static_cast<std::ptrdiff_t>(from),
                  text.begin() + static_cast<std::ptrdiff_t>(editEnd),
                  u'\n') != text.begin() + static_cast<std::ptrdiff_t>(editEnd))
        return false; // a line break came or went
    const auto by = [](const Mark& m, std::size_t p) { return m.position < p; };
    // Before the edit the marks stay; those after it move; those inside go.
    const auto keepEnd = std::lower_bound(marks_.begin(), marks_.end(), from, by);
    const auto moveFrom = std::lower_bound(keepEnd, marks_.end(), from + removed + 1, by);
    const auto rowEnd = std::lower_bound(moveFrom, marks_.end(), oldEnd + 1, by);
    Mark resume{start, 0.0};
    if (keepEnd != marks_.begin() && std::prev(keepEnd)->position >= start)
        resume = *std::prev(keepEnd);
    const auto moved = [&](std::size_t oldPosition) { return oldPosition - removed + inserted; };

    std::vector<Mark> fresh;
    double width = 0;
    double shift = 0;
    if (moveFrom == rowEnd) {
        width = Walk(resume, npos, fresh).x;
    } else {
        const std::size_t target = moved(moveFrom->position);
        const Reach reach = Walk(resume, target, fresh);
        if (reach.position != target)
            return false; // a surrogate pair now stands across the mark
        // The tail after the row's last mark is at most a mark step long.
        const std::size_t tail = moved(std::prev(rowEnd)->position);
        const std::size_t lineEnd = lastRow ? text.size() : moved(oldEnd);
        if (std::any_of(moveFrom + 1, rowEnd, [](const Mark& m) { return m.tabBefore; }) ||
            std::find(text.begin() + static_cast<std::ptrdiff_t>(tail),
                      text.begin() + static_cast<std::ptrdiff_t>(lineEnd),
                      u'\t') != text.begin() + static_cast<std::ptrdiff_t>(lineEnd))
            return false;
        shift = reach.x - moveFrom->x;
        width = widths_[row] + shift;
        moveFrom->tabBefore = reach.tabSinceMark;
    }
    for (auto it = moveFrom; it != marks_.end(); ++it) {
        it->position = moved(it->position);
        if (it < rowEnd)
            it->x += shift;
    }
    const auto keptEnd = marks_.erase(keepEnd, moveFrom == rowEnd ? rowEnd : moveFrom);
    marks_.insert(keptEnd, fresh.begin(), fresh.end());
    for (std::size_t r = row + 1; r < starts_.size(); ++r)
        starts_[r] = moved(starts_[r]);
    widths_[row] = width;
    FindWidest();
    return true;
}

void TextLayout::Update(std::size_t from, std::size_t removed, std::size_t inserted) {
    if (!Wraps() && UpdateWithinLine(from, removed, inserted))
        return;
    std::size_t row = RowOf(from);
    // A row that ends after a blank was broken by the first character that
    // did not fit beside it, which stands at most at the start of the row
    // after next (a blank, then a word as wide as a row): an edit may move
    // the breaks of the two rows before its own, never of those before them.
    for (int back = 0; Wraps() && back < 2 && row > 0 && (*text_)[starts_[row] - 1] != u'\n';
         ++back)
        --row;
    std::vector<std::size_t> starts;
    std::vector<double> widths;
    std::vector<Mark> marks;
    const std::size_t editEnd = from + inserted;
    std::size_t old = row + 1; // the first old row not yet matched
    std::size_t start = starts_[row];
    double width = 0;
    const std::size_t firstStart = starts_[row];
    for (;;) {
        start = NextRowStart(start, width, marks);
        widths.push_back(width);
        if (start == npos) {
            old = starts_.size();
            break;
        }
        if (start >= editEnd) {
            // Past the edit, breaking from an old row start repeats the old
            // rows: keep them, shifted.
            const std::size_t before = start - inserted + removed;
            while (old < starts_.size() && starts_[old] < before)
                ++old;
            if (old < starts_.size() && starts_[old] == before)
                break;
        }
        starts.push_back(start);
    }
    const auto first = static_cast<std::ptrdiff_t>(row + 1);
    const auto last = static_cast<std::ptrdiff_t>(old);
    starts_.erase(starts_.begin() + first, starts_.begin() + last);
    starts_.insert(starts_.begin() + first, starts.begin(), starts.end());
    for (auto i = static_cast<std::size_t>(first) + starts.size(); i < starts_.size(); ++i)
        starts_[i] = starts_[i] - removed + inserted;
    if (!Wraps()) {
        // One width per row: the row re-broken and the new ones before the
        // first old row kept.
        widths_.erase(widths_.begin() + first - 1, widths_.begin() + last);
        widths_.insert(widths_.begin() + first - 1, widths.begin(), widths.end());
        FindWidest();
        // The marks of the rows re-broken give way to the new ones; those
        // after them move with the text.
        const std::size_t oldEnd = start == npos ? npos : start - inserted + removed;
        const auto by = [](const Mark& m, std::size_t p) { return m.position < p; };
        const auto dropFrom = std::lower_bound(marks_.begin(), marks_.end(), firstStart, by);
        const auto dropTo = std::lower_bound(dropFrom, marks_.end(), oldEnd, by);
        for (auto it = dropTo; it != marks_.end(); ++it)
            it->position = it->position - removed + inserted;
        marks_.insert(marks_.erase(dropFrom, dropTo), marks.begin(), marks.end());
    }
}

void TextLayout::FindWidest() {
    widest_ = widths_.empty() ? 0.0 : *std::max_element(widths_.begin(), widths_.end());
}

std::size_t TextLayout::RowEnd(std::size_t row) const {
    if (row + 1 >= starts_.size())
        return text_->size();
    const std::size_t next = starts_[row + 1];
    return (*text_)[next - 1] == u'\n' ? next - 1 : next;
}

std::size_t TextLayout::RowOf(std::size_t position) const {
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), position);
    return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

TextLayout::Mark TextLayout::MarkBefore(std::size_t start, std::size_t position) const {
    const auto it = std::upper_bound(marks_.begin(), marks_.end(), position,
                                     [](std::size_t p, const Mark& m) { return p < m.position; });
    if (it != marks_.begin() && std::prev(it)->position >= start)
        return *std::prev(it);
    return {start, 0.0};
}

double TextLayout::XOf(std::size_t row, std::size_t position) const {
    const std::u16string& text = *text_;
    const Mark mark = MarkBefore(starts_[row], position);
    double x = mark.x;
    const double digit = advances_->Digit();
    std::size_t units = 1;
    for (std::size_t i = mark.position; i < position; i += units) {
        if (digit > 0 && IsDigit(text[i])) {
            units = 1;
            x += digit;
        } else {
            x += advances_->At(text, i, x, units);
        }
    }
    return x;
}

std::size_t TextLayout::PositionBefore(std::size_t row, double x) const {
    const std::u16string& text = *text_;
    const std::size_t start = starts_[row];
    const std::size_t end = RowEnd(row);
    // The last mark of the row left of x.
    Mark mark{start, 0.0};
    auto it = std::lower_bound(marks_.begin(), marks_.end(), start,
                               [](const Mark& m, std::size_t p) { return m.position < p; });
    const auto rowMarks = std::lower_bound(
        it, marks_.end(), end + 1, [](const Mark& m, std::size_t p) { return m.position < p; });
    it = std::upper_bound(it, rowMarks, x, [](double v, const Mark& m) { return v < m.x; });
    if (it != marks_.begin() && std::prev(it)->position >= start && std::prev(it)->position <= end)
        mark = *std::prev(it);
    double at = mark.x;
    const double digit = advances_->Digit();
    std::size_t units = 1;
    std::size_t i = mark.position;
    for (; i < end; i += units) {
        const double advance =
            digit > 0 && IsDigit(text[i]) ? (units = 1, digit) : advances_->At(text, i, at, units);
        if (at + advance > x)
            break;
        at += advance;
    }
    return std::min(i, end);
}

} // namespace velmora::textview
