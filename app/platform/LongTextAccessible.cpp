/*
 * Answers a screen reader's questions about a LongTextView from the view's own buffer, caret and
 * layout at the moment of the call, keeping no copy of the text. Offsets arrive as int and are
 * clamped to the text; boundary queries then turn them into a range with the core's reader
 * functions and slice the buffer in one shared helper. Edits and selection changes go through
 * LongTextView's own calls, while the core view is only read. While the view is concealed, text
 * queries give nothing and edits do nothing.
 */
#include "platform/LongTextAccessible.h"

#include "platform/LongTextView.h"

#include "core/textview/ReaderRanges.h"

#include <QAccessibleWidget>
#include <QScrollBar>

#include <algorithm>
#include <string>

namespace velmora::platform {

namespace {

using textview::ReaderRange;
using textview::ReaderUnit;

// The cast needs no conversion, because QChar and char16_t are both one UTF-16 unit. The size is
// passed along, so a null character inside the text does not cut it short.
QString ToQt(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

std::u16string FromQt(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

class LongTextAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
  public:
    // The role stays EditableText even for a read-only view; state() is what tells the two apart.
    explicit LongTextAccessible(LongTextView* view)
        : QAccessibleWidget(view, QAccessible::EditableText), view_(view) {}

    // Each interface is a separate base at its own address inside the object, so the pointer must
    // be cast to that base before it becomes void*. Returning plain `this` would hand Qt a pointer
    // to the wrong part.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name) {
            const QString name = view_->accessibleName();
            // A view without an accessible name is still announced as something.
            return name.isEmpty() ? QStringLiteral("Text") : name;
        }
        return QAccessibleWidget::text(which);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiLine = true;
        state.selectableText = !Closed();
        state.editable = Editable();
        state.readOnly = !Editable();
        // Set last, so that these override what the base class reports for the widget.
        if (view_->Concealed()) {
            state.invisible = true;
            state.focusable = false;
            state.focused = false;
        }
        return state;
    }

    // The text.
    int characterCount() const override { return Closed() ? 0 : Count(); }

    QString text(int startOffset, int endOffset) const override {
        if (Closed())
            return {};
        const std::size_t from = Clamp(startOffset);
        // A negative end means the end of the text, and an end before the start gives an empty
        // piece. In a text of 10 units, (4, -1) gives units 4 to 9, while (7, 3) becomes 7 to 7.
        const std::size_t to = std::max(from, Clamp(endOffset < 0 ? Count() : endOffset));
        return ToQt(std::u16string_view(View().Buffer()).substr(from, to - from));
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        return Answer(RangeAt(offset, boundary), startOffset, endOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        // The unit before is the one holding the position just ahead of the current unit's start:
        // if the offset lies in 10 to 15, the unit at 9 is the answer. A unit that starts at 0 has
        // none before it.
        const ReaderRange at = RangeAt(offset, boundary);
        if (Closed() || at.from == 0 || boundary == QAccessible::NoBoundary)
            return Answer({0, 0}, startOffset, endOffset);
        return Answer(RangeAt(static_cast<int>(at.from) - 1, boundary), startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        // The end of a range is exclusive, so it is already the first position of the next unit:
        // after 10 to 15 comes the unit at 15. When the current unit reaches the end of the text
        // the answer is an empty range there.
        const ReaderRange at = RangeAt(offset, boundary);
        const auto end = static_cast<std::size_t>(characterCount());
        if (Closed() || at.to >= end || boundary == QAccessible::NoBoundary)
            return Answer({end, end}, startOffset, endOffset);
        return Answer(RangeAt(static_cast<int>(at.to), boundary), startOffset, endOffset);
    }

    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // One look for the whole text.
        (void)offset;
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // The caret and the selection.
    int cursorPosition() const override { return Closed() ? 0 : static_cast<int>(View().Caret()); }

    void setCursorPosition(int position) override {
        // Anchor and caret go to the same place, so moving the caret drops the selection.
        if (!Closed())
            view_->SetSelection(Clamp(position), Clamp(position));
    }

    int selectionCount() const override { return !Closed() && View().HasSelection() ? 1 : 0; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        // The offsets are already 0 here, so an early return still leaves the caller defined
        // values. Below, they are put in order, because the caret lies before the anchor after
        // selecting backwards.
        if (selectionIndex != 0 || selectionCount() == 0)
            return;
        *startOffset = static_cast<int>(std::min(View().Caret(), View().Anchor()));
        *endOffset = static_cast<int>(std::max(View().Caret(), View().Anchor()));
    }

    void addSelection(int startOffset, int endOffset) override {
        // The view holds a single selection, so adding one replaces it.
        setSelection(0, startOffset, endOffset);
    }

    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0 && !Closed())
            view_->SetSelection(View().Caret(), View().Caret());
    }

    // The one selection there is; the caret goes to its end.
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0 && !Closed())
            view_->SetSelection(Clamp(startOffset), Clamp(endOffset));
    }

    // Where characters are on the screen.
    QRect characterRect(int offset) const override {
        if (Closed())
            return {};
        const textview::TextView& view = View();
        const textview::TextLayout& layout = view.Layout();
        const std::size_t position = Clamp(offset);
        const std::size_t row = layout.RowOf(position);
        const ReaderRange character =
            textview::ReaderRangeAt(view, position, ReaderUnit::Character);
        const double x = textview::TextView::kMargin + layout.XOf(row, position) - view.ScrollX();
        // A line break and the end of the text have no width of their own; they get one pixel, so
        // that a reader can still mark the place.
        const double right =
            character.to > character.from && View().Buffer()[position] != u'\n'
                ? textview::TextView::kMargin + layout.XOf(row, character.to) - view.ScrollX()
                : x + 1;
        // Both rows become double before the subtraction, since unsigned values would wrap for a
        // row scrolled off the top. With the first row at 5 and a line height of 16, row 3 lies at
        // -32 plus the margin.
        const double y =
            textview::TextView::kMargin +
            (static_cast<double>(row) - static_cast<double>(view.FirstRow())) * view.LineHeight();
        const QPoint topLeft = view_->viewport()->mapToGlobal(QPoint(0, 0));
        return QRectF(x, y, std::max(1.0, right - x), view.LineHeight())
            .toAlignedRect()
            .translated(topLeft);
    }

    int offsetAtPoint(const QPoint& point) const override {
        if (Closed())
            return -1;
        const textview::TextView& view = View();
        const QPoint at = view_->viewport()->mapFromGlobal(point);
        const double y = at.y() - textview::TextView::kMargin;
        // Must come before the cast below: a negative double has no defined value as an unsigned
        // row.
        if (y < 0)
            return -1;
        const std::size_t row = view.FirstRow() + static_cast<std::size_t>(y / view.LineHeight());
        if (row >= view.RowCount())
            return -1;
        // A point left of the text counts as the start of its row.
        const double x = at.x() - textview::TextView::kMargin + view.ScrollX();
        return static_cast<int>(view.Layout().PositionBefore(row, std::max(0.0, x)));
    }

    // Only the start is brought into view, and a start whose row is already visible does not
    // scroll at all.
    void scrollToSubstring(int startIndex, int endIndex) override {
        (void)endIndex;
        if (!Closed())
            view_->ScrollToPosition(Clamp(startIndex));
    }

    // Edits, as the user's own: undoable, and they mark the field changed.
    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, QString());
    }

    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }

    // Deleting and inserting come here too, so this one test keeps a read-only or concealed view
    // from being edited.
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (!Editable())
            return;
        const std::size_t from = Clamp(startOffset);
        // An end before the start makes an empty range, so the text is inserted at the start and
        // nothing is removed.
        const std::size_t to = std::max(from, Clamp(endOffset));
        view_->ReplaceRange(from, to, FromQt(text));
    }

  private:
    const textview::TextView& View() const { return view_->View(); }
    int Count() const { return static_cast<int>(View().Buffer().size()); }
    bool Closed() const { return view_->Concealed(); }
    bool Editable() const { return !Closed() && !View().ReadOnly(); }
    // The size itself is a valid result, the position after the last unit. Clamping happens while
    // the offset is still signed; cast first, -1 would land at the far end instead of at 0.
    std::size_t Clamp(int offset) const {
        return static_cast<std::size_t>(std::clamp(offset, 0, Count()));
    }

    // A reader's line is a row of the layout. Sentences are not told apart from paragraphs; both
    // use the core's Line.
    ReaderRange RangeAt(int offset, QAccessible::TextBoundaryType boundary) const {
        if (Closed())
            return {0, 0};
        const std::size_t position = Clamp(offset);
        switch (boundary) {
        case QAccessible::CharBoundary:
            return textview::ReaderRangeAt(View(), position, ReaderUnit::Character);
        case QAccessible::WordBoundary:
            return textview::ReaderRangeAt(View(), position, ReaderUnit::Word);
        case QAccessible::LineBoundary:
            return textview::ReaderRangeAt(View(), position, ReaderUnit::Row);
        case QAccessible::SentenceBoundary:
        case QAccessible::ParagraphBoundary:
            return textview::ReaderRangeAt(View(), position, ReaderUnit::Line);
        case QAccessible::NoBoundary:
            return {0, View().Buffer().size()};
        }
        return {position, position};
    }

    // A concealed view gets here with offsets of 0, because RangeAt and characterCount() already
    // answer so.
    QString Answer(ReaderRange range, int* startOffset, int* endOffset) const {
        *startOffset = static_cast<int>(range.from);
        *endOffset = static_cast<int>(range.to);
        if (Closed())
            return {};
        return ToQt(std::u16string_view(View().Buffer()).substr(range.from, range.to - range.from));
    }

    // Not owned; Qt discards the accessible object when its widget is destroyed.
    LongTextView* view_;
};

// Qt offers an object to its factories by class name, and nullptr leaves the object to the others.
// Qt owns the interface returned.
QAccessibleInterface* MakeLongTextAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String(LongTextView::staticMetaObject.className()))
        return nullptr;
    auto* view = qobject_cast<LongTextView*>(object);
    return view != nullptr ? new LongTextAccessible(view) : nullptr;
}

} // namespace

void InstallLongTextAccessible() {
    // Every LongTextView constructor calls this, so the static's one-time initialisation is what
    // keeps the factory from being installed again.
    static const bool installed = [] {
        QAccessible::installFactory(&MakeLongTextAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace velmora::platform
