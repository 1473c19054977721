// A multi-line text field as the window's commands see it.
//
// The whole text is read and replaced as UTF-16 with lines joined by CR LF,
// so that a command sees exactly the code units the user's text has (a line
// break counts as two). The editor underneath joins lines in its own way;
// the conversion happens here and nowhere else. On the way in, every CR LF,
// lone CR and lone LF becomes one line break, which reads back as CR LF.
// (The characters U+2029, U+FDD0 and U+FDD1 also end a line in the editor
// and likewise read back as CR LF.)
//
// The modified flag follows the text: every change the user makes (typing,
// pasting, cutting, deleting, undoing, dropping text) sets it; replacing the
// whole text clears it; showing, hiding, selecting, focus, font, colours and
// scroll bars leave it alone.
//
// Everything above this class uses only this interface, so that the editor
// underneath can be exchanged (for one that copes better with huge texts)
// without touching the window.
#pragma once

#include <QColor>
#include <QWidget>

#include <string>
#include <string_view>

class QPlainTextEdit;

namespace velmora::platform {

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
    void Clear() { SetText({}); }

    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    void SelectAll();
    std::u16string SelectedText() const;

    // Gives the field the keyboard focus; a hidden or disabled field
    // cannot take it (PlatformError).
    void TakeFocus();
    bool HasFocus() const;

    void SetScrollBars(ScrollBars bars);
    ScrollBars GetScrollBars() const { return scrollBars_; }

    void SetBackgroundColor(const QColor& color);
    QColor BackgroundColor() const;

    // A read-only field can still be scrolled, selected and copied from.
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const;

    void SetAccessibleName(const QString& name);

  private:
    QPlainTextEdit* editor_;
    ScrollBars scrollBars_ = ScrollBars::Both;
    bool modified_ = false;
    bool replacing_ = false;
};

// The conversions at the field's edge, apart so that they can be tested alone.
QString ToEditorText(std::u16string_view text);
std::u16string FromEditorText(const QString& text);

} // namespace velmora::platform
