// The view for huge texts in a Qt window: a scroll area that measures and
// paints with Qt's font and painter and turns Qt's keys, mouse, clipboard
// and input methods into the calls of textview::TextView, which holds the
// text and makes every decision.
#pragma once

#include "core/textview/TextView.h"

#include <QAbstractScrollArea>

#include <memory>
#include <string>
#include <string_view>

namespace velmora::platform {

class QtTextMeasurer;

class LongTextView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit LongTextView(QWidget* parent);
    ~LongTextView() override;

    // Replaces the text, forgets the undo history and puts the caret at the
    // start. Not an edit: `edited` is not emitted.
    void SetText(std::u16string&& text);
    // With CR LF line breaks.
    std::u16string Text() const { return view_->Text(); }
    // With LF line breaks, as positions count.
    const std::u16string& Buffer() const { return view_->Buffer(); }

    void SetWrap(bool wrap);
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return view_->ReadOnly(); }

    std::size_t Caret() const { return view_->Caret(); }
    std::size_t Anchor() const { return view_->Anchor(); }
    void SetSelection(std::size_t anchor, std::size_t caret);
    void SelectAll() { SetSelection(0, Buffer().size()); }
    // With CR LF line breaks.
    std::u16string SelectedText() const { return view_->SelectedText(); }

    // Replaces the selection with `text` as a paste would.
    void InsertText(std::u16string text);
    // Replaces [from, to) with `text` as the user's edit, undoable; nothing
    // while read-only.
    void ReplaceRange(std::size_t from, std::size_t to, std::u16string text);
    // Scrolls the position into view without moving the caret.
    void ScrollToPosition(std::size_t position);

    // While concealed (its field is hidden) the view takes no focus and no
    // keys, and tells assistive technology nothing of its text.
    void SetConcealed(bool concealed);
    bool Concealed() const { return concealed_; }

    const textview::TextView& View() const { return *view_; }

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
    // Runs a call of the view, then brings the scroll bars and the screen
    // up to date with it.
    template <class Call> void Run(Call&& call) {
        call(*view_);
        Sync();
    }
    void Sync();
    void TellCaretAndSelection();
    void TellChange(std::size_t at, std::u16string_view removed, std::u16string_view inserted);
    double ScrollUnit() const;
    void UseFont();
    bool HandleMoveKey(QKeyEvent* event);
    bool HandleEditKey(QKeyEvent* event);

    std::unique_ptr<QtTextMeasurer> measurer_;
    std::unique_ptr<textview::TextView> view_;
    bool syncing_ = false;
    bool concealed_ = false;
    // What assistive technology was last told.
    std::size_t toldCaret_ = 0;
    std::size_t toldAnchor_ = 0;
};

} // namespace velmora::platform
