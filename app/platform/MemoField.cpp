#include "platform/MemoField.h"

#include "platform/ErrorHandler.h"
#include "platform/ScopeExit.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

namespace velmora::platform {

namespace {

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';
constexpr char16_t kParagraphSeparator = u'\u2029';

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

MemoField::MemoField(QWidget* parent) : QWidget(parent), editor_(new QPlainTextEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);
    setFocusProxy(editor_);
    // The field never takes over a hand or other cursor from its parent.
    setCursor(Qt::ArrowCursor);

    // The corner between the scroll bars is painted in the window colour; it
    // keeps the platform's own rather than the colour of the panel around.
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    editor_->setPalette(palette);

    editor_->setTabChangesFocus(true);
    editor_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    editor_->setUndoRedoEnabled(true);
    SetScrollBars(ScrollBars::Both);

    connect(editor_->document(), &QTextDocument::contentsChange, this,
            [this](int, int removed, int added) {
                if (!replacing_ && (removed != 0 || added != 0))
                    modified_ = true;
            });
}

std::u16string MemoField::Text() const {
    return FromEditorText(editor_->document()->toRawText());
}

void MemoField::SetText(std::u16string_view text) {
    const QString converted = ToEditorText(text);
    replacing_ = true;
    const ScopeExit done([this] { replacing_ = false; });
    editor_->setPlainText(converted);
    modified_ = false;
}

void MemoField::SelectAll() {
    editor_->selectAll();
}

std::u16string MemoField::SelectedText() const {
    return FromEditorText(editor_->textCursor().selectedText());
}

void MemoField::TakeFocus() {
    if (!isVisible() || !isEnabled())
        throw PlatformError("Cannot focus a disabled or invisible window");
    editor_->setFocus(Qt::OtherFocusReason);
}

bool MemoField::HasFocus() const {
    return editor_->hasFocus();
}

void MemoField::SetScrollBars(ScrollBars bars) {
    scrollBars_ = bars;
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (bars == ScrollBars::Both) {
        editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
        editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        editor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

void MemoField::SetBackgroundColor(const QColor& color) {
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Base, color);
    editor_->setPalette(palette);
}

QColor MemoField::BackgroundColor() const {
    return editor_->palette().color(QPalette::Base);
}

void MemoField::SetReadOnly(bool readOnly) {
    editor_->setReadOnly(readOnly);
    if (readOnly)
        editor_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

bool MemoField::ReadOnly() const {
    return editor_->isReadOnly();
}

void MemoField::SetAccessibleName(const QString& name) {
    setAccessibleName(name);
    editor_->setAccessibleName(name);
}

} // namespace velmora::platform
