// The view's editing: caret moves, edits, the clipboard and undo.
#include "core/textview/TextView.h"

#include "core/textview/Characters.h"
#include "core/textview/LineBreaks.h"

#include <algorithm>

namespace velmora::textview {

std::size_t TextView::NextPosition(std::size_t position) const {
    if (position >= text_.size())
        return text_.size();
    // A high surrogate without a low one after it counts as a single character, so the caret still
    // gets past it.
    if (IsHigh(text_[position]) && position + 1 < text_.size() && IsLow(text_[position + 1]))
        return position + 2;
    return position + 1;
}

std::size_t TextView::PreviousPosition(std::size_t position) const {
    if (position == 0)
        return 0;
    if (position >= 2 && IsLow(text_[position - 1]) && IsHigh(text_[position - 2]))
        return position - 2;
    return position - 1;
}

// To the start of the next word, as the stock editors move: over the rest
// of a word, or else one other character or line break, then over blanks.
std::size_t TextView::NextWord(std::size_t position) const {
    std::size_t p = position;
    while (p < text_.size() && IsWordUnit(text_[p]))
        ++p;
    // No word unit was passed, so one character is stepped over instead; without this the caret
    // would stick. From a blank, the loop below takes the rest of the run.
    if (p == position)
        p = NextPosition(p);
    while (p < text_.size() && IsBlank(text_[p]))
        ++p;
    return p;
}

std::size_t TextView::PreviousWord(std::size_t position) const {
    // Blanks go first here and last in NextWord, so both stop at word starts: in "ab  cd" the
    // stops going back from 6 are 4 and 0.
    std::size_t p = position;
    while (p > 0 && IsBlank(text_[p - 1]))
        --p;
    if (p > 0 && !IsWordUnit(text_[p - 1]))
        return PreviousPosition(p);
    while (p > 0 && IsWordUnit(text_[p - 1]))
        --p;
    return p;
}

// Up, Down and the page moves keep the column the first of them started in.
void TextView::RowMove(long rows, bool select) {
    // A negative goalX_ means no column is held. It is set once per run of row moves, so passing
    // through a short row does not lose the column.
    if (goalX_ < 0)
        goalX_ = CaretX();
    const auto row = static_cast<long>(CaretRow());
    const long last = static_cast<long>(layout_.RowCount()) - 1;
    const long target = std::clamp(row + rows, 0L, last);
    // Already on the first or last row: the caret goes to the text's start or end instead, and
    // goalX_ stays for a move back.
    if (target == row) {
        Place(rows < 0 ? 0 : text_.size(), select);
        return;
    }
    const auto to = static_cast<std::size_t>(target);
    // The row is passed along because a position at a wrapped row's end is also the next row's
    // start.
    Place(NearestPosition(to, goalX_), select, to);
}

// As the stock editors: a wrapped row that ends in a blank ends before it,
// so that End stays on the row.
std::size_t TextView::LineEnd(std::size_t row) const {
    // RowEnd equals the next row's start only where the row wraps, as a line break is left out of
    // it. If "ab " wraps at 3, End gives 2.
    const std::size_t end = layout_.RowEnd(row);
    if (end > layout_.RowStart(row) && row + 1 < layout_.RowCount() &&
        end == layout_.RowStart(row + 1) && IsBlank(text_[end - 1]))
        return end - 1;
    return end;
}

void TextView::Place(std::size_t position, bool select, std::size_t row) {
    caret_ = std::min(position, text_.size());
    // Tells which of two rows shows a caret standing on a wrap. It is worked out afresh at every
    // placement, so an earlier End leaves nothing behind.
    caretEndsRow_ = row != npos && layout_.Wrapped(row) && caret_ == layout_.RowEnd(row);
    if (!select)
        anchor_ = caret_;
    EnsureCaretVisible();
}

void TextView::SetSelection(std::size_t anchor, std::size_t caret, bool endsRow) {
    anchor_ = std::min(anchor, text_.size());
    goalX_ = -1;
    // RowOf gives the row that starts at a wrap, so the row before it is the one the caret may
    // end. Place drops that row if the caret is not at its wrapped end.
    const std::size_t row = layout_.RowOf(std::min(caret, text_.size()));
    Place(caret, true, endsRow && row > 0 ? row - 1 : npos);
}

void TextView::MoveCaret(Move move, bool select) {
    const std::size_t row = CaretRow();
    // With 2 to 5 selected, NextChar goes to 5 and PreviousChar to 2, without a further step. The
    // other moves start from the caret.
    const bool collapse = HasSelection() && !select;
    std::size_t to = caret_;
    switch (move) {
    case Move::NextChar:
        to = collapse ? SelectionEnd() : NextPosition(caret_);
        break;
    case Move::PreviousChar:
        to = collapse ? SelectionStart() : PreviousPosition(caret_);
        break;
    case Move::NextWord:
        to = NextWord(caret_);
        break;
    case Move::PreviousWord:
        to = PreviousWord(caret_);
        break;
    case Move::NextLine:
    case Move::PreviousLine:
    case Move::NextPage:
    case Move::PreviousPage: {
        const bool page = move == Move::NextPage || move == Move::PreviousPage;
        const long step = page ? static_cast<long>(VisibleRows()) : 1;
        // Negative going up. The scroll below takes off at most firstRow_, since the unsigned row
        // would wrap round below 0.
        const long rows = move == Move::NextLine || move == Move::NextPage ? step : -step;
        // A page move scrolls first, so that the caret keeps its place on
        // the screen.
        if (page)
            ScrollToRow(rows > 0
                            ? firstRow_ + static_cast<std::size_t>(rows)
                            : firstRow_ - std::min(firstRow_, static_cast<std::size_t>(-rows)));
        RowMove(rows, select);
        return;
    }
    case Move::LineStart:
        to = layout_.RowStart(row);
        break;
    case Move::LineEnd:
        to = LineEnd(row);
        break;
    case Move::DocumentStart:
        to = 0;
        break;
    case Move::DocumentEnd:
        to = text_.size();
        break;
    }
    // Row moves have returned by now, so any other move ends the run that shares a column.
    goalX_ = -1;
    Place(to, select, move == Move::LineEnd ? row : npos);
}

void TextView::Type(std::u16string text) {
    // Converted before Replace, because the layout breaks lines at LF only and the edit's lengths
    // must match what goes into text_.
    ToViewBreaks(text);
    Replace(SelectionStart(), SelectionEnd(), std::move(text), true);
}

void TextView::InsertLineBreak() {
    // Not marked as typing, so a line break is an undo step of its own and the letters after it
    // start another.
    Replace(SelectionStart(), SelectionEnd(), u"\n");
}

void TextView::Insert(std::u16string text) {
    ToViewBreaks(text);
    Replace(SelectionStart(), SelectionEnd(), std::move(text));
}

// Deletes the selection, or else from the caret to where `erase` points.
void TextView::EraseTo(Erase erase) {
    if (HasSelection()) {
        DeleteSelection();
        return;
    }
    std::size_t to = caret_;
    switch (erase) {
    case Erase::NextChar:
        to = NextPosition(caret_);
        break;
    case Erase::PreviousChar:
        to = PreviousPosition(caret_);
        break;
    case Erase::NextWord:
        to = NextWord(caret_);
        break;
    case Erase::PreviousWord:
        to = PreviousWord(caret_);
        break;
    }
    // `to` may lie on either side of the caret. At the text's start or end it equals the caret,
    // and Replace ignores the empty range.
    Replace(std::min(caret_, to), std::max(caret_, to), {});
}

void TextView::DeleteSelection() {
    Replace(SelectionStart(), SelectionEnd(), {});
}

void TextView::Replace(std::size_t from, std::size_t to, std::u16string text, bool typing) {
    // Leaving here keeps both stacks as they were, so an edit that does nothing does not cost the
    // user the redo steps.
    if (readOnly_ || (from == to && text.empty()))
        return;
    // Taken before Apply, while text_ still holds the removed part and the caret and anchor are
    // the ones Undo must restore.
    Edit edit{from, text_.substr(from, to - from), std::move(text), caret_, anchor_, typing};
    Apply(edit.at, edit.removed, edit.inserted);
    caret_ = anchor_ = WholeAt(from + edit.inserted.size());
    // Letters typed one after another are undone together.
    Edit* last = undo_.empty() ? nullptr : &undo_.back();
    // After "a" typed at 4, a "b" at 5 joins it, as 4 + 1 == 5. Typing elsewhere or over a
    // selection starts a new step. The joined step keeps the caret from before its first letter.
    if (typing && last != nullptr && last->typing && edit.removed.empty() &&
        last->at + last->inserted.size() == from)
        last->inserted += edit.inserted;
    else
        undo_.push_back(std::move(edit));
    // The undone edits hold positions in a text that no longer exists.
    redo_.clear();
    Edited();
}

// The caret an edit leaves is drawn at the start of its row, as after typing.
void TextView::Apply(std::size_t at, const std::u16string& removed,
                     const std::u16string& inserted) {
    // The order matters: the layout measures the new text_, and `changed` is called when the two
    // agree again.
    text_.replace(at, removed.size(), inserted);
    layout_.Update(at, removed.size(), inserted.size());
    caretEndsRow_ = false;
    if (changed)
        changed(at, removed, inserted);
}

void TextView::Edited() {
    // Callers set the caret and the undo stacks first, so `edited` runs on the finished state.
    goalX_ = -1;
    EnsureCaretVisible();
    if (edited)
        edited();
}

void TextView::Undo() {
    if (!CanUndo())
        return;
    Edit edit = std::move(undo_.back());
    undo_.pop_back();
    // The two texts swap roles: if "ab" at 3 became "xyz", this replaces "xyz" at 3 with "ab".
    Apply(edit.at, edit.inserted, edit.removed);
    caret_ = edit.caretBefore;
    anchor_ = edit.anchorBefore;
    redo_.push_back(std::move(edit));
    Edited();
}

void TextView::Redo() {
    if (!CanRedo())
        return;
    Edit edit = std::move(redo_.back());
    redo_.pop_back();
    Apply(edit.at, edit.removed, edit.inserted);
    caret_ = anchor_ = WholeAt(edit.at + edit.inserted.size());
    // Letters typed after a redo start their own step rather than growing the redone one.
    edit.typing = false;
    undo_.push_back(std::move(edit));
    Edited();
}

void TextView::Copy(Clipboard& clipboard) const {
    if (HasSelection())
        clipboard.SetText(
            std::u16string_view(text_).substr(SelectionStart(), SelectionEnd() - SelectionStart()));
}

void TextView::Cut(Clipboard& clipboard) {
    if (readOnly_ || !HasSelection())
        return;
    // Copied first, as deleting ends the selection. The read-only check above keeps the clipboard
    // unchanged when nothing can be cut.
    Copy(clipboard);
    DeleteSelection();
}

void TextView::Paste(const Clipboard& clipboard) {
    if (readOnly_)
        return;
    std::u16string text = clipboard.Text();
    // Inserting an empty text would still replace the selection, so an empty clipboard must not
    // get that far.
    if (!text.empty())
        Insert(std::move(text));
}

} // namespace velmora::textview
