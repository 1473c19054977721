// The view's layout, painting, scrolling, mouse and input methods; editing
// is in LongTextEditing.cpp.
#include "platform/LongTextView.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace velmora::platform {

namespace {

// As the stock editor: the text keeps 4 pixels from the frame.
constexpr int kMargin = 4;
// How far either side of a point a long row is laid out to find it.
constexpr std::size_t kReach = 160;
constexpr double kMaxScroll = 1e9;

bool IsLow(char16_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

QString Slice(const std::u16string& text, std::size_t from, std::size_t to) {
    return QString(reinterpret_cast<const QChar*>(text.data() + from),
                   static_cast<qsizetype>(to - from));
}

} // namespace

void ToViewBreaks(std::u16string& text) {
    std::size_t out = 0;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        char16_t c = text[i];
        if (c == u'\r') {
            if (i + 1 < size && text[i + 1] == u'\n')
                ++i;
            c = u'\n';
        } else if (c == u'\u2029' || c == u'\uFDD0' || c == u'\uFDD1') {
            c = u'\n';
        }
        text[out++] = c;
    }
    text.resize(out);
}

LongTextView::LongTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(20);
    Relayout();
}

void LongTextView::SetText(std::u16string&& text) {
    // When the new text cannot be laid out (memory ran out), the view keeps
    // the old one; otherwise the old one is freed at once.
    text_.swap(text);
    try {
        Relayout();
    } catch (...) {
        text_.swap(text);
        throw;
    }
    text = std::u16string();
    caret_ = anchor_ = 0;
    goalX_ = -1;
    undo_.clear();
    redo_.clear();
    undo_.shrink_to_fit();
    preedit_.clear();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

void LongTextView::SetWrap(bool wrap) {
    if (wrap == wrap_)
        return;
    wrap_ = wrap;
    Relayout();
}

void LongTextView::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    viewport()->update();
}

void LongTextView::SetSelection(std::size_t anchor, std::size_t caret) {
    anchor_ = std::min(anchor, text_.size());
    caret_ = std::min(caret, text_.size());
    goalX_ = -1;
    EnsureCaretVisible();
    viewport()->update();
}

std::u16string LongTextView::SelectedBuffer() const {
    return text_.substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

double LongTextView::WrapWidth() const {
    return std::max(1, viewport()->width() - 2 * kMargin - 1);
}

void LongTextView::Relayout() {
    lineHeight_ = std::max(1, QFontMetrics(font()).height());
    laidOutWidth_ = viewport()->width();
    layout_.Reset(&text_, font(), wrap_ ? WrapWidth() : 0.0);
    UpdateScrollBars();
    viewport()->update();
}

int LongTextView::VisibleRows() const {
    return std::max(1, (viewport()->height() - kMargin) / lineHeight_);
}

void LongTextView::UpdateScrollBars() {
    const int visible = VisibleRows();
    const auto rows = static_cast<long long>(layout_.RowCount());
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, static_cast<int>(std::max(0LL, rows - visible)));
    vertical->setPageStep(visible);
    QScrollBar* horizontal = horizontalScrollBar();
    if (wrap_) {
        horizontal->setRange(0, 0);
        return;
    }
    const double total = layout_.WidestRow() + 2 * kMargin + 1;
    const double unit = std::max(1.0, std::ceil(total / kMaxScroll));
    const double hidden = std::max(0.0, total - viewport()->width());
    horizontal->setRange(0, static_cast<int>(std::ceil(hidden / unit)));
    horizontal->setPageStep(std::max(1, static_cast<int>(viewport()->width() / unit)));
}

double LongTextView::ScrollX() const {
    if (wrap_)
        return 0;
    const double total = layout_.WidestRow() + 2 * kMargin + 1;
    const double unit = std::max(1.0, std::ceil(total / kMaxScroll));
    return horizontalScrollBar()->value() * unit;
}

LongTextView::Piece LongTextView::MakePiece(std::size_t row, std::size_t from,
                                            std::size_t to) const {
    const std::size_t start = layout_.RowStart(row);
    const std::size_t end = layout_.RowEnd(row);
    from = std::clamp(from, start, end);
    to = std::clamp(to, from, end);
    // Never cut a surrogate pair.
    if (from > start && IsLow(text_[from]))
        --from;
    if (to < end && IsLow(text_[to]))
        ++to;
    Piece piece{row, from, to, layout_.XOf(row, from), nullptr};
    piece.layout = std::make_unique<QTextLayout>(Slice(text_, from, to), font(), viewport());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(80);
    piece.layout->setTextOption(option);
    piece.layout->setCacheEnabled(true);
    piece.layout->beginLayout();
    piece.layout->createLine();
    piece.layout->endLayout();
    return piece;
}

LongTextView::Piece LongTextView::PieceAround(std::size_t row, double x) const {
    if (wrap_)
        return MakePiece(row, 0, text_.size());
    const std::size_t at = layout_.PositionBefore(row, x);
    return MakePiece(row, at > kReach ? at - kReach : 0, at + kReach);
}

double LongTextView::CaretX(std::size_t position) const {
    const std::size_t row = layout_.RowOf(position);
    const std::size_t start = layout_.RowStart(row);
    const Piece piece =
        wrap_ ? MakePiece(row, start, text_.size())
              : MakePiece(row, position - std::min(position - start, kReach), position + kReach);
    const auto inPiece = static_cast<int>(position - piece.from);
    return piece.x + piece.layout->lineAt(0).cursorToX(inPiece);
}

std::size_t LongTextView::PositionAt(QPoint point) const {
    const long long first = verticalScrollBar()->value();
    const long long row = std::clamp<long long>(first + (point.y() - kMargin) / lineHeight_, 0,
                                                static_cast<long long>(layout_.RowCount()) - 1);
    const double x = point.x() - kMargin + ScrollX();
    const Piece piece = PieceAround(static_cast<std::size_t>(row), x);
    const int inPiece = piece.layout->lineAt(0).xToCursor(x - piece.x);
    return std::min(piece.from + static_cast<std::size_t>(std::max(0, inPiece)), piece.to);
}

QRect LongTextView::CaretRect() const {
    const auto row = static_cast<long long>(layout_.RowOf(caret_));
    const long long first = verticalScrollBar()->value();
    const int x = static_cast<int>(std::lround(CaretX(caret_) - ScrollX())) + kMargin;
    const auto y = static_cast<int>((row - first) * lineHeight_) + kMargin;
    return QRect(x, y, 1, lineHeight_).translated(viewport()->pos());
}

void LongTextView::EnsureCaretVisible() {
    const auto row = static_cast<int>(layout_.RowOf(caret_));
    QScrollBar* vertical = verticalScrollBar();
    if (row < vertical->value())
        vertical->setValue(row);
    else if (row >= vertical->value() + VisibleRows())
        vertical->setValue(row - VisibleRows() + 1);
    if (wrap_)
        return;
    const double x = CaretX(caret_);
    const double left = ScrollX();
    const double width = viewport()->width() - 2 * kMargin - 1;
    QScrollBar* horizontal = horizontalScrollBar();
    const double unit = std::max(1.0, left / std::max(1, horizontal->value()));
    if (x < left)
        horizontal->setValue(static_cast<int>(std::max(0.0, x - width / 4) / unit));
    else if (x > left + width)
        horizontal->setValue(static_cast<int>((x - width * 3 / 4) / unit));
}

void LongTextView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::Text));
    const std::size_t first = static_cast<std::size_t>(verticalScrollBar()->value());
    const std::size_t last =
        std::min(layout_.RowCount(), first + static_cast<std::size_t>(VisibleRows()) + 2);
    const double left = ScrollX();
    const double width = viewport()->width();
    const std::size_t caretRow = layout_.RowOf(caret_);
    const std::size_t selFrom = SelectionStart();
    const std::size_t selTo = SelectionEnd();
    for (std::size_t row = first; row < last; ++row) {
        const int y = kMargin + static_cast<int>(row - first) * lineHeight_;
        const std::size_t start = layout_.RowStart(row);
        const std::size_t end = layout_.RowEnd(row);
        Piece piece = wrap_ ? MakePiece(row, start, end)
                            : MakePiece(row, layout_.PositionBefore(row, left),
                                        layout_.PositionBefore(row, left + width) + 2);
        const QPointF origin(kMargin + piece.x - left, y);
        QList<QTextLayout::FormatRange> selection;
        if (selFrom < piece.to && selTo > piece.from) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(std::max(selFrom, piece.from) - piece.from);
            range.length = static_cast<int>(std::min(selTo, piece.to) - piece.from) - range.start;
            range.format.setBackground(colours.brush(QPalette::Highlight));
            range.format.setForeground(colours.brush(QPalette::HighlightedText));
            selection.append(range);
        }
        piece.layout->draw(&painter, origin, selection);
        // A selected line break shows as a selected space after the row.
        if (selFrom <= end && selTo > end && end < text_.size() && piece.to == end) {
            const double x = origin.x() + piece.layout->lineAt(0).naturalTextWidth();
            painter.fillRect(
                QRectF(x, y, QFontMetricsF(font()).horizontalAdvance(u' '), lineHeight_),
                colours.brush(QPalette::Highlight));
        }
        if (row == caretRow && hasFocus()) {
            const double x =
                origin.x() + piece.layout->lineAt(0).cursorToX(static_cast<int>(
                                 std::clamp(caret_, piece.from, piece.to) - piece.from));
            if (!preedit_.isEmpty()) {
                QFont underlined = font();
                underlined.setUnderline(true);
                painter.setFont(underlined);
                painter.drawText(QPointF(x, y + QFontMetricsF(font()).ascent()), preedit_);
                painter.setFont(font());
            }
            painter.fillRect(QRectF(x, y, 1, lineHeight_), colours.brush(QPalette::Text));
        }
    }
}

void LongTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (wrap_ && viewport()->width() != laidOutWidth_)
        Relayout();
    else
        UpdateScrollBars();
}

void LongTextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        Relayout();
}

void LongTextView::scrollContentsBy(int, int) {
    viewport()->update();
}

void LongTextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void LongTextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void LongTextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    goalX_ = -1;
    MoveCaret(PositionAt(event->position().toPoint()),
              event->modifiers().testFlag(Qt::ShiftModifier));
    dragging_ = true;
}

void LongTextView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !event->buttons().testFlag(Qt::LeftButton))
        return;
    MoveCaret(PositionAt(event->position().toPoint()), true);
}

void LongTextView::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}

void LongTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const std::size_t at = PositionAt(event->position().toPoint());
    const std::size_t end = at < text_.size() ? NextWord(at) : at;
    const std::size_t start = PreviousWord(std::min(end, at + 1));
    SetSelection(start, std::max(start, end));
}

void LongTextView::inputMethodEvent(QInputMethodEvent* event) {
    if (readOnly_) {
        event->ignore();
        return;
    }
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        std::size_t from = SelectionStart();
        std::size_t to = SelectionEnd();
        if (event->replacementLength() > 0 && !HasSelection()) {
            const long long start = static_cast<long long>(caret_) + event->replacementStart();
            from = static_cast<std::size_t>(
                std::clamp<long long>(start, 0, static_cast<long long>(text_.size())));
            to =
                std::min(text_.size(), from + static_cast<std::size_t>(event->replacementLength()));
        }
        const QString commit = event->commitString();
        Replace(from, to,
                std::u16string(reinterpret_cast<const char16_t*>(commit.utf16()),
                               static_cast<std::size_t>(commit.size())));
    }
    preedit_ = event->preeditString();
    viewport()->update();
    event->accept();
}

QVariant LongTextView::inputMethodQuery(Qt::InputMethodQuery query) const {
    // The input method sees the caret's row, at most kReach units either side.
    const std::size_t row = layout_.RowOf(caret_);
    const std::size_t from = std::max(layout_.RowStart(row), caret_ - std::min(caret_, kReach));
    const std::size_t to = std::min(layout_.RowEnd(row), caret_ + kReach);
    const auto inContext = [&](std::size_t p) {
        return static_cast<int>(std::clamp(p, from, to) - from);
    };
    switch (query) {
    case Qt::ImEnabled:
        return !readOnly_;
    case Qt::ImCursorRectangle:
        return CaretRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return inContext(caret_);
    case Qt::ImAnchorPosition:
        return inContext(anchor_);
    case Qt::ImAbsolutePosition:
        return static_cast<qlonglong>(caret_);
    case Qt::ImSurroundingText:
        return Slice(text_, from, to);
    case Qt::ImTextBeforeCursor:
        return Slice(text_, from, std::max(from, caret_));
    case Qt::ImTextAfterCursor:
        return Slice(text_, std::min(caret_, to), to);
    case Qt::ImCurrentSelection:
        return Slice(text_, std::clamp(SelectionStart(), from, to),
                     std::clamp(SelectionEnd(), from, to));
    case Qt::ImHints:
        return static_cast<int>(inputMethodHints());
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

} // namespace velmora::platform
