// A plain-text editor for huge texts: one buffer, a row index, and only the
// rows on the screen (and of a long row only the part on the screen) laid
// out and painted. See LongTextLayout.h for why.
//
// The text is held with '\n' line breaks. Editing is the usual set: caret
// and selection by mouse and keyboard, typing, backspace and delete,
// cut/copy/paste, undo/redo, select all, input methods, read-only.
#pragma once

#include "platform/LongTextLayout.h"

#include <QAbstractScrollArea>
#include <QTextLayout>

#include <string>
#include <vector>

namespace velmora::platform {

class LongTextView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit LongTextView(QWidget* parent);

    // Replaces the text (with '\n' breaks), forgets the undo history and
    // puts the caret at the start. Not an edit: `edited` is not emitted.
    void SetText(std::u16string&& text);
    const std::u16string& Buffer() const { return text_; }

    void SetWrap(bool wrap);
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return readOnly_; }

    std::size_t Caret() const { return caret_; }
    std::size_t Anchor() const { return anchor_; }
    void SetSelection(std::size_t anchor, std::size_t caret);
    void SelectAll() { SetSelection(0, text_.size()); }
    std::u16string SelectedBuffer() const;

    // Replaces the selection with `text` as the user's edit would.
    void InsertText(std::u16string text) { InsertTyped(std::move(text), false); }

    void Cut();
    void Copy() const;
    void Paste();
    void Undo();
    void Redo();

  signals:
    // After every change of the text that the user made.
    void edited();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  private:
    struct Edit {
        std::size_t at;
        std::u16string removed;
        std::u16string inserted;
        std::size_t caretBefore;
        std::size_t anchorBefore;
        bool typing;
    };

    // A stretch of one row laid out by QTextLayout, `x` from the row start.
    struct Piece {
        std::size_t row;
        std::size_t from;
        std::size_t to;
        double x;
        std::unique_ptr<QTextLayout> layout;
    };

    void Relayout();
    void UpdateScrollBars();
    double WrapWidth() const;
    int LineHeight() const { return lineHeight_; }
    int VisibleRows() const;
    double ScrollX() const;

    Piece MakePiece(std::size_t row, std::size_t from, std::size_t to) const;
    Piece PieceAround(std::size_t row, double x) const;
    double CaretX(std::size_t position) const;
    std::size_t PositionAt(QPoint point) const;
    QRect CaretRect() const;
    void EnsureCaretVisible();

    void MoveCaret(std::size_t position, bool select);
    std::size_t NextPosition(std::size_t position) const;
    std::size_t PreviousPosition(std::size_t position) const;
    std::size_t NextWord(std::size_t position) const;
    std::size_t PreviousWord(std::size_t position) const;
    std::size_t RowMove(std::size_t position, long rows);

    bool HasSelection() const { return caret_ != anchor_; }
    std::size_t SelectionStart() const { return std::min(caret_, anchor_); }
    std::size_t SelectionEnd() const { return std::max(caret_, anchor_); }
    // Replaces [from, to) with `text` as a user's edit.
    void Replace(std::size_t from, std::size_t to, std::u16string text, bool typing = false);
    void InsertTyped(std::u16string text, bool typing);
    void DeleteTo(std::size_t position);
    void Apply(std::size_t at, std::size_t removed, const std::u16string& inserted);
    bool HandleEditKey(QKeyEvent* event);
    bool HandleMoveKey(QKeyEvent* event);

    std::u16string text_;
    mutable LongTextLayout layout_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    double goalX_ = -1; // kept by Up and Down
    bool readOnly_ = false;
    bool wrap_ = false;
    bool dragging_ = false;
    int lineHeight_ = 16;
    int laidOutWidth_ = -1;
    QString preedit_;
    std::vector<Edit> undo_;
    std::vector<Edit> redo_;
};

// Line breaks as the view keeps them: CR LF, lone CR and lone LF, and the
// characters U+2029, U+FDD0 and U+FDD1, each become '\n'. In place.
void ToViewBreaks(std::u16string& text);

} // namespace velmora::platform
