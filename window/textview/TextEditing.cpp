// The view's editing: keys, caret moves, the clipboard and undo.
#include "platform/LongTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextLine>

#include <algorithm>

namespace velmora::platform {

namespace {

bool IsLow(char16_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c < 0xDC00;
}

// Either half of a surrogate pair counts as part of a word, since QChar classifies one code unit
// at a time; word moves thus never stop inside a pair.
bool IsWordUnit(char16_t c) {
    return c == u'_' || QChar(c).isLetterOrNumber() || IsHigh(c) || IsLow(c);
}

std::u16string FromQt(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString ToQt(const std::u16string& text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

} // namespace

std::size_t LongTextView::NextPosition(std::size_t position) const {
    if (position >= text_.size())
        return text_.size();
    // A pair is passed as one character, so the caret never lands between its halves; an unpaired
    // half is a step of its own.
    if (IsHigh(text_[position]) && position + 1 < text_.size() && IsLow(text_[position + 1]))
        return position + 2;
    return position + 1;
}

std::size_t LongTextView::PreviousPosition(std::size_t position) const {
    if (position == 0)
        return 0;
    if (position >= 2 && IsLow(text_[position - 1]) && IsHigh(text_[position - 2]))
        return position - 2;
    return position - 1;
}

// To the start of the next word, as the stock editor moves.
std::size_t LongTextView::NextWord(std::size_t position) const {
    std::size_t p = position;
    while (p < text_.size() && IsWordUnit(text_[p]))
        ++p;
    // The test p == position lets this loop run at most once, and only if no word was passed
    // above. In "foo, bar" a move from 0 stops at 3, before the comma; the next one passes the
    // comma and the blank and ends at 5.
    while (p < text_.size() && !IsWordUnit(text_[p]) && text_[p] != u'\n' && p == position)
        ++p;
    while (p < text_.size() && (text_[p] == u' ' || text_[p] == u'\t'))
        ++p;
    return p;
}

std::size_t LongTextView::PreviousWord(std::size_t position) const {
    std::size_t p = position;
    while (p > 0 && (text_[p - 1] == u' ' || text_[p - 1] == u'\t'))
        --p;
    // One unit that is neither blank nor part of a word is a stop of its own, a line break
    // included: in "foo, bar" the stops from 8 are 5, 3 and 0.
    if (p > 0 && !IsWordUnit(text_[p - 1]))
        return p - 1;
    while (p > 0 && IsWordUnit(text_[p - 1]))
        --p;
    return p;
}

std::size_t LongTextView::RowMove(std::size_t position, long rows) {
    // A negative goalX_ means none is set. It is measured on the first vertical move and kept for
    // the following ones, so that passing through a short row doesn't lose the column.
    if (goalX_ < 0)
        goalX_ = CaretX(position);
    const auto row = static_cast<long>(layout_.RowOf(position));
    const long last = static_cast<long>(layout_.RowCount()) - 1;
    const long target = std::clamp(row + rows, 0L, last);
    // No row left to go to: up from the first row goes to the start of the text, down from the
    // last to its end.
    if (target == row)
        return rows < 0 && row == 0 ? 0 : rows > 0 && row == last ? text_.size() : position;
    const Piece piece = PieceAround(static_cast<std::size_t>(target), goalX_);
    // The piece's layout counts x from its own left edge, hence the subtraction; the cursor it
    // gives is an offset from piece.from and is held within the piece.
    const int inPiece = piece.layout->lineAt(0).xToCursor(goalX_ - piece.x);
    return std::min(piece.from + static_cast<std::size_t>(std::max(0, inPiece)), piece.to);
}

// Leaving anchor_ where it is makes the text between it and the caret the selection. goalX_ is
// left alone too, as vertical moves need it afterwards; other callers reset it themselves.
void LongTextView::MoveCaret(std::size_t position, bool select) {
    caret_ = std::min(position, text_.size());
    if (!select)
        anchor_ = caret_;
    EnsureCaretVisible();
    viewport()->update();
}

// Returns false when no move matches, so that keyPressEvent can try the key as an edit.
bool LongTextView::HandleMoveKey(QKeyEvent* event) {
    using K = QKeySequence;
    struct Move {
        K::StandardKey move;
        K::StandardKey select;
        int kind;
    };
    // The numbers matter for 4 to 7: even ones go down, odd ones up, and from 6 on by a page. With
    // 20 visible rows, kind 7 gives -20.
    static const Move moves[] = {
        {K::MoveToNextChar, K::SelectNextChar, 0},
        {K::MoveToPreviousChar, K::SelectPreviousChar, 1},
        {K::MoveToNextWord, K::SelectNextWord, 2},
        {K::MoveToPreviousWord, K::SelectPreviousWord, 3},
        {K::MoveToNextLine, K::SelectNextLine, 4},
        {K::MoveToPreviousLine, K::SelectPreviousLine, 5},
        {K::MoveToNextPage, K::SelectNextPage, 6},
        {K::MoveToPreviousPage, K::SelectPreviousPage, 7},
        {K::MoveToStartOfLine, K::SelectStartOfLine, 8},
        {K::MoveToEndOfLine, K::SelectEndOfLine, 9},
        {K::MoveToStartOfDocument, K::SelectStartOfDocument, 10},
        {K::MoveToEndOfDocument, K::SelectEndOfDocument, 11},
    };
    for (const Move& m : moves) {
        const bool select = event->matches(m.select);
        if (!select && !event->matches(m.move))
            continue;
        const std::size_t row = layout_.RowOf(caret_);
        std::size_t to = caret_;
        switch (m.kind) {
        case 0:
            // Without selecting, a selection collapses to its edge instead of the caret taking a
            // step: with 3 to 7 selected, the caret goes to 7, not 8.
            to = HasSelection() && !select ? SelectionEnd() : NextPosition(caret_);
            break;
        case 1:
            to = HasSelection() && !select ? SelectionStart() : PreviousPosition(caret_);
            break;
        case 2:
            to = NextWord(caret_);
            break;
        case 3:
            to = PreviousWord(caret_);
            break;
        case 4:
        case 5:
        case 6:
        case 7: {
            const long page = m.kind >= 6 ? VisibleRows() : 1;
            const long rows = m.kind % 2 == 0 ? page : -page;
            MoveCaret(RowMove(caret_, rows), select);
            if (m.kind >= 6)
                verticalScrollBar()->setValue(verticalScrollBar()->value() +
                                              static_cast<int>(rows));
            // Leaves before goalX_ is reset below, so that the next vertical move aims at the same
            // x.
            return true;
        }
        case 8:
            to = layout_.RowStart(row);
            break;
        case 9:
            // With rows from 0 to 12 and 12 to 20 and a space at 11, End goes to 11, because 12
            // already belongs to the next row.
            to = layout_.RowEnd(row);
            // As the stock editor: a wrapped row that ends in a space ends
            // before it, so that End stays on the row.
            if (to > layout_.RowStart(row) && row + 1 < layout_.RowCount() &&
                to == layout_.RowStart(row + 1) && QChar(text_[to - 1]).isSpace())
                --to;
            break;
        case 10:
            to = 0;
            break;
        default:
            to = text_.size();
            break;
        }
        goalX_ = -1;
        MoveCaret(to, select);
        return true;
    }
    return false;
}

bool LongTextView::HandleEditKey(QKeyEvent* event) {
    using K = QKeySequence;
    if (event->matches(K::Cut)) {
        Cut();
    } else if (event->matches(K::Paste)) {
        Paste();
    } else if (event->matches(K::Undo)) {
        Undo();
    } else if (event->matches(K::Redo)) {
        Redo();
    } else if (event->matches(K::DeleteEndOfWord)) {
        // With a selection DeleteTo ignores its argument, so caret_ merely fills the place and
        // spares the search for a word.
        DeleteTo(HasSelection() ? caret_ : NextWord(caret_));
    } else if (event->matches(K::DeleteStartOfWord)) {
        DeleteTo(HasSelection() ? caret_ : PreviousWord(caret_));
    } else if (event->matches(K::Delete)) {
        DeleteTo(HasSelection() ? caret_ : NextPosition(caret_));
    } else if (event->key() == Qt::Key_Backspace &&
               !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        DeleteTo(HasSelection() ? caret_ : PreviousPosition(caret_));
    } else if (event->matches(K::InsertParagraphSeparator)) {
        // Passing false makes the break an undo step of its own, which neither joins the letters
        // before it nor takes in those after.
        InsertTyped(u"\n", false);
    } else if (event->matches(K::InsertLineSeparator)) {
        InsertTyped(u"\u2028", false);
    } else {
        const QString typed = event->text();
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        // Ctrl together with Alt is how Windows reports AltGr, which types characters on many
        // layouts, so only Ctrl without Alt rules out typing.
        const bool control =
            modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier);
        // Keys such as Escape carry a control character as their text; returning false hands them
        // to the base class instead of inserting it.
        if (typed.isEmpty() || control || typed.at(0).unicode() < 0x20 ||
            typed.at(0).unicode() == 0x7F)
            return false;
        InsertTyped(FromQt(typed), true);
    }
    return true;
}

void LongTextView::keyPressEvent(QKeyEvent* event) {
    // Select all, copy and caret moves come before the readOnly_ test and so work in a read-only
    // view as well. HandleMoveKey does its work inside the condition, which is why its branch is
    // empty.
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        Copy();
    } else if (HandleMoveKey(event)) {
    } else if (readOnly_ || !HandleEditKey(event)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void LongTextView::InsertTyped(std::u16string text, bool typing) {
    Replace(SelectionStart(), SelectionEnd(), std::move(text), typing);
}

// Deletes the selection, or else from the caret to `position`.
void LongTextView::DeleteTo(std::size_t position) {
    // Otherwise the position may lie on either side of the caret. At an end of the text it equals
    // the caret, and Replace then returns without recording a step.
    if (HasSelection())
        Replace(SelectionStart(), SelectionEnd(), {});
    else
        Replace(std::min(caret_, position), std::max(caret_, position), {});
}

// Typing, pasting and deleting all come through here, which records the edit for undo before it
// drops the redo steps. Undo and Redo call Apply directly, so they record nothing new.
void LongTextView::Replace(std::size_t from, std::size_t to, std::u16string text, bool typing) {
    if (readOnly_ || (from == to && text.empty()))
        return;
    // Taken before Apply, while the old text, caret and anchor are still there for Undo to
    // restore.
    Edit edit{from, text_.substr(from, to - from), std::move(text), caret_, anchor_, typing};
    Apply(edit.at, edit.removed.size(), edit.inserted);
    caret_ = anchor_ = from + edit.inserted.size();
    // Letters typed one after another are undone together.
    Edit* last = undo_.empty() ? nullptr : &undo_.back();
    // Joins only if the letter lands right where the last typed edit ends: after "a" at 5, a "b"
    // at 6 joins, since 5 + 1 is 6. Typing over a selection starts a new step, which later letters
    // may join.
    if (typing && last != nullptr && last->typing && edit.removed.empty() &&
        last->at + last->inserted.size() == from)
        last->inserted += edit.inserted;
    else
        undo_.push_back(std::move(edit));
    // The undone edits hold positions in the text as it was before this change and would no longer
    // fit.
    redo_.clear();
    goalX_ = -1;
    EnsureCaretVisible();
    emit edited();
}

// The layout is updated after the text and before the scroll bars, with the old and new lengths of
// the changed span. The callers set caret and anchor afterwards, in time for the repaint, which
// update() only schedules.
void LongTextView::Apply(std::size_t at, std::size_t removed, const std::u16string& inserted) {
    text_.replace(at, removed, inserted);
    layout_.Update(at, removed, inserted.size());
    UpdateScrollBars();
    viewport()->update();
}

void LongTextView::Undo() {
    if (readOnly_ || undo_.empty())
        return;
    Edit edit = std::move(undo_.back());
    undo_.pop_back();
    // The edit run backwards: if "old" became "new!" at 4, this takes out 4 units there and puts 3
    // back.
    Apply(edit.at, edit.inserted.size(), edit.removed);
    caret_ = edit.caretBefore;
    anchor_ = edit.anchorBefore;
    redo_.push_back(std::move(edit));
    goalX_ = -1;
    EnsureCaretVisible();
    emit edited();
}

void LongTextView::Redo() {
    if (readOnly_ || redo_.empty())
        return;
    Edit edit = std::move(redo_.back());
    redo_.pop_back();
    Apply(edit.at, edit.removed.size(), edit.inserted);
    caret_ = anchor_ = edit.at + edit.inserted.size();
    // Letters typed after a redo then start a step of their own instead of growing the one just
    // redone.
    edit.typing = false;
    undo_.push_back(std::move(edit));
    goalX_ = -1;
    EnsureCaretVisible();
    emit edited();
}

void LongTextView::Copy() const {
    if (HasSelection())
        QGuiApplication::clipboard()->setText(ToQt(SelectedBuffer()));
}

void LongTextView::Cut() {
    if (readOnly_ || !HasSelection())
        return;
    // Must come before Replace, which removes the selection that Copy reads.
    Copy();
    Replace(SelectionStart(), SelectionEnd(), {});
}

void LongTextView::Paste() {
    if (readOnly_)
        return;
    std::u16string text = FromQt(QGuiApplication::clipboard()->text());
    // Done before inserting, because the view's text keeps its lines apart with a single LF, the
    // only break NextWord looks for.
    ToViewBreaks(text);
    // Inserting an empty text would delete the selection, so a clipboard without text changes
    // nothing.
    if (!text.empty())
        InsertTyped(std::move(text), false);
}

void LongTextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // The menu owns each action added here, and both go when the function returns; exec keeps it
    // waiting until the menu closes.
    const auto add = [&](const QString& caption, QKeySequence::StandardKey key, bool enabled,
                         auto&& run) {
        QAction* action = menu.addAction(caption, this, run);
        action->setShortcut(key);
        action->setEnabled(enabled);
    };
    const bool editable = !readOnly_;
    add(tr("&Undo"), QKeySequence::Undo, editable && !undo_.empty(), [this] { Undo(); });
    add(tr("&Redo"), QKeySequence::Redo, editable && !redo_.empty(), [this] { Redo(); });
    menu.addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, editable && HasSelection(), [this] { Cut(); });
    add(tr("&Copy"), QKeySequence::Copy, HasSelection(), [this] { Copy(); });
    add(tr("&Paste"), QKeySequence::Paste, editable, [this] { Paste(); });
    // Enabled only with a selection, so DeleteTo never uses the caret_ passed to it.
    add(tr("Delete"), QKeySequence::Delete, editable && HasSelection(),
        [this] { DeleteTo(caret_); });
    menu.addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, !text_.empty(), [this] { SelectAll(); });
    menu.exec(event->globalPos());
}

} // namespace velmora::platform
