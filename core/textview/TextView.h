// A plain-text editor for huge texts, without a toolkit: one buffer, a row
// index, and only the rows on the screen (and of a long row only the part
// on the screen) measured and painted. See TextLayout.h for why.
//
// The view keeps each line break as one LF (see LineBreaks.h); its text
// goes out with lines joined by CR LF, as the window's fields hand texts
// over. So every way of typing a line break, and every CR LF, lone CR or
// lone LF that comes in (a new text, a paste, an input method), reads back
// as CR LF; other characters, U+2028 and U+2029 among them, stay as they
// are. Positions count in the view's units: one per line break. The caret
// never stands inside a surrogate pair it moves over.
//
// Editing is the usual set: caret and selection by mouse and keyboard,
// typing, backspace and delete, cut/copy/paste, undo/redo, select all,
// input methods, read-only. A window turns its toolkit's events into these
// calls and paints through a TextPainter; after each call it reads back the
// scroll position and repaints.
#pragma once

#include "core/textview/Characters.h"
#include "core/textview/TextLayout.h"
#include "core/textview/TextSurface.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::textview {

enum class Move {
    NextChar,
    PreviousChar,
    NextWord,
    PreviousWord,
    NextLine,
    PreviousLine,
    NextPage,
    PreviousPage,
    LineStart,
    LineEnd,
    DocumentStart,
    DocumentEnd,
};

enum class Erase { NextChar, PreviousChar, NextWord, PreviousWord };

class TextView {
  public:
    // The text keeps this far from the view's edges, as in the stock editors.
    static constexpr double kMargin = 4;
    static constexpr std::size_t npos = std::u16string::npos;

    // The measurer must outlive the view, or be replaced by SetFont first.
    explicit TextView(const TextMeasurer& measurer);

    // Replaces the text, forgets the undo history and puts the caret at the
    // start. Not an edit: `edited` is not called. When memory runs out the
    // view keeps its old text.
    void SetText(std::u16string&& text);
    // With CR LF line breaks.
    std::u16string Text() const;
    std::u16string SelectedText() const;
    // As the view keeps it, with LF line breaks.
    const std::u16string& Buffer() const { return text_; }

    void SetFont(const TextMeasurer& measurer);
    void SetWrap(bool wrap);
    bool Wraps() const { return wrap_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool ReadOnly() const { return readOnly_; }
    // The size of the area the text is shown in, in pixels.
    void SetViewSize(double width, double height);

    std::size_t Caret() const { return caret_; }
    std::size_t Anchor() const { return anchor_; }
    bool HasSelection() const { return caret_ != anchor_; }
    // Where a wrapped row ends the next begins, at the same position: End,
    // Up, Down and a click leave the caret there on the row they came to,
    // drawn at its end. True while the caret is drawn so.
    bool CaretEndsRow() const;
    // With endsRow, the caret is drawn at the end of the row before if it
    // stands where that row was wrapped.
    void SetSelection(std::size_t anchor, std::size_t caret, bool endsRow = false);
    void SelectAll() { SetSelection(0, text_.size()); }
    void MoveCaret(Move move, bool select);

    // Typed characters; letters typed one after another undo together.
    void Type(std::u16string text);
    void InsertLineBreak();
    // Replaces the selection with `text` as a paste would.
    void Insert(std::u16string text);
    void EraseTo(Erase erase);
    void DeleteSelection();
    void Cut(Clipboard& clipboard);
    void Copy(Clipboard& clipboard) const;
    void Paste(const Clipboard& clipboard);
    void Undo();
    void Redo();
    bool CanUndo() const { return !readOnly_ && !undo_.empty(); }
    bool CanRedo() const { return !readOnly_ && !redo_.empty(); }

    // An input method's commit replaces the selection, or else `length`
    // units from `start` units after the caret.
    void CommitInput(std::u16string text, long long start, std::size_t length);
    void SetPreedit(std::u16string text) { preedit_ = std::move(text); }
    // The part of the caret's row an input method is shown: at most a few
    // hundred units either side of the caret.
    struct Span {
        std::size_t from;
        std::size_t to;
    };
    Span InputContext() const;

    // Mouse buttons at view coordinates.
    void Press(double x, double y, bool extend);
    void Drag(double x, double y);
    void Release() { dragging_ = false; }
    void DoubleClick(double x, double y);

    // Where the rows begin and end, and where positions stand on them.
    const TextLayout& Layout() const { return layout_; }
    // Scrolling: the first row shown and how far the rows are moved left.
    std::size_t RowCount() const { return layout_.RowCount(); }
    std::size_t VisibleRows() const;
    std::size_t FirstRow() const { return firstRow_; }
    std::size_t LastFirstRow() const;
    void ScrollToRow(std::size_t row);
    // The widest row with the margins (0 when rows wrap).
    double ContentWidth() const;
    double ScrollX() const { return scrollX_; }
    void ScrollToX(double x);

    struct Point {
        double x;
        double y;
    };
    Point CaretPoint() const;
    double LineHeight() const { return lineHeight_; }

    void Paint(TextPainter& painter, bool focused);

    // Called after every change of the text that the user made.
    std::function<void()> edited;
    // Called as each piece of such a change (an undo or redo included) is
    // made, with where it was and what went and came, in the view's units:
    // what a screen reader is told. The caret may not have moved yet.
    std::function<void(std::size_t at, std::u16string_view removed, std::u16string_view inserted)>
        changed;

  private:
    struct Edit {
        std::size_t at;
        std::u16string removed;
        std::u16string inserted;
        std::size_t caretBefore;
        std::size_t anchorBefore;
        bool typing;
    };

    void Relayout();
    double WrapWidth() const;
    void ClampScroll();
    void EnsureCaretVisible();
    // The row the caret is drawn on, and where on it.
    std::size_t CaretRow() const;
    double CaretX() const;
    std::size_t NearestPosition(std::size_t row, double x) const;
    std::size_t RowAt(double y) const;
    void PlaceAt(double x, double y, bool select);
    void PaintRow(TextPainter& painter, std::size_t row, double y);
    void DrawSpan(TextPainter& painter, std::size_t row, std::size_t from, std::size_t to, double y,
                  bool selected);

    // On `row` when given: at that row's wrapped end, the caret is drawn
    // there rather than at the start of the next row.
    void Place(std::size_t position, bool select, std::size_t row = npos);
    // Between the two halves of a surrogate pair.
    bool SplitsPair(std::size_t position) const {
        return position > 0 && position < text_.size() && IsHigh(text_[position - 1]) &&
               IsLow(text_[position]);
    }
    // After an edit: past the pair whose halves it may have joined there.
    std::size_t WholeAt(std::size_t position) const {
        return SplitsPair(position) ? position + 1 : position;
    }
    std::size_t NextPosition(std::size_t position) const;
    std::size_t PreviousPosition(std::size_t position) const;
    std::size_t NextWord(std::size_t position) const;
    std::size_t PreviousWord(std::size_t position) const;
    void RowMove(long rows, bool select);
    std::size_t LineEnd(std::size_t row) const;

    std::size_t SelectionStart() const { return std::min(caret_, anchor_); }
    std::size_t SelectionEnd() const { return std::max(caret_, anchor_); }
    void Replace(std::size_t from, std::size_t to, std::u16string text, bool typing = false);
    void Apply(std::size_t at, const std::u16string& removed, const std::u16string& inserted);
    void Edited();

    const TextMeasurer* measurer_;
    std::u16string text_;
    TextLayout layout_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    bool caretEndsRow_ = false; // see CaretEndsRow
    double goalX_ = -1;         // kept by Up and Down
    bool readOnly_ = false;
    bool wrap_ = false;
    bool dragging_ = false;
    double width_ = 0;
    double height_ = 0;
    double lineHeight_ = 1;
    std::size_t firstRow_ = 0;
    double scrollX_ = 0;
    std::u16string preedit_;
    std::vector<Edit> undo_;
    std::vector<Edit> redo_;
};

} // namespace velmora::textview
