// A multi-line text field as the window's commands see it.
//
// The whole text is read and replaced as UTF-16 with lines joined by CR LF,
// so that a command sees exactly the code units the user's text has (a line
// break counts as two). The editor underneath joins lines in its own way;
// the conversion happens here and nowhere else. On the way in, every CR LF,
// lone CR and lone LF becomes one line break, which reads back as CR LF.
// (The characters U+2029, U+FDD0 and U+FDD1 also end a line in the stock
// editor and likewise read back as CR LF; the view for huge texts keeps
// them as they are.)
//
// The modified flag follows the text: every change the user makes (typing,
// pasting, cutting, deleting, undoing, dropping text) sets it; replacing the
// whole text clears it; showing, hiding, selecting, focus, font, colours and
// scroll bars leave it alone.
//
// A hidden field gives nothing away: while it is hidden its editors hold no
// text that anything outside the program could read (assistive technology,
// input methods, the clipboard), take no focus and no keys, and are
// read-only; the text stays with the field, for the commands, and comes
// back with the caret, selection and undo history when the field is shown.
//
// Files dragged onto the field are not the editor's: they go on to the
// window, which loads them (text dragged within and between fields stays
// the editor's).
//
// Everything above this class uses only this interface. Underneath, an
// ordinary text goes to a stock QPlainTextEdit; a huge text, or one with a
// very long line, goes to a LongTextView, which lays out only what is on the
// screen (the stock editor takes seconds for every paint of a line of
// millions of figures). The choice is made whenever the whole text is
// replaced, and only then, so that an edit never moves the text between
// editors.
#pragma once

#include "core/textview/LineBreaks.h"

#include <QColor>
#include <QTextCursor>
#include <QWidget>

#include <concepts>
#include <string>
#include <string_view>

class QPlainTextEdit;
class QTextDocument;

namespace velmora::platform {

class LongTextView;

enum class ScrollBars {
    Both,    // lines run on to the right; the field scrolls both ways
    Vertical // lines wrap at the field's width
};

class MemoField : public QWidget {
    Q_OBJECT

  public:
    explicit MemoField(QWidget* parent);

    std::u16string Text() const;
    void SetText(std::u16string_view text);
    // The same for a string the caller gives away (a temporary or a moved
    // string): the text is converted where it lies rather than copied.
    template <class String>
    requires std::same_as<String, std::u16string>
    void SetText(String&& text) { SetOwnedText(std::move(text)); }
    void Clear() { SetText(std::u16string_view{}); }

    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    void SelectAll();
    std::u16string SelectedText() const;
    // The caret after the last character, scrolled into view.
    void MoveCaretToEnd();

    // Gives the field the keyboard focus; a hidden or disabled field
    // cannot take it (PlatformError).
    void TakeFocus();
    bool HasFocus() const;

    void SetScrollBars(ScrollBars bars);
    ScrollBars GetScrollBars() const { return scrollBars_; }

    void SetBackgroundColor(const QColor& color);
    QColor BackgroundColor() const;
    void SetTextColor(const QColor& color);
    QColor TextColor() const;

    // A read-only field can still be scrolled, selected and copied from.
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return readOnly_; }

    // Hiding conceals the text (see above); showing brings it back.
    void setVisible(bool visible) override;

    void SetAccessibleName(const QString& name);

    // True while the text is in the view for huge texts.
    bool UsesLongTextView() const { return longMode_; }

    // Texts of more code units than this, or with a line longer than
    // kLongLine, go to the view for huge texts.
    static constexpr std::size_t kLargeText = textview::kLargeText;
    static constexpr std::size_t kLongLine = textview::kLongLine;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SetOwnedText(std::u16string&& text);
    bool TakeHugeInsert(const QString& inserted);
    void UseLongTextView(bool use);
    QWidget* Current() const;
    void ReplaceEditorText(const QString& text);
    void Conceal(bool conceal);
    void ApplyReadOnly();

    QPlainTextEdit* editor_;
    LongTextView* longView_;
    // The stock editor's text, also while the field is hidden, when the
    // editor shows `blank_` instead; `held_` keeps its caret meanwhile.
    QTextDocument* document_;
    QTextDocument* blank_;
    QTextCursor held_;
    Qt::FocusPolicy editorFocus_;
    bool concealed_ = false;
    bool readOnly_ = false;
    bool longMode_ = false;
    ScrollBars scrollBars_ = ScrollBars::Both;
    bool modified_ = false;
    bool replacing_ = false;
};

// The conversions at the field's edge, apart so that they can be tested alone.
QString ToEditorText(std::u16string_view text);
std::u16string FromEditorText(const QString& text);

} // namespace velmora::platform
