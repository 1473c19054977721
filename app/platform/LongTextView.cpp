// The view's Qt side: measuring and painting with Qt, the scroll bars, and
// Qt's events turned into the view's calls.
#include "platform/LongTextView.h"

#include "platform/LongTextAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace velmora::platform {

namespace {

// Qt's scroll bars count in int; a wider row scrolls in steps of several
// pixels.
constexpr double kMaxScroll = 1e9;

std::u16string FromQt(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString ToQt(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

// Kerning off: the view places characters by their own advances, and the
// painter must draw them there.
QFont Unkerned(QFont font) {
    font.setKerning(false);
    return font;
}

// Carries out the core view's drawing calls on a QPainter. It holds references to the painter,
// font and palette, so it must not outlive the paint event that makes it.
class QtPainter : public textview::TextPainter {
  public:
    QtPainter(QPainter& painter, const QFont& font, const QPalette& colours, double lineHeight)
        : painter_(painter), font_(font), colours_(colours), lineHeight_(lineHeight),
          ascent_(QFontMetricsF(font).ascent()) {
        painter_.setFont(font_);
    }
    void DrawText(double x, double y, std::u16string_view run, bool selected) override {
        painter_.setPen(colours_.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // The core gives the top of the row while Qt draws from the baseline, hence the ascent: a
        // row at 32 with an ascent of 12 is drawn at 44.
        painter_.drawText(QPointF(x, y + ascent_), ToQt(run));
    }
    void FillSelection(double x, double y, double width) override {
        painter_.fillRect(QRectF(x, y, width, lineHeight_), colours_.brush(QPalette::Highlight));
    }
    void DrawCaret(double x, double y) override {
        painter_.fillRect(QRectF(x, y, 1, lineHeight_), colours_.brush(QPalette::Text));
    }
    // Text still being composed is underlined to set it apart from the text proper.
    void DrawPreedit(double x, double y, std::u16string_view text) override {
        QFont underlined = font_;
        underlined.setUnderline(true);
        painter_.setFont(underlined);
        painter_.setPen(colours_.color(QPalette::Text));
        painter_.drawText(QPointF(x, y + ascent_), ToQt(text));
        // DrawText does not set the font, so runs drawn after this one would otherwise be
        // underlined too.
        painter_.setFont(font_);
    }

  private:
    QPainter& painter_;
    const QFont& font_;
    const QPalette& colours_;
    double lineHeight_;
    double ascent_;
};

// Holds no state, so each command that needs the clipboard makes its own.
class QtClipboard : public textview::Clipboard {
  public:
    std::u16string Text() const override { return FromQt(QGuiApplication::clipboard()->text()); }
    // LF is Qt's own line break, as the stock editor copies.
    void SetText(std::u16string_view lines) override {
        QGuiApplication::clipboard()->setText(ToQt(lines));
    }
};

// Enter and Return with Shift or on the keypad all type a line break.
bool IsLineBreakKey(const QKeyEvent* event) {
    const bool key = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The mask sets Shift and the keypad flag aside, and any other modifier left over disqualifies
    // the key: Ctrl+Return is not a line break here.
    return key && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
}

} // namespace

// Measures for the core view and owns the very font it measures with. Painting takes that font
// from Font(), so that glyphs land where the measured advances put them.
class QtTextMeasurer : public textview::TextMeasurer {
  public:
    // font_ must stay declared first, since the metrics and the line height are built from it. The
    // height comes from the integer metrics, so it is whole pixels, and it is at least 1 because
    // pixel positions are divided by it to find a row.
    explicit QtTextMeasurer(const QFont& font)
        : font_(Unkerned(font)), metrics_(font_),
          lineHeight_(std::max(1, QFontMetrics(font_).height())) {}
    double Advance(char32_t c) const override {
        // A character below 0x10000 fits one QChar and is measured without building a string.
        // Anything above takes two UTF-16 units, so it has to go through a QString.
        if (c < 0x10000)
            return metrics_.horizontalAdvance(QChar(static_cast<char16_t>(c)));
        return metrics_.horizontalAdvance(QString::fromUcs4(&c, 1));
    }
    double LineHeight() const override { return lineHeight_; }
    const QFont& Font() const { return font_; }

  private:
    QFont font_;
    QFontMetricsF metrics_;
    double lineHeight_;
};

// The measurer has to exist before the core view, which is constructed with it.
LongTextView::LongTextView(QWidget* parent)
    : QAbstractScrollArea(parent), measurer_(std::make_unique<QtTextMeasurer>(font())),
      view_(std::make_unique<textview::TextView>(*measurer_)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    // The vertical bar counts rows, so one step is one row. The horizontal one counts scroll
    // units, which are single pixels unless the content is extremely wide.
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(20);
    // The core view reports back through these two: one becomes the Qt signal, the other tells a
    // reader which text went and which came.
    view_->edited = [this] { emit edited(); };
    view_->changed = [this](std::size_t at, std::u16string_view removed,
                            std::u16string_view inserted) { TellChange(at, removed, inserted); };
    InstallLongTextAccessible();
    Sync();
}

// Defined here because QtTextMeasurer is complete only in this file, and a unique_ptr needs the
// complete type to delete it.
LongTextView::~LongTextView() = default;

void LongTextView::SetText(std::u16string&& text) {
    // A reader is told of the whole replacement as one change. The old text
    // is copied only when one listens.
    QString before;
    if (QAccessible::isActive() && !concealed_)
        before = ToQt(view_->Buffer());
    Run([&](textview::TextView& view) { view.SetText(std::move(text)); });
    // The new text is read back from the buffer, because `text` has been moved from by now.
    if (QAccessible::isActive() && !concealed_) {
        QAccessibleTextUpdateEvent event(this, 0, before, ToQt(view_->Buffer()));
        QAccessible::updateAccessibility(&event);
    }
}

// Selecting the range and then inserting replaces it in the same way as text inserted over a
// selection. The accessible object deletes by passing an empty text.
void LongTextView::ReplaceRange(std::size_t from, std::size_t to, std::u16string text) {
    Run([&](textview::TextView& view) {
        view.SetSelection(from, to);
        view.Insert(std::move(text));
    });
}

void LongTextView::ScrollToPosition(std::size_t position) {
    const textview::TextLayout& layout = view_->Layout();
    const std::size_t row = layout.RowOf(std::min(position, view_->Buffer().size()));
    // A row already on screen is left where it is, so that a reader walking through the text does
    // not make it jump. With first row 10 and 20 visible rows, rows 10 to 29 stay put and row 30
    // is scrolled to.
    if (row < view_->FirstRow() || row >= view_->FirstRow() + view_->VisibleRows())
        view_->ScrollToRow(row);
    Sync();
}

// Takes the view out of focus, input and accessibility; it does not hide the widget itself. The
// flag is set first, so that a reader reacting to the event below is already given the new state.
void LongTextView::SetConcealed(bool concealed) {
    concealed_ = concealed;
    setFocusPolicy(concealed ? Qt::NoFocus : Qt::StrongFocus);
    // Input methods need a view that is neither concealed nor read-only. SetReadOnly tests the
    // same two conditions, so the two setters can be called in either order.
    setAttribute(Qt::WA_InputMethodEnabled, !concealed && !view_->ReadOnly());
    if (QAccessible::isActive()) {
        // What a hidden field stops being: shown, focusable, editable.
        QAccessible::State changed;
        // These flags name the states that changed, in whichever direction, not their new values;
        // a reader asks the accessible object for those.
        changed.invisible = true;
        changed.focusable = true;
        changed.editable = true;
        changed.readOnly = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void LongTextView::TellChange(std::size_t at, std::u16string_view removed,
                              std::u16string_view inserted) {
    // A concealed view reports no text, so news of changes in it would contradict its own answers.
    if (!QAccessible::isActive() || concealed_)
        return;
    const auto position = static_cast<int>(at);
    // A replacement is told as a removal and then an insertion at the same position: "cat" at 5
    // replaced by "dogs" sends a removal at 5 and an insertion at 5. An empty side sends nothing.
    if (!removed.empty()) {
        QAccessibleTextRemoveEvent event(this, position, ToQt(removed));
        QAccessible::updateAccessibility(&event);
    }
    if (!inserted.empty()) {
        QAccessibleTextInsertEvent event(this, position, ToQt(inserted));
        QAccessible::updateAccessibility(&event);
    }
}

// After every call: the caret and the selection as a reader follows them.
void LongTextView::TellCaretAndSelection() {
    const std::size_t caret = view_->Caret();
    const std::size_t anchor = view_->Anchor();
    // Sync also runs after scrolling, resizing and font changes, which should not make a reader
    // announce the caret again.
    if (caret == toldCaret_ && anchor == toldAnchor_)
        return;
    const bool selectionChanged = anchor != toldAnchor_ || caret != anchor;
    // Remembered even when nobody is told, so that a reader starting later, or a field shown
    // again, hears only of moves made from then on.
    toldCaret_ = caret;
    toldAnchor_ = anchor;
    if (!QAccessible::isActive() || concealed_)
        return;
    QAccessibleTextCursorEvent moved(this, static_cast<int>(caret));
    QAccessible::updateAccessibility(&moved);
    if (selectionChanged) {
        QAccessibleTextSelectionEvent selected(this, static_cast<int>(std::min(caret, anchor)),
                                               static_cast<int>(std::max(caret, anchor)));
        QAccessible::updateAccessibility(&selected);
    }
}

void LongTextView::SetWrap(bool wrap) {
    Run([&](textview::TextView& view) { view.SetWrap(wrap); });
}

void LongTextView::SetReadOnly(bool readOnly) {
    view_->SetReadOnly(readOnly);
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly && !concealed_);
    viewport()->update();
}

void LongTextView::SetSelection(std::size_t anchor, std::size_t caret) {
    Run([&](textview::TextView& view) { view.SetSelection(anchor, caret); });
}

void LongTextView::InsertText(std::u16string text) {
    Run([&](textview::TextView& view) { view.Insert(std::move(text)); });
}

double LongTextView::ScrollUnit() const {
    // Up to 1e9 pixels of content one step is one pixel. Content of 2.5e9 pixels gives steps of 3,
    // which keeps the range within int.
    return std::max(1.0, std::ceil(view_->ContentWidth() / kMaxScroll));
}

// Brings the scroll bars in line with the core view, repaints, and tells a reader where the caret
// is. Code that changes view_ directly has to call this afterwards, as the key and input method
// handlers do.
void LongTextView::Sync() {
    // Setting a bar's value makes Qt call scrollContentsBy, which would write the rounded value
    // back into the view: a scroll position of 7.4 would come back as 7.
    syncing_ = true;
    // The size goes first, because the numbers of visible rows and of the last first row depend on
    // it. For each bar the range then precedes the value, since Qt clamps a value to the range in
    // force.
    view_->SetViewSize(viewport()->width(), viewport()->height());
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, static_cast<int>(view_->LastFirstRow()));
    vertical->setPageStep(static_cast<int>(view_->VisibleRows()));
    vertical->setValue(static_cast<int>(view_->FirstRow()));
    QScrollBar* horizontal = horizontalScrollBar();
    const double unit = ScrollUnit();
    // Only the part that does not fit can be scrolled: content of 1000 pixels in a viewport of 600
    // gives 400 steps at one pixel each.
    const double hidden = std::max(0.0, view_->ContentWidth() - viewport()->width());
    horizontal->setRange(0, static_cast<int>(std::ceil(hidden / unit)));
    horizontal->setPageStep(std::max(1, static_cast<int>(viewport()->width() / unit)));
    horizontal->setValue(static_cast<int>(std::lround(view_->ScrollX() / unit)));
    syncing_ = false;
    viewport()->update();
    TellCaretAndSelection();
}

// Qt calls this for every change of a bar's value. Outside Sync the change is a scroll to carry
// over into the core view. The distances passed in are not needed, since the bars hold the new
// position and the whole viewport is repainted.
void LongTextView::scrollContentsBy(int, int) {
    if (!syncing_) {
        view_->ScrollToRow(static_cast<std::size_t>(verticalScrollBar()->value()));
        view_->ScrollToX(horizontalScrollBar()->value() * ScrollUnit());
    }
    viewport()->update();
}

void LongTextView::UseFont() {
    auto measurer = std::make_unique<QtTextMeasurer>(font());
    // The core view must switch to the new measurer before the assignment below frees the old one.
    view_->SetFont(*measurer);
    measurer_ = std::move(measurer);
    Sync();
}

void LongTextView::paintEvent(QPaintEvent*) {
    // A scroll area receives its viewport's paint events here, so the painter opens on the
    // viewport and not on this widget.
    QPainter painter(viewport());
    // The measurer's font is used instead of font(), because only that one has kerning switched
    // off.
    QtPainter qt(painter, measurer_->Font(), palette(), view_->LineHeight());
    view_->Paint(qt, hasFocus());
}

void LongTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Sync();
}

void LongTextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Advances and row height all come from the font, so the text has to be measured anew.
    if (event->type() == QEvent::FontChange)
        UseFont();
}

void LongTextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Painting is told whether the view has the focus, so gaining or losing it needs a repaint.
    viewport()->update();
}

void LongTextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void LongTextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Mouse positions are relative to the viewport, the same coordinates the core view paints in.
    const QPointF at = event->position();
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    Run([&](textview::TextView& view) { view.Press(at.x(), at.y(), extend); });
}

void LongTextView::mouseMoveEvent(QMouseEvent* event) {
    // A move event names no button of its own, so the buttons held down are what shows a drag.
    if (!event->buttons().testFlag(Qt::LeftButton))
        return;
    const QPointF at = event->position();
    Run([&](textview::TextView& view) { view.Drag(at.x(), at.y()); });
}

void LongTextView::mouseReleaseEvent(QMouseEvent*) {
    view_->Release();
}

void LongTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    Run([&](textview::TextView& view) { view.DoubleClick(at.x(), at.y()); });
}

// Looks the key up in the table of the platform's standard keys, each movement paired with its
// selecting form, and returns false for any other key. It moves the caret in the core view
// directly and leaves Sync to keyPressEvent.
bool LongTextView::HandleMoveKey(QKeyEvent* event) {
    using K = QKeySequence;
    using M = textview::Move;
    struct Key {
        K::StandardKey move;
        K::StandardKey select;
        M to;
    };
    static const Key keys[] = {
        {K::MoveToNextChar, K::SelectNextChar, M::NextChar},
        {K::MoveToPreviousChar, K::SelectPreviousChar, M::PreviousChar},
        {K::MoveToNextWord, K::SelectNextWord, M::NextWord},
        {K::MoveToPreviousWord, K::SelectPreviousWord, M::PreviousWord},
        {K::MoveToNextLine, K::SelectNextLine, M::NextLine},
        {K::MoveToPreviousLine, K::SelectPreviousLine, M::PreviousLine},
        {K::MoveToNextPage, K::SelectNextPage, M::NextPage},
        {K::MoveToPreviousPage, K::SelectPreviousPage, M::PreviousPage},
        {K::MoveToStartOfLine, K::SelectStartOfLine, M::LineStart},
        {K::MoveToEndOfLine, K::SelectEndOfLine, M::LineEnd},
        {K::MoveToStartOfDocument, K::SelectStartOfDocument, M::DocumentStart},
        {K::MoveToEndOfDocument, K::SelectEndOfDocument, M::DocumentEnd},
    };
    for (const Key& key : keys) {
        // One flag serves both forms: where Shift+Right is the standard key for SelectNextChar, it
        // gives NextChar with `select` true, and plain Right gives the same move with it false.
        const bool select = event->matches(key.select);
        if (select || event->matches(key.move)) {
            view_->MoveCaret(key.to, select);
            return true;
        }
    }
    return false;
}

// Returns true when the key belongs to an editing command, even if the command found nothing to
// do, such as an undo with no history; the key then goes no further. The caller has already ruled
// out a read-only view and calls Sync afterwards.
bool LongTextView::HandleEditKey(QKeyEvent* event) {
    using K = QKeySequence;
    using E = textview::Erase;
    QtClipboard clipboard;
    textview::TextView& view = *view_;
    if (event->matches(K::Cut)) {
        view.Cut(clipboard);
    } else if (event->matches(K::Paste)) {
        view.Paste(clipboard);
    } else if (event->matches(K::Undo)) {
        view.Undo();
    } else if (event->matches(K::Redo)) {
        view.Redo();
    } else if (event->matches(K::DeleteEndOfWord)) {
        view.EraseTo(E::NextWord);
    } else if (event->matches(K::DeleteStartOfWord)) {
        view.EraseTo(E::PreviousWord);
    } else if (event->matches(K::Delete)) {
        view.EraseTo(E::NextChar);
    } else if (event->key() == Qt::Key_Backspace &&
               !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        // Also reached with Shift held, so a Shift kept down while typing does not stop Backspace
        // from erasing.
        view.EraseTo(E::PreviousChar);
    } else if (IsLineBreakKey(event) || event->matches(K::InsertParagraphSeparator) ||
               event->matches(K::InsertLineSeparator)) {
        view.InsertLineBreak();
    } else {
        const QString typed = event->text();
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        // Ctrl alone marks a shortcut, not text. Ctrl together with Alt is let through, because
        // Windows reports AltGr that way and it types characters such as "@" on many keyboards.
        const bool control =
            modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier);
        // Control characters are not typed. Tab, 0x09, is one of them, so it is left to the base
        // class.
        if (typed.isEmpty() || control || typed.at(0).unicode() < 0x20 ||
            typed.at(0).unicode() == 0x7F)
            return false;
        view.Type(FromQt(typed));
    }
    return true;
}

// Select all, copy and caret movement are tried before the read-only test, so they work in a
// read-only view as well. Editing comes last.
void LongTextView::keyPressEvent(QKeyEvent* event) {
    if (concealed_) {
        // An ignored key event goes on to the parent widget.
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        QtClipboard clipboard;
        view_->Copy(clipboard);
    } else if (HandleMoveKey(event)) {
    } else if (view_->ReadOnly() || !HandleEditKey(event)) {
        // Nothing was changed here, so the base class gets the key and Sync is skipped.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    Sync();
    event->accept();
}

void LongTextView::inputMethodEvent(QInputMethodEvent* event) {
    if (view_->ReadOnly() || concealed_) {
        event->ignore();
        return;
    }
    const QString commit = event->commitString();
    const auto length = static_cast<std::size_t>(std::max(0, event->replacementLength()));
    // An input method may ask for text to be removed without committing any, so a replacement
    // length alone is enough to act on.
    if (!commit.isEmpty() || length > 0)
        view_->CommitInput(FromQt(commit), event->replacementStart(), length);
    // Follows the commit, so that the composition is shown after the text just entered. It runs
    // for an empty string too, which is how a finished composition disappears.
    view_->SetPreedit(FromQt(event->preeditString()));
    Sync();
    event->accept();
}

// Input methods are shown only a span around the caret, so that a huge text is not copied for each
// query. Positions and text pieces must be counted from the same start of that span.
QVariant LongTextView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const std::u16string& text = view_->Buffer();
    const textview::TextView::Span span = view_->InputContext();
    const std::size_t caret = view_->Caret();
    // With a span of 1000 to 1200, a caret at 1050 is given as 50, and an anchor at 900 is clamped
    // to the span's start and given as 0.
    const auto inContext = [&](std::size_t p) {
        return static_cast<int>(std::clamp(p, span.from, span.to) - span.from);
    };
    const auto slice = [&](std::size_t from, std::size_t to) {
        // Both ends are held inside the span, with `to` never before `from`: a selection from 900
        // to 1100 in that span gives only 1000 to 1100.
        from = std::clamp(from, span.from, span.to);
        return ToQt(std::u16string_view(text).substr(from, std::clamp(to, from, span.to) - from));
    };
    switch (query) {
    case Qt::ImEnabled:
        return !view_->ReadOnly();
    case Qt::ImCursorRectangle: {
        const textview::TextView::Point caretAt = view_->CaretPoint();
        // The core's point is relative to the viewport, while the query is answered in this
        // widget's coordinates.
        return QRectF(caretAt.x, caretAt.y, 1, view_->LineHeight())
            .toAlignedRect()
            .translated(viewport()->pos());
    }
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return inContext(caret);
    case Qt::ImAnchorPosition:
        return inContext(view_->Anchor());
    case Qt::ImAbsolutePosition:
        // Counted from the start of the text, unlike the other positions here.
        return static_cast<qlonglong>(caret);
    case Qt::ImSurroundingText:
        return slice(span.from, span.to);
    case Qt::ImTextBeforeCursor:
        return slice(span.from, caret);
    case Qt::ImTextAfterCursor:
        return slice(caret, span.to);
    case Qt::ImCurrentSelection:
        return slice(std::min(caret, view_->Anchor()), std::max(caret, view_->Anchor()));
    case Qt::ImHints:
        return static_cast<int>(inputMethodHints());
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void LongTextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const auto add = [&](const QString& caption, QKeySequence::StandardKey key, bool enabled,
                         auto&& call) {
        // `call` is captured by copy, because the action fires only after `add` has returned and
        // its parameter is gone.
        QAction* action = menu.addAction(caption, this, [this, call] { Run(call); });
        // Shows the key beside the caption; keys pressed in the view itself are handled by
        // keyPressEvent.
        action->setShortcut(key);
        action->setEnabled(enabled);
    };
    using View = textview::TextView;
    // What is enabled is settled once, as the menu is built.
    const bool editable = !view_->ReadOnly();
    const bool selected = view_->HasSelection();
    add(tr("&Undo"), QKeySequence::Undo, view_->CanUndo(), [](View& v) { v.Undo(); });
    add(tr("&Redo"), QKeySequence::Redo, view_->CanRedo(), [](View& v) { v.Redo(); });
    menu.addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, editable && selected, [](View& v) {
        QtClipboard clipboard;
        v.Cut(clipboard);
    });
    add(tr("&Copy"), QKeySequence::Copy, selected, [](View& v) {
        QtClipboard clipboard;
        v.Copy(clipboard);
    });
    add(tr("&Paste"), QKeySequence::Paste, editable, [](View& v) { v.Paste(QtClipboard()); });
    add(tr("Delete"), QKeySequence::Delete, editable && selected,
        [](View& v) { v.DeleteSelection(); });
    menu.addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, !view_->Buffer().empty(),
        [](View& v) { v.SelectAll(); });
    // Blocks until the menu closes, so the menu and its actions can live on the stack.
    menu.exec(event->globalPos());
}

} // namespace velmora::platform
