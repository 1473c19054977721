#include "platform/MemoField.h"

#include "core/ScopeExit.h"
#include "platform/ErrorHandler.h"
#include "platform/LongTextView.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace velmora::platform {

namespace {

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';
constexpr char16_t kParagraphSeparator = u'\u2029';

bool CarriesFiles(const QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        const QMimeData* data = static_cast<const QDropEvent*>(event)->mimeData();
        return data != nullptr && data->hasUrls() && !data->urls().isEmpty() &&
               data->urls().first().isLocalFile();
    }
    default:
        return false;
    }
}

// The stock editor, except that a text too large for it that is pasted or
// dropped is offered to the field first, and that every typed line break is
// the same one.
class StockEditor : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;
    std::function<bool(const QString&)> takeHugeInsert;

  protected:
    // Shift+Enter would insert U+2028, which looks like a line break but
    // reads back as itself: the file would hold it and it would cipher as
    // one character, not as CR LF. It is made a plain Enter. (A U+2028 that
    // is pasted is the user's character and stays.)
    void keyPressEvent(QKeyEvent* event) override {
        if (!event->matches(QKeySequence::InsertLineSeparator)) {
            QPlainTextEdit::keyPressEvent(event);
            return;
        }
        QKeyEvent enter(event->type(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                        event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QPlainTextEdit::keyPressEvent(&enter);
        event->setAccepted(enter.isAccepted());
    }

    void insertFromMimeData(const QMimeData* source) override {
        if (!isReadOnly() && source->hasText() && takeHugeInsert && takeHugeInsert(source->text()))
            return;
        QPlainTextEdit::insertFromMimeData(source);
    }
};

} // namespace

QString ToEditorText(std::u16string_view text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == kCR) {
            result.append(QChar(kLF));
            if (i + 1 < text.size() && text[i + 1] == kLF)
                ++i;
        } else {
            result.append(QChar(c));
        }
    }
    return result;
}

// The editor's raw text ends its lines with U+2029. Its plain-text export is
// not used: it turns no-break spaces into spaces and U+2028 into line breaks,
// which would change the user's text behind their back.
std::u16string FromEditorText(const QString& text) {
    std::u16string result;
    result.reserve(static_cast<std::size_t>(text.size()) +
                   static_cast<std::size_t>(text.count(QChar(kParagraphSeparator))));
    for (const QChar c : text) {
        if (c.unicode() == kParagraphSeparator) {
            result.push_back(kCR);
            result.push_back(kLF);
        } else {
            result.push_back(c.unicode());
        }
    }
    return result;
}

namespace {

// Owned by the field, not by the editor, which would delete its own
// document when it is given another.
QTextDocument* PlainDocument(QObject* owner) {
    auto* document = new QTextDocument(owner);
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    return document;
}

} // namespace

MemoField::MemoField(QWidget* parent)
    : QWidget(parent), editor_(new StockEditor(this)), longView_(new LongTextView(this)),
      document_(PlainDocument(this)), blank_(PlainDocument(this)) {
    editor_->setDocument(document_);
    editorFocus_ = editor_->focusPolicy();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);
    layout->addWidget(longView_);
    longView_->hide();
    setFocusProxy(editor_);
    // The field never takes over a hand or other cursor from its parent.
    setCursor(Qt::ArrowCursor);

    // The corner between the scroll bars is painted in the window colour; it
    // keeps the platform's own rather than the colour of the panel around.
    for (QWidget* widget : {static_cast<QWidget*>(editor_), static_cast<QWidget*>(longView_)}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
        widget->setPalette(palette);
    }

    editor_->setTabChangesFocus(true);
    editor_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    editor_->setUndoRedoEnabled(true);
    SetScrollBars(ScrollBars::Both);
    // Drags arrive at the editor's viewport.
    editor_->viewport()->installEventFilter(this);
    // Assistive technology can write into the editor past its read-only
    // flag: what it writes while the field is hidden is dropped.
    connect(blank_, &QTextDocument::contentsChanged, this, [this] {
        if (!blank_->isEmpty())
            QMetaObject::invokeMethod(blank_, &QTextDocument::clear, Qt::QueuedConnection);
    });

    connect(document_, &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (!replacing_ && (removed != 0 || added != 0))
            modified_ = true;
    });
    connect(longView_, &LongTextView::edited, this, [this] { modified_ = true; });
    static_cast<StockEditor*>(editor_)->takeHugeInsert = [this](const QString& inserted) {
        return TakeHugeInsert(inserted);
    };
}

// A paste or drop that would make the text too large for the stock editor
// moves the text to the view for huge texts and is made there, as an edit
// that sets the flag and can be undone. The stock editor's earlier undo
// history stays behind.
bool MemoField::TakeHugeInsert(const QString& inserted) {
    std::u16string piece(reinterpret_cast<const char16_t*>(inserted.utf16()),
                         static_cast<std::size_t>(inserted.size()));
    const QString raw = document_->toRawText();
    if (static_cast<std::size_t>(raw.size()) + piece.size() <= kLargeText &&
        !textview::NeedsTextView(piece))
        return false;
    const QTextCursor cursor = editor_->textCursor();
    const auto from = static_cast<std::size_t>(cursor.selectionStart());
    const auto to = static_cast<std::size_t>(cursor.selectionEnd());
    // The editor's line breaks become the view's, one unit each, so that
    // the selection stays where it was.
    std::u16string text(reinterpret_cast<const char16_t*>(raw.utf16()),
                        static_cast<std::size_t>(raw.size()));
    std::replace(text.begin(), text.end(), kParagraphSeparator, kLF);
    UseLongTextView(true);
    longView_->SetText(std::move(text));
    longView_->SetSelection(from, to);
    longView_->InsertText(std::move(piece));
    return true;
}

QWidget* MemoField::Current() const {
    return longMode_ ? static_cast<QWidget*>(longView_) : static_cast<QWidget*>(editor_);
}

// Moves the field to the other editor; the one left is emptied, so that a
// huge text is held once. Only a replacement of the whole text calls this:
// there is no selection or undo history to carry over.
void MemoField::UseLongTextView(bool use) {
    if (use == longMode_)
        return;
    QWidget* previous = Current();
    const bool hadFocus = previous->hasFocus();
    longMode_ = use;
    QWidget* next = Current();
    if (use) {
        ReplaceEditorText(QString());
    } else {
        longView_->SetText({});
    }
    next->show();
    setFocusProxy(next);
    if (hadFocus)
        next->setFocus(Qt::OtherFocusReason);
    previous->hide();
}

std::u16string MemoField::Text() const {
    if (longMode_)
        return longView_->Text();
    return FromEditorText(document_->toRawText());
}

// Into the field's document, whether the editor shows it or not.
void MemoField::ReplaceEditorText(const QString& text) {
    replacing_ = true;
    const ScopeExit done([this] { replacing_ = false; });
    if (concealed_) {
        document_->setPlainText(text);
        held_ = QTextCursor(document_);
    } else {
        editor_->setPlainText(text);
    }
}

void MemoField::SetText(std::u16string_view text) {
    if (textview::NeedsTextView(text)) {
        SetOwnedText(std::u16string(text));
        return;
    }
    const QString converted = ToEditorText(text);
    UseLongTextView(false);
    ReplaceEditorText(converted);
    modified_ = false;
}

void MemoField::SetOwnedText(std::u16string&& text) {
    if (!textview::NeedsTextView(text)) {
        SetText(std::u16string_view(text));
        return;
    }
    // The view takes the text before the editor lets go of its own, so that
    // the field keeps its text when memory runs out on the way.
    longView_->SetText(std::move(text));
    UseLongTextView(true);
    modified_ = false;
}

void MemoField::SelectAll() {
    if (longMode_)
        longView_->SelectAll();
    else if (concealed_)
        held_.select(QTextCursor::Document);
    else
        editor_->selectAll();
}

std::u16string MemoField::SelectedText() const {
    if (longMode_)
        return longView_->SelectedText();
    return FromEditorText(concealed_ ? held_.selectedText() : editor_->textCursor().selectedText());
}

// A field of a window not shown yet takes the focus when the window is.
void MemoField::TakeFocus() {
    if (concealed_ || !isVisibleTo(window()) || !isEnabled())
        throw PlatformError("Cannot focus a disabled or invisible window");
    Current()->setFocus(Qt::OtherFocusReason);
}

void MemoField::MoveCaretToEnd() {
    if (longMode_) {
        const std::size_t end = longView_->Buffer().size();
        longView_->SetSelection(end, end);
        return;
    }
    if (concealed_) {
        held_.movePosition(QTextCursor::End);
        return;
    }
    editor_->moveCursor(QTextCursor::End);
    editor_->ensureCursorVisible();
}

// Also in a window that is not active (a command run by assistive
// technology): the field the window gives the keys to when it is.
bool MemoField::HasFocus() const {
    return Current()->hasFocus() || window()->focusWidget() == Current();
}

void MemoField::SetScrollBars(ScrollBars bars) {
    scrollBars_ = bars;
    const bool wrap = bars == ScrollBars::Vertical;
    for (QAbstractScrollArea* area : {static_cast<QAbstractScrollArea*>(editor_),
                                      static_cast<QAbstractScrollArea*>(longView_)}) {
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    }
    editor_->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    longView_->SetWrap(wrap);
}

void MemoField::SetBackgroundColor(const QColor& color) {
    for (QWidget* widget : {static_cast<QWidget*>(editor_), static_cast<QWidget*>(longView_)}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Base, color);
        widget->setPalette(palette);
    }
}

QColor MemoField::BackgroundColor() const {
    return editor_->palette().color(QPalette::Base);
}

void MemoField::SetTextColor(const QColor& color) {
    for (QWidget* widget : {static_cast<QWidget*>(editor_), static_cast<QWidget*>(longView_)}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Text, color);
        widget->setPalette(palette);
    }
}

QColor MemoField::TextColor() const {
    return editor_->palette().color(QPalette::Text);
}

void MemoField::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    ApplyReadOnly();
}

void MemoField::ApplyReadOnly() {
    const bool locked = readOnly_ || concealed_;
    editor_->setReadOnly(locked);
    if (locked)
        editor_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    longView_->SetReadOnly(locked);
}

void MemoField::setVisible(bool visible) {
    // Hidden first, so that the focus has left before the text goes; shown
    // last, so that the text is back before anything can see the field.
    if (visible)
        Conceal(false);
    QWidget::setVisible(visible);
    if (!visible)
        Conceal(true);
}

void MemoField::Conceal(bool conceal) {
    if (conceal == concealed_)
        return;
    concealed_ = conceal;
    if (conceal) {
        held_ = editor_->textCursor();
        editor_->setDocument(blank_);
        editor_->setFocusPolicy(Qt::NoFocus);
    } else {
        // The font may have changed meanwhile; the editor gives it to the
        // document it shows, not to one it holds no longer.
        document_->setDefaultFont(editor_->font());
        editor_->setDocument(document_);
        editor_->setTextCursor(held_);
        editor_->setFocusPolicy(editorFocus_);
    }
    ApplyReadOnly();
    longView_->SetConcealed(conceal);
}

void MemoField::SetAccessibleName(const QString& name) {
    setAccessibleName(name);
    editor_->setAccessibleName(name);
    longView_->setAccessibleName(name);
}

// The editor would take a dragged file for text and paste its name. The
// window decides what a file dragged onto it means, so the drag is handed to
// the window's own handlers, whose answer (accepted or not) stands. It goes
// to them directly: sent through the application, the event would come back
// to this filter.
bool MemoField::eventFilter(QObject* watched, QEvent* event) {

    if (watched == editor_->viewport() && CarriesFiles(event)) {
        event->ignore();
        QObject* target = window();
        if (target != this)
            target->event(event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora::platform
