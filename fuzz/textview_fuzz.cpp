// The view for huge texts, driven through its public calls as a window drives
// it, and checked after every call against a plain model and against a fresh
// view. Input: a run of steps; each step is a byte that picks the call, then
// the bytes of its arguments (see Step). Texts are made of pieces, each one
// byte (see Piece): figures, letters, blanks, tabs, CR LF, lone CR and LF,
// U+2028, NUL, surrogate pairs and lone surrogates, and long runs of figures
// that cross the view's marks along a line.
//
// After every step:
// - the text is the model's: a string edited the plain way, every CR LF,
//   lone CR and LF made one LF;
// - caret and anchor are where the model puts them, never between the two
//   halves of a surrogate pair; the edits reported are the model's;
// - undo and redo give back the exact texts before and after each edit;
// - Up and Down move the caret one row, a page move a page of rows, and a
//   click puts it on the row clicked;
// - rows, row count, content width, scroll range, the caret and every paint
//   call of every row equal those of a fresh view set to the same text,
//   font, size, wrapping and selection.
// A step that cannot change the rows (a move, a click, a scroll, read-only,
// an input method's preedit) is checked against the fresh view made after
// the last step that could, with the new selection, scroll and preedit set
// on it: its rows are still those of a view made now, and building one
// after every step was most of the run time. Every row is measured again
// after each step that may change the rows, and after the last step.
// Moves whose target only the rows decide (Home, End, a double click) are
// checked against a fresh view doing the same.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "core/textview/Characters.h"
#include "core/textview/TextView.h"

namespace {

using namespace velmora::textview;

// Advances are sums of binary fractions, exact in a double: a row measured
// in pieces and one measured whole must agree to the last bit.
class Font : public TextMeasurer {
  public:
    Font(double figure, double one, double blank, double other, double line)
        : figure_(figure), one_(one), blank_(blank), other_(other), line_(line) {}
    double Advance(char32_t c) const override {
        if (c == U'1')
            return one_;
        if (c >= U'0' && c <= U'9')
            return figure_;
        if (c == U' ' || c == 0x3000)
            return blank_;
        if (c == 0)
            return 0;
        return c >= 0x10000 ? 2 * other_ : other_;
    }
    double LineHeight() const override { return line_; }

  private:
    double figure_, one_, blank_, other_, line_;
};

// As the tests' fake, one with narrower ones (figures of their own
// widths), a large one, and one of a pixel a character.
const Font kFonts[] = {
    {7, 7, 3, 10, 16}, {7, 4.5, 2.25, 6.5, 13}, {15, 15, 6, 21, 40}, {1, 1, 1, 1, 1}};

constexpr std::u16string_view kPieces[] = {u"1",      u"5",      u"0",      u"a",          u"W",
                                           u" ",      u"\t",     u"\r\n",   u"\r",         u"\n",
                                           u"\u2028", u"\u3000", u"\u00E9", u"\U0001F600",
                                           u"\xD83D", // a lone high surrogate
                                           u"\xDE00", // a lone low surrogate
                                           {u"\0", 1}};
constexpr std::size_t kPieceCount = std::size(kPieces);

class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Done() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : Byte() % n; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A piece, or a run of figures as long as the byte says times 9.
std::u16string Piece(std::uint8_t b) {
    if (b < 0x80)
        return std::u16string(kPieces[b % kPieceCount]);
    std::u16string run((b - 0x80u) * 9 + 1, u'0');
    for (std::size_t i = 0; i < run.size(); ++i)
        run[i] = static_cast<char16_t>(u'1' + i % 9);
    return run;
}

std::u16string TakeText(Reader& in) {
    std::u16string text;
    for (std::size_t n = in.Below(24); n > 0; --n)
        text += Piece(in.Byte());
    return text;
}

std::u16string Lf(std::u16string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        out += text[i] == u'\r' ? u'\n' : text[i];
    }
    return out;
}

std::u16string CrLf(std::u16string_view text) {
    std::u16string out;
    for (const char16_t c : text)
        out += c == u'\n' ? std::u16string_view(u"\r\n") : std::u16string_view(&c, 1);
    return out;
}

bool InsidePair(const std::u16string& text, std::size_t at) {
    return at > 0 && at < text.size() && IsHigh(text[at - 1]) && IsLow(text[at]);
}

// What the window's clipboard holds.
class Board : public Clipboard {
  public:
    std::u16string Text() const override { return text; }
    void SetText(std::u16string_view lines) override { text = lines; }
    std::u16string text;
};

struct Call {
    int kind;
    double x, y, width;
    std::u16string text;
    bool selected;
    bool operator==(const Call&) const = default;
};

class Recorder : public TextPainter {
  public:
    void DrawText(double x, double y, std::u16string_view run, bool selected) override {
        calls.push_back({0, x, y, 0, std::u16string(run), selected});
    }
    void FillSelection(double x, double y, double width) override {
        calls.push_back({1, x, y, width, {}, true});
    }
    void DrawCaret(double x, double y) override { calls.push_back({2, x, y, 0, {}, false}); }
    void DrawPreedit(double x, double y, std::u16string_view text) override {
        calls.push_back({3, x, y, 0, std::u16string(text), false});
    }
    std::vector<Call> calls;
};

// The text, selection and history as a plain string editor keeps them.
struct Model {
    struct Edit {
        std::u16string before;
        std::u16string after;
        std::size_t caretBefore, anchorBefore;
        std::size_t at, inserted; // where the after text differs, and how long
        bool typing;
    };
    std::u16string text;
    std::size_t caret = 0, anchor = 0;
    std::vector<Edit> undo, redo;
    int edits = 0;

    std::size_t From() const { return std::min(caret, anchor); }
    std::size_t To() const { return std::max(caret, anchor); }
    // An edit's caret: after what it put in, and after a pair that its end
    // completes.
    std::size_t After(std::size_t at) const { return InsidePair(text, at) ? at + 1 : at; }
    void Replace(std::size_t from, std::size_t to, const std::u16string& inserted, bool typing) {
        if (from == to && inserted.empty())
            return;
        Edit edit{text, {}, caret, anchor, from, inserted.size(), typing};
        text.replace(from, to - from, inserted);
        edit.after = text;
        Edit* last = undo.empty() ? nullptr : &undo.back();
        if (typing && last != nullptr && last->typing && from == to &&
            last->at + last->inserted == from) {
            last->after = text;
            last->inserted += inserted.size();
        } else {
            undo.push_back(std::move(edit));
        }
        redo.clear();
        caret = anchor = After(from + inserted.size());
        ++edits;
    }
    void Undo() {
        Edit edit = std::move(undo.back());
        undo.pop_back();
        text = edit.before;
        caret = edit.caretBefore;
        anchor = edit.anchorBefore;
        redo.push_back(std::move(edit));
        ++edits;
    }
    void Redo() {
        Edit edit = std::move(redo.back());
        redo.pop_back();
        text = edit.after;
        caret = anchor = After(edit.at + edit.inserted);
        edit.typing = false;
        undo.push_back(std::move(edit));
        ++edits;
    }
    std::size_t Next(std::size_t at) const {
        return at >= text.size() ? at : at + (IsHigh(text[at]) && InsidePair(text, at + 1) ? 2 : 1);
    }
    std::size_t Previous(std::size_t at) const {
        return at == 0 ? 0 : at - (InsidePair(text, at - 1) ? 2 : 1);
    }
    std::size_t NextWord(std::size_t at) const {
        std::size_t p = at;
        while (p < text.size() && IsWordUnit(text[p]))
            ++p;
        if (p == at)
            p = Next(p);
        while (p < text.size() && IsBlank(text[p]))
            ++p;
        return p;
    }
    std::size_t PreviousWord(std::size_t at) const {
        std::size_t p = at;
        while (p > 0 && IsBlank(text[p - 1]))
            --p;
        if (p > 0 && !IsWordUnit(text[p - 1]))
            return Previous(p);
        while (p > 0 && IsWordUnit(text[p - 1]))
            --p;
        return p;
    }
};

struct Harness {
    const Font* font = &kFonts[0];
    double width = 400;
    double height = 200;
    std::u16string preedit;
    Board board;
    Model model;
    std::unique_ptr<TextView> view;
    bool focused = true;
    int edits = 0; // as the view reports them
    // A fresh view of the text, font, size and wrapping, made again after
    // every step that may change the rows.
    std::unique_ptr<TextView> fresh;

    Harness() : view(std::make_unique<TextView>(*font)) {
        view->SetViewSize(width, height);
        view->edited = [this] { ++edits; };
    }

    // A new view with the same text, font, size, wrapping and selection.
    std::unique_ptr<TextView> Twin() const {
        auto twin = std::make_unique<TextView>(*font);
        twin->SetViewSize(width, height);
        twin->SetWrap(view->Wraps());
        twin->SetText(std::u16string(view->Buffer()));
        Follow(*twin);
        return twin;
    }
    // Everything of the view but its text and rows: a view so set ends as
    // a new one would, whatever its selection and scroll were before.
    void Follow(TextView& twin) const {
        twin.SetReadOnly(view->ReadOnly());
        twin.SetSelection(view->Anchor(), view->Caret(), view->CaretEndsRow());
        twin.ScrollToRow(view->FirstRow());
        twin.ScrollToX(view->ScrollX());
        twin.SetPreedit(preedit);
    }

    // The row at y, on the screen or scrolled into it.
    long RowAt(double y) const {
        const double below = std::floor((y - TextView::kMargin) / view->LineHeight());
        return std::clamp(static_cast<long>(below) + static_cast<long>(view->FirstRow()), 0L,
                          static_cast<long>(view->RowCount()) - 1);
    }
    // The row the caret is drawn on.
    long CaretRow() const {
        return std::lround((view->CaretPoint().y - TextView::kMargin) / view->LineHeight()) +
               static_cast<long>(view->FirstRow());
    }
};

std::vector<Call> Painted(TextView& view, bool focused) {
    Recorder recorder;
    view.Paint(recorder, focused);
    return std::move(recorder.calls);
}

void CheckModel(const Harness& h) {
    const TextView& view = *h.view;
    const Model& m = h.model;
    FUZZ_CHECK(view.Buffer() == m.text);
    FUZZ_CHECK(view.Caret() == m.caret);
    FUZZ_CHECK(view.Anchor() == m.anchor);
    FUZZ_CHECK(!InsidePair(m.text, m.caret) && !InsidePair(m.text, m.anchor));
    FUZZ_CHECK(h.edits == m.edits);
    FUZZ_CHECK(view.CanUndo() == (!view.ReadOnly() && !m.undo.empty()));
    FUZZ_CHECK(view.CanRedo() == (!view.ReadOnly() && !m.redo.empty()));
}

void CheckRowStarts(const TextLayout& rows, const TextLayout& fresh) {
    FUZZ_CHECK(rows.RowCount() == fresh.RowCount());
    for (std::size_t row = 0; row < rows.RowCount(); ++row)
        FUZZ_CHECK(rows.RowStart(row) == fresh.RowStart(row));
}

// Every row's start and width as a fresh view has them.
void CheckRows(const TextLayout& rows, const TextLayout& fresh, std::size_t size) {
    CheckRowStarts(rows, fresh);
    for (std::size_t row = 0; row < rows.RowCount(); ++row)
        FUZZ_CHECK(rows.XOf(row, rows.RowEnd(row)) == fresh.XOf(row, fresh.RowEnd(row)));
    // Places along the rows: past the marks (one every 1,024 units of a
    // line without wrapping) that an edit of a long line moves rather than
    // measures again. A mark moved or measured wrong puts every place after
    // it out, up to the next mark, so one place a mark step finds it; each
    // place costs a walk of up to a mark step, and at five a step the
    // places were two fifths of the run time.
    for (std::size_t at = size % 1031; at < size; at += 1031) {
        const std::size_t row = fresh.RowOf(at);
        const double x = fresh.XOf(row, at);
        FUZZ_CHECK(rows.XOf(row, at) == x);
        FUZZ_CHECK(rows.PositionBefore(row, x + 0.5) == fresh.PositionBefore(row, x + 0.5));
    }
    FUZZ_CHECK(rows.WidestRow() == fresh.WidestRow());
}

// The rows and the screen as a fresh view has them. `rowsMayChange`: the
// step could have changed the rows (or this is the last step), so every
// row is measured against a view made now.
void CheckAgainstFresh(Harness& h, bool rowsMayChange) {
    TextView& view = *h.view;
    const TextLayout& rows = view.Layout();
    if (rowsMayChange || h.fresh == nullptr) {
        h.fresh = h.Twin();
        CheckRows(rows, h.fresh->Layout(), view.Buffer().size());
    } else {
        // Still the rows of the last full check, unless the step moved one.
        h.Follow(*h.fresh);
        CheckRowStarts(rows, h.fresh->Layout());
    }
    const auto& twin = h.fresh;
    FUZZ_CHECK(view.ContentWidth() == twin->ContentWidth());
    FUZZ_CHECK(view.LastFirstRow() == twin->LastFirstRow());
    FUZZ_CHECK(view.FirstRow() == twin->FirstRow());
    FUZZ_CHECK(view.ScrollX() == twin->ScrollX());
    FUZZ_CHECK(view.CaretEndsRow() == twin->CaretEndsRow());
    FUZZ_CHECK(view.CaretPoint().x == twin->CaretPoint().x);
    FUZZ_CHECK(view.CaretPoint().y == twin->CaretPoint().y);
    const TextView::Span context = view.InputContext();
    FUZZ_CHECK(context.from == twin->InputContext().from);
    FUZZ_CHECK(context.to == twin->InputContext().to);
    FUZZ_CHECK(!InsidePair(view.Buffer(), context.from) && !InsidePair(view.Buffer(), context.to));
    FUZZ_CHECK(Painted(view, h.focused) == Painted(*twin, h.focused));
}

constexpr Move kMoves[] = {Move::NextChar,     Move::PreviousChar,  Move::NextWord,
                           Move::PreviousWord, Move::NextLine,      Move::PreviousLine,
                           Move::NextPage,     Move::PreviousPage,  Move::LineStart,
                           Move::LineEnd,      Move::DocumentStart, Move::DocumentEnd};
constexpr Erase kErases[] = {Erase::NextChar, Erase::PreviousChar, Erase::NextWord,
                             Erase::PreviousWord};

// Moves by characters and words, which the model follows.
void MoveInText(Model& m, Move move, bool select) {
    const bool collapse = m.caret != m.anchor && !select;
    switch (move) {
    case Move::NextChar:
        m.caret = collapse ? m.To() : m.Next(m.caret);
        break;
    case Move::PreviousChar:
        m.caret = collapse ? m.From() : m.Previous(m.caret);
        break;
    case Move::NextWord:
        m.caret = m.NextWord(m.caret);
        break;
    case Move::PreviousWord:
        m.caret = m.PreviousWord(m.caret);
        break;
    case Move::DocumentStart:
        m.caret = 0;
        break;
    default:
        m.caret = m.text.size();
        break;
    }
    if (!select)
        m.anchor = m.caret;
}

// Up, Down and the page moves: the caret's row moves by as many rows, or
// the caret goes to the text's start or end from the first or last row.
void MoveByRows(Harness& h, Move move, bool select) {
    TextView& view = *h.view;
    const long step = move == Move::NextLine || move == Move::PreviousLine
                          ? 1
                          : static_cast<long>(view.VisibleRows());
    const long rows = move == Move::NextLine || move == Move::NextPage ? step : -step;
    const long last = static_cast<long>(view.RowCount()) - 1;
    const long row = h.CaretRow();
    const long target = std::clamp(row + rows, 0L, last);
    view.MoveCaret(move, select);
    Model& m = h.model;
    FUZZ_CHECK(h.CaretRow() == target);
    if (target == row)
        m.caret = rows < 0 ? 0 : m.text.size();
    else
        m.caret = view.Caret();
    if (!select)
        m.anchor = m.caret;
}

// Home, End and the mouse: the caret lands where a fresh view's does.
template <class Act> void LikeAFreshView(Harness& h, Act act) {
    const auto twin = h.Twin();
    act(*h.view);
    act(*twin);
    FUZZ_CHECK(h.view->Caret() == twin->Caret());
    FUZZ_CHECK(h.view->Anchor() == twin->Anchor());
    FUZZ_CHECK(h.view->CaretEndsRow() == twin->CaretEndsRow());
    h.model.caret = h.view->Caret();
    h.model.anchor = h.view->Anchor();
}

void Edit(Harness& h, Reader& in) {
    TextView& view = *h.view;
    Model& m = h.model;
    const bool writable = !view.ReadOnly();
    switch (in.Below(10)) {
    case 0: {
        const std::u16string text = TakeText(in);
        view.Type(text);
        if (writable)
            m.Replace(m.From(), m.To(), Lf(text), true);
        break;
    }
    case 1:
        view.InsertLineBreak();
        if (writable)
            m.Replace(m.From(), m.To(), u"\n", false);
        break;
    case 2: {
        const Erase erase = kErases[in.Below(std::size(kErases))];
        view.EraseTo(erase);
        std::size_t from = m.From();
        std::size_t to = m.To();
        if (from == to) {
            const std::size_t target = erase == Erase::NextChar       ? m.Next(m.caret)
                                       : erase == Erase::PreviousChar ? m.Previous(m.caret)
                                       : erase == Erase::NextWord     ? m.NextWord(m.caret)
                                                                      : m.PreviousWord(m.caret);
            from = std::min(from, target);
            to = std::max(to, target);
        }
        if (writable)
            m.Replace(from, to, {}, false);
        break;
    }
    case 3:
        view.DeleteSelection();
        if (writable)
            m.Replace(m.From(), m.To(), {}, false);
        break;
    case 4:
        view.Cut(h.board);
        if (writable && m.From() != m.To()) {
            FUZZ_CHECK(h.board.text == m.text.substr(m.From(), m.To() - m.From()));
            m.Replace(m.From(), m.To(), {}, false);
        }
        break;
    case 5:
        view.Copy(h.board);
        if (m.From() != m.To())
            FUZZ_CHECK(h.board.text == m.text.substr(m.From(), m.To() - m.From()));
        break;
    case 6:
        if (in.Byte() % 2 == 0)
            h.board.text = TakeText(in);
        view.Paste(h.board);
        if (writable && !h.board.text.empty())
            m.Replace(m.From(), m.To(), Lf(h.board.text), false);
        break;
    case 7:
    case 8: { // a chain of undos, or of redos, each giving back its exact text
        const bool undo = in.Byte() % 2 == 0;
        for (std::size_t n = 1 + in.Below(4); n > 0; --n) {
            undo ? view.Undo() : view.Redo();
            if (writable && !(undo ? m.undo : m.redo).empty())
                undo ? m.Undo() : m.Redo();
            CheckModel(h);
        }
        break;
    }
    default: {
        // An input method's commit: over the selection, or over `length`
        // units from `start` after the caret, widened to whole characters.
        const std::u16string text = TakeText(in);
        const long long start = static_cast<std::int8_t>(in.Byte());
        const std::size_t length = in.Below(8);
        view.CommitInput(text, start, length);
        std::size_t from = m.From();
        std::size_t to = m.To();
        if (length > 0 && from == to) {
            const long long first = static_cast<long long>(m.caret) + start;
            from = static_cast<std::size_t>(
                std::clamp<long long>(first, 0, static_cast<long long>(m.text.size())));
            to = std::min(m.text.size(), from + length);
            from -= InsidePair(m.text, from) ? 1 : 0;
            to += InsidePair(m.text, to) ? 1 : 0;
        }
        if (writable)
            m.Replace(from, to, Lf(text), false);
        break;
    }
    }
}

void MoveOrClick(Harness& h, Reader& in) {
    TextView& view = *h.view;
    const double x = in.Byte() * 2.0 - 20;
    const double y = in.Byte() * 1.5 - 20;
    switch (in.Below(6)) {
    case 0: {
        const Move move = kMoves[in.Below(std::size(kMoves))];
        const bool select = in.Byte() % 2 == 1;
        if (move == Move::LineStart || move == Move::LineEnd)
            LikeAFreshView(h, [&](TextView& v) { v.MoveCaret(move, select); });
        else if (move == Move::NextLine || move == Move::PreviousLine || move == Move::NextPage ||
                 move == Move::PreviousPage)
            MoveByRows(h, move, select);
        else {
            view.MoveCaret(move, select);
            MoveInText(h.model, move, select);
        }
        break;
    }
    case 1: { // a click: on the row clicked, as a fresh view puts it
        const bool extend = in.Byte() % 2 == 1;
        const long row = h.RowAt(y);
        LikeAFreshView(h, [&](TextView& v) {
            v.Press(x, y, extend);
            v.Release();
        });
        FUZZ_CHECK(h.CaretRow() == row);
        break;
    }
    case 2: { // a drag from where the button went down, to the row it is on
        view.Press(x, y, false);
        const std::size_t anchor = view.Anchor();
        const double x2 = in.Byte() * 2.0 - 20;
        const double y2 = in.Byte() * 1.5 - 20;
        const long row = h.RowAt(y2);
        view.Drag(x2, y2);
        FUZZ_CHECK(view.Anchor() == anchor);
        FUZZ_CHECK(h.CaretRow() == row);
        if (in.Byte() % 2 == 0)
            view.Release();
        h.model.caret = view.Caret();
        h.model.anchor = view.Anchor();
        break;
    }
    case 3:
        LikeAFreshView(h, [&](TextView& v) { v.DoubleClick(x, y); });
        break;
    case 4: {
        const auto pick = [&](std::size_t at) {
            return h.model.After(std::min(at, h.model.text.size()));
        };
        const std::size_t anchor = pick(in.Byte() * 4u);
        const std::size_t caret = pick(in.Byte() * 4u);
        view.SetSelection(anchor, caret, in.Byte() % 2 == 1);
        h.model.anchor = anchor;
        h.model.caret = caret;
        break;
    }
    default:
        view.SelectAll();
        h.model.anchor = 0;
        h.model.caret = h.model.text.size();
        break;
    }
}

// Width, height, font, wrapping, scrolling, read-only, input methods; true
// where the rows may change.
bool Setting(Harness& h, Reader& in) {
    TextView& view = *h.view;
    switch (in.Below(7)) {
    case 0: {
        constexpr double kSizes[] = {0, 1, 8, 9, 10, 12, 17, 30, 60, 100, 191, 400, 1000};
        h.width = kSizes[in.Below(std::size(kSizes))] + in.Byte() % 64 * 0.25;
        h.height = kSizes[in.Below(std::size(kSizes))];
        view.SetViewSize(h.width, h.height);
        return true;
    }
    case 1:
        h.font = &kFonts[in.Below(std::size(kFonts))];
        view.SetFont(*h.font);
        return true;
    case 2:
        view.SetWrap(in.Byte() % 2 == 1);
        return true;
    case 3:
        view.ScrollToRow(in.Byte());
        view.ScrollToX(in.Byte() * 8.0);
        return false;
    case 4:
        view.SetReadOnly(in.Byte() % 2 == 1);
        return false;
    case 5:
        h.preedit = TakeText(in);
        view.SetPreedit(h.preedit);
        h.focused = in.Byte() % 2 == 0;
        return false;
    default: {
        std::u16string text = TakeText(in);
        h.model.text = Lf(text);
        if (in.Byte() % 2 == 1) // with CR LF only, as the window hands texts over
            text = CrLf(h.model.text);
        view.SetText(std::move(text));
        h.model.caret = h.model.anchor = 0;
        h.model.undo.clear();
        h.model.redo.clear();
        h.preedit.clear();
        return true;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    Harness h;
    h.view->SetWrap(in.Byte() % 2 == 0);
    while (!in.Done()) {
        bool rowsMayChange = false;
        switch (in.Byte() % 3) {
        case 0:
            Edit(h, in);
            rowsMayChange = true;
            break;
        case 1:
            MoveOrClick(h, in);
            break;
        default:
            rowsMayChange = Setting(h, in);
            break;
        }
        CheckModel(h);
        CheckAgainstFresh(h, rowsMayChange || in.Done());
    }
    FUZZ_CHECK(h.view->Text() == CrLf(h.model.text));
    return 0;
}
