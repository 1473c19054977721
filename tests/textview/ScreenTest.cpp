// The view on the screen: mouse positions, scrolling and what it paints.
// The view is 400 by 200 pixels: 12 rows of 16 pixels show.
#include "core/textview/TextView.h"

#include "Fakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <numeric>
#include <vector>

namespace velmora::textview::test {
namespace {

// Drives a TextView with a fake measurer for widths and a fake painter that records what is drawn,
// and compares carets, selections, scroll positions and drawn runs with numbers worked out by
// hand. With these fakes a letter is 10 pixels wide, a figure 7 and a blank 3, rows are 16 high,
// and a line break counts as one caret position. Points are in view pixels, so expected values
// start from the margin kM. A test sets the text, with wrapping where it needs it, then moves the
// caret or the mouse, then reads the view's state or paints it. Two parameterised fixtures run
// tables of cases, one for the ends of wrapped rows and one for selection fills.
constexpr double kM = TextView::kMargin;

class ScreenTest : public ::testing::Test {
  protected:
    ScreenTest() : view(measurer) { view.SetViewSize(400, 200); }
    // Paints into a fresh painter and returns it, so a test sees the calls of this one paint and
    // nothing left from an earlier one.
    FakePainter Paint(bool focused = true) {
        FakePainter painter;
        view.Paint(painter, focused);
        return painter;
    }

    // Must stay declared before view: members are built in declaration order, and the view is
    // constructed from the measurer.
    FakeMeasurer measurer;
    TextView view;
};

// The boundary changes at a letter's middle: b spans 10 to 20, so 14 gives caret 1 and 16 gives
// caret 2. Rows start at 0, 4 and 8 because each break counts once, so 16 pixels into the second
// row is 4 + 2 = 6. Points above or below the text are taken to the first or last row but keep
// their x.
TEST_F(ScreenTest, AClickGoesToTheNearestBoundaryOfItsRow) {
    view.SetText(u"abc\r\ndef\r\nghi");
    const struct {
        const char* name;
        double x;
        double y;
        std::size_t caret;
    } cases[] = {
        {"nearer the left edge of b", kM + 14, kM + 2, 1},
        {"nearer the right edge of b", kM + 16, kM + 2, 2},
        {"second row", kM + 16, kM + 16 + 3, 6},
        {"past the row's end, before its line break", kM + 300, kM + 2, 3},
        {"below the last row", kM, 1000, 8},
        {"above the first row", kM + 10, -50, 1},
    };
    for (const auto& c : cases) {
        view.Press(c.x, c.y, false);
        // Ends the press, so the next case does not start with the button still down.
        view.Release();
        EXPECT_EQ(view.Caret(), c.caret) << c.name;
        EXPECT_FALSE(view.HasSelection()) << c.name;
    }
}

TEST_F(ScreenTest, ShiftClickAndDragSelect) {
    view.SetText(u"abcdef");
    view.Press(kM + 10, kM, false);
    // The plain press put the anchor at 1; this one extends from there to 4, which selects "bcd".
    view.Press(kM + 40, kM, true);
    EXPECT_EQ(view.SelectedText(), u"bcd");
    view.Press(kM + 50, kM, false);
    // Dragging backwards works as well: from the anchor at 5 to 2 holds "cde".
    view.Drag(kM + 20, kM);
    EXPECT_EQ(view.SelectedText(), u"cde");
    view.Release();
    view.Drag(kM, kM);
    EXPECT_EQ(view.SelectedText(), u"cde") << "no drag after the button is up";
}

// With blanks of 3 pixels, "two" spans 33 to 63, "three" 69 to 119 and the comma 119 to 129. The
// blanks after a word belong to its selection, but punctuation does not and is selected by itself.
TEST_F(ScreenTest, DoubleClickSelectsAWordAndTheBlanksAfterIt) {
    view.SetText(u"one two  three,x");
    const struct {
        double x;
        std::u16string selected;
    } cases[] = {
        {kM + 46, u"two  "}, // in "two"
        {kM + 103, u"three"},
        {kM + 125, u","},
    };
    for (const auto& c : cases) {
        view.DoubleClick(c.x, kM + 3);
        EXPECT_EQ(Show(view.SelectedText()), Show(c.selected)) << c.x;
    }
}

TEST_F(ScreenTest, WrappedFiguresFillRowsOfTheViewsWidth) {
    view.SetWrap(true);
    view.SetText(Figures(30000));
    // (400 - 2 * 4 - 1) / 7 figures a row.
    const std::size_t row = 55;
    // Rounds up for the part-filled last row: 545 full rows hold 29975 figures and the other 25
    // need row 546.
    EXPECT_EQ(view.RowCount(), (30000 + row - 1) / row);
    // Wrapped text never reaches past the view, so there is no width to scroll over.
    EXPECT_DOUBLE_EQ(view.ContentWidth(), 0);
    view.MoveCaret(Move::LineEnd, false);
    EXPECT_EQ(view.Caret(), row);
    // End left the caret at 55, so it goes back to the start and one right; Down from column 1
    // must then give 55 + 1 = 56.
    view.MoveCaret(Move::DocumentStart, false);
    view.MoveCaret(Move::NextChar, false);
    view.MoveCaret(Move::NextLine, false);
    EXPECT_EQ(view.Caret(), row + 1) << "Down keeps the column";
    view.Press(kM, kM + 2 * 16 + 3, false);
    EXPECT_EQ(view.Caret(), 2 * row);
    // A narrower view re-wraps.
    view.SetViewSize(200, 200);
    // (200 - 2 * 4 - 1) / 7 gives 27 figures a row, and adding 26 before dividing rounds up to
    // 1112 rows.
    EXPECT_EQ(view.RowCount(), (30000 + 26) / 27);
}

// Where a wrapped row ends the next begins, at the same position. Every
// way to the end of a row leaves the caret on that row, drawn at its end,
// as in the stock editors; Home, Up and Down then go on from that row.
// Rows of figures are 55 long here (385 of 391 pixels).
struct RowEndCase {
    const char* name;
    std::u16string text;
    std::size_t caret; // before the steps
    std::function<void(TextView&)> steps;
    std::size_t wantCaret;
    std::size_t wantRow; // where the caret is drawn
    // Measured from the margin, not from the view's edge.
    double wantX;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of RowEndCase.
void PrintTo(const RowEndCase& c, std::ostream* os) {
    *os << c.name;
}

class RowEndTest : public ScreenTest, public ::testing::WithParamInterface<RowEndCase> {};

// The offset alone cannot tell the two rows apart: in a run of figures 55 is both the end of row 0
// and the start of row 1. So the drawn point is checked too, once as CaretPoint reports it and
// once as it is painted, and the two must agree. The y expected here assumes a view that has not
// scrolled; these texts have at most three rows.
TEST_P(RowEndTest, TheCaretStaysOnTheRowItCameTo) {
    const RowEndCase& c = GetParam();
    view.SetWrap(true);
    view.SetText(std::u16string(c.text));
    view.SetSelection(c.caret, c.caret);
    c.steps(view);
    EXPECT_EQ(view.Caret(), c.wantCaret);
    const TextView::Point at = view.CaretPoint();
    EXPECT_DOUBLE_EQ(at.y, kM + 16.0 * static_cast<double>(c.wantRow)) << "row";
    EXPECT_DOUBLE_EQ(at.x, kM + c.wantX);
    const auto drawn = Paint().Of(Drawn::Caret);
    ASSERT_EQ(drawn.size(), 1U);
    EXPECT_DOUBLE_EQ(drawn[0].x, at.x);
    EXPECT_DOUBLE_EQ(drawn[0].y, at.y);
}

void Keys(TextView& view, std::initializer_list<Move> moves) {
    for (const Move move : moves)
        view.MoveCaret(move, false);
}

// Rows of 55 figures and a blank, 50 and a blank, then 55 figures.
const std::u16string kShorterRowBetween = Figures(55) + u" " + Figures(50) + u" " + Figures(55);

// Figures(120) wraps into rows starting at 0, 55 and 110, the last with 10 figures. In
// kShorterRowBetween the figures of the rows run from 0 to 55, 56 to 106 and 107 to 162, with the
// blanks at 55 and 106 hanging at the ends of their rows. The caret comes to rest before such a
// blank, so the end of the middle row is 106, at 50 * 7 = 350.
INSTANTIATE_TEST_SUITE_P(Cases, RowEndTest,
                         ::
                             testing::
                                 Values(
                                     RowEndCase{"End", Figures(120), 3,
                                                [](TextView& v) { Keys(v, {Move::LineEnd}); }, 55,
                                                0, 385},
                                     RowEndCase{"EndTwice", Figures(120), 3,
                                                [](TextView& v) {
                                                    // A view that looked up the row from the offset 55
                                                    // alone would take the caret to be on the second
                                                    // row, and the second End would run on to 110.
                                                    Keys(v, {Move::LineEnd, Move::LineEnd});
                                                },
                                                55, 0, 385},
                                     RowEndCase{"HomeAfterEnd", Figures(120), 3,
                                                [](TextView& v) {
                                                    // For the same reason Home must return to 0 and not
                                                    // stay at 55.
                                                    Keys(v, {Move::LineEnd, Move::LineStart});
                                                },
                                                0, 0, 0},
                                     RowEndCase{"EndOnTheSecondRow", Figures(120), 60,
                                                [](TextView& v) { Keys(v, {Move::LineEnd}); }, 110,
                                                1, 385},
                                     RowEndCase{"DownFromARowsEnd", Figures(120), 3,
                                                [](TextView& v) {
                                                    // Goes down from the end of row 0 to the end of row
                                                    // 1, so 110 is drawn at x 385 and not at the start
                                                    // of row 2.
                                                    Keys(v, {Move::LineEnd, Move::NextLine});
                                                },
                                                110, 1, 385},
                                     RowEndCase{"DownToAShorterLastRow", Figures(120), 3,
                                                [](TextView& v) {
                                                    // The last row ends at 10 * 7 = 70, short of the
                                                    // column 385, so the caret stops at the text's end.
                                                    Keys(v, {Move::LineEnd, Move::NextLine,
                                                             Move::NextLine});
                                                },
                                                120, 2, 70},
                                     RowEndCase{"UpFromARowsEnd", Figures(120), 60,
                                                [](TextView& v) {
                                                    // End from 60 gives 110 on row 1; Up starts from
                                                    // that row and so lands on row 0, not on row 1
                                                    // again.
                                                    Keys(v, {Move::LineEnd, Move::PreviousLine});
                                                },
                                                55, 0, 385},
                                     RowEndCase{"UpToAShorterWrappedRow", kShorterRowBetween, 162,
                                                [](TextView& v) { Keys(v, {Move::PreviousLine}); },
                                                106, 1, 350},
                                     RowEndCase{
                                         "UpAndUpAgain", kShorterRowBetween, 162,
                                         [](TextView& v) {
                                             // The first Up is cut short at 350, but the column
                                             // aimed for stays 385. Taken from where the caret was
                                             // drawn, the second Up would end at 350 / 7 = 50
                                             // instead of 55.
                                             Keys(v, {Move::PreviousLine, Move::PreviousLine});
                                         },
                                         55, 0, 385},
                                     RowEndCase{"DownPastAShorterWrappedRow", kShorterRowBetween,
                                                54,
                                                [](TextView& v) {
                                                    // The same going down: column 54 * 7 = 378 outlives
                                                    // the stop at 106, and the last row gives 107 + 54 =
                                                    // 161.
                                                    Keys(v, {Move::NextLine, Move::NextLine});
                                                },
                                                161, 2, 378},
                                     RowEndCase{"RightFromARowsEnd", Figures(120), 3,
                                                [](TextView& v) {
                                                    // One step right is a step in the text, so it passes
                                                    // the first figure of row 1 and is drawn after it.
                                                    Keys(v, {Move::LineEnd, Move::NextChar});
                                                },
                                                56, 1, 7},
                                     RowEndCase{"LeftToARowsEnd", Figures(120), 56,
                                                [](TextView& v) { Keys(v, {Move::PreviousChar}); },
                                                55, 1, 0},
                                     RowEndCase{"TypingAtARowsEnd", Figures(120), 3,
                                                [](TextView& v) {
                                                    Keys(v, {Move::LineEnd});
                                                    // The new figure becomes number 55, the first of row
                                                    // 1, so the caret follows it there although it was
                                                    // drawn on row 0 before.
                                                    v.Type(u"1");
                                                },
                                                56, 1, 7},
                                     RowEndCase{
                                         "ClickRightOfARowsEnd", Figures(120), 3,
                                         [](TextView& v) { v.Press(kM + 395, kM + 3, false); }, 55,
                                         0, 385},
                                     RowEndCase{
                                         "ClickAtTheNextRowsStart", Figures(120), 3,
                                         [](TextView& v) { v.Press(kM + 1, kM + 16 + 3, false); },
                                         55, 1, 0},
                                     RowEndCase{
                                         "ClickRightOfAShorterWrappedRow", kShorterRowBetween, 3,
                                         [](TextView& v) { v.Press(kM + 380, kM + 16 + 3, false); },
                                         106, 1, 350},
                                     RowEndCase{"DragRightOfARowsEnd", Figures(120), 3,
                                                [](TextView& v) {
                                                    v.Press(kM, kM + 3, false);
                                                    // A drag past the row's end keeps the caret on the
                                                    // row under the mouse, as a click there does.
                                                    v.Drag(kM + 395, kM + 3);
                                                },
                                                55, 0, 385}),
                         CaseName());

TEST_F(ScreenTest, TheCaretIsScrolledIntoView) {
    view.SetText(Figures(30000));
    view.MoveCaret(Move::DocumentEnd, false);
    EXPECT_GT(view.ScrollX(), 0);
    // The furthest scroll puts the end of the content at the right edge of the 400 pixel view.
    EXPECT_DOUBLE_EQ(view.ScrollX(), view.ContentWidth() - 400) << "no further than the end";
    const TextView::Point caret = view.CaretPoint();
    EXPECT_GE(caret.x, kM);
    EXPECT_LE(caret.x, 400);
    view.MoveCaret(Move::DocumentStart, false);
    EXPECT_DOUBLE_EQ(view.ScrollX(), 0);

    std::u16string lines;
    for (int i = 0; i < 100; ++i)
        lines += u"line\r\n";
    view.SetText(std::move(lines));
    // The break after the last "line" opens an empty row, which makes 101; with 12 showing, the
    // last row that can stand at the top is 89.
    EXPECT_EQ(view.LastFirstRow(), 101U - 12U);
    view.MoveCaret(Move::NextPage, false);
    // Each row takes 5 positions, four letters and the break, so row 12 starts at 60.
    EXPECT_EQ(view.Caret(), 12U * 5U);
    EXPECT_EQ(view.FirstRow(), 12U) << "a page down scrolls a page";
    view.MoveCaret(Move::DocumentEnd, false);
    EXPECT_EQ(view.FirstRow(), view.LastFirstRow());
    // A row beyond the range is held to the last one allowed.
    view.ScrollToRow(1000);
    EXPECT_EQ(view.FirstRow(), view.LastFirstRow());
}

// Of a line of millions of figures only what shows is drawn, wherever the
// view is scrolled to, and it stands where the caret moves over it.
TEST_F(ScreenTest, OnlyTheVisiblePartOfALongRowIsDrawn) {
    view.SetText(Figures(3000000));
    for (const double scroll : {0.0, 70003.0, 3000000 * 7.0 - 300}) {
        // The checks below read ScrollX back instead of using this value, so they hold even if the
        // view limits the scroll.
        view.ScrollToX(scroll);
        const FakePainter painter = Paint(false);
        const auto runs = painter.Of(Drawn::Text);
        ASSERT_EQ(runs.size(), 1U);
        const Drawn& run = runs[0];
        EXPECT_LE(run.x, kM) << scroll;
        // The run has to reach the view's right edge or, near the end of the line, the end of the
        // text, whichever comes first.
        EXPECT_GE(run.x + 7.0 * static_cast<double>(run.text.size()),
                  std::min(400.0, 3000000 * 7.0 + kM - view.ScrollX()))
            << scroll;
        // About 57 figures fit in 400 pixels; the bound leaves a little room for figures partly
        // outside at either side.
        EXPECT_LT(run.text.size(), 70U) << scroll;
        // The run's first figure is the one the layout puts there.
        const auto first = static_cast<std::size_t>((view.ScrollX() + run.x - kM) / 7.0 + 0.5);
        // The figures repeat 1 to 9, so a run starting at figure 10000 must begin with 2, as 10000
        // % 9 is 1. Adding 0.5 above rounds to the nearest figure, so that a quotient a hair below
        // a whole number is not cut to the one before.
        EXPECT_EQ(run.text[0], u'1' + first % 9) << scroll;
    }
}

// The order counts as well as the places: the fill comes before the selected text that stands on
// it, and the caret comes last. The tab runs from 20 to the stop at 80, so the selection from b to
// c is one fill from 10 to 90. Text is split into runs where the selection starts or ends and at
// the tab.
TEST_F(ScreenTest, SelectionTabsAndCaretArePaintedInPlace) {
    view.SetText(u"ab\tcdef\r\ngh");
    view.SetSelection(1, 4);
    const FakePainter painter = Paint();
    // Stops the test on another count, since the loop below indexes drawn by position.
    ASSERT_EQ(painter.drawn.size(), 7U);
    const auto text = [](double x, double y, std::u16string run, bool selected) {
        return Drawn{Drawn::Text, x, y, std::move(run), 0, selected};
    };
    const Drawn expected[] = {
        text(kM, kM, u"a", false),       {Drawn::Selection, kM + 10, kM, {}, 80 + 10 - 10, true},
        text(kM + 10, kM, u"b", true), // the tab is not drawn
        text(kM + 80, kM, u"c", true),   text(kM + 90, kM, u"def", false),
        text(kM, kM + 16, u"gh", false), {Drawn::Caret, kM + 90, kM, {}},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Drawn& got = painter.drawn[i];
        EXPECT_EQ(got.kind, expected[i].kind) << i;
        EXPECT_DOUBLE_EQ(got.x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(got.y, expected[i].y) << i;
        EXPECT_EQ(Show(got.text), Show(expected[i].text)) << i;
        EXPECT_DOUBLE_EQ(got.width, expected[i].width) << i;
        EXPECT_EQ(got.selected, expected[i].selected) << i;
    }
}

TEST_F(ScreenTest, ASelectedLineBreakShowsAsASelectedSpace) {
    view.SetText(u"ab\r\ncd");
    view.SelectAll();
    const auto fills = Paint().Of(Drawn::Selection);
    // One fill for "ab", one for its line break and one for "cd"; the last line has no break and
    // so gets nothing extra.
    ASSERT_EQ(fills.size(), 3U);
    EXPECT_DOUBLE_EQ(fills[1].x, kM + 20);
    EXPECT_DOUBLE_EQ(fills[1].width, 3) << "a space's advance";
    EXPECT_DOUBLE_EQ(fills[2].y, kM + 16);
}

// One fill a row, and a blank's width after a row only for a line break.
struct FillCase {
    const char* name;
    std::u16string text;
    std::size_t anchor;
    std::size_t caret;
    // The x is measured from the margin, and the row is counted from 0.
    std::vector<std::vector<double>> fills; // x, row, width
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class FillTest : public ScreenTest, public ::testing::WithParamInterface<FillCase> {};

// Turns fills back into margin-relative x and row numbers before comparing. The doubles are
// compared exactly, which works because these positions and widths are whole pixels.
TEST_P(FillTest, ASelectionFillsWhatItHolds) {
    const FillCase& c = GetParam();
    view.SetWrap(true);
    view.SetText(std::u16string(c.text));
    view.SetSelection(c.anchor, c.caret);
    std::vector<std::vector<double>> fills;
    // The painter is a temporary that may be gone before the loop body runs, so this relies on Of
    // returning its result by value.
    for (const Drawn& fill : Paint().Of(Drawn::Selection))
        fills.push_back({fill.x - kM, (fill.y - kM) / 16, fill.width});
    EXPECT_EQ(fills, c.fills);
}

// Five figures of 7 pixels make the 35 in these rows. A selection that stops at 55 gives no empty
// fill on the next row. In the last case the break at 60 follows five figures on row 1, so its
// fill starts at 35 and is a blank wide, and position 62 is just after the a on row 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillTest,
    ::testing::Values(
        FillCase{"AcrossAWrap", Figures(120), 50, 60, {{350, 0, 35}, {0, 1, 35}}},
        FillCase{"ToARowsEnd", Figures(120), 50, 55, {{350, 0, 35}}},
        FillCase{"AWholeWrappedLine", Figures(120), 0, 120, {{0, 0, 385}, {0, 1, 385}, {0, 2, 70}}},
        FillCase{"AcrossAWrapAndALineBreak",
                 Figures(60) + u"\r\nab",
                 50,
                 62,
                 {{350, 0, 35}, {0, 1, 35}, {35, 1, 3}, {0, 2, 10}}}),
    CaseName());

TEST_F(ScreenTest, CaretAndPreeditOnlyWithFocus) {
    view.SetText(u"abc");
    view.SetSelection(2, 2);
    view.SetPreedit(u"ka");
    EXPECT_TRUE(Paint(false).Of(Drawn::Caret).empty());
    const FakePainter focused = Paint(true);
    const auto preedit = focused.Of(Drawn::Preedit);
    ASSERT_EQ(preedit.size(), 1U);
    EXPECT_EQ(preedit[0].text, u"ka");
    // The preedit is drawn from the caret, here after two letters.
    EXPECT_DOUBLE_EQ(preedit[0].x, kM + 20);
    EXPECT_EQ(view.Text(), u"abc") << "a preedit is not text";
}

// The reach is 160 units to either side, cut at the ends of the row. The middle line holds 4 to
// 1004: from caret 8 it goes back only to 4 and on to 168, and from the line's end it goes back to
// 844 and no further on.
TEST_F(ScreenTest, AnInputMethodSeesTheCaretsRowAroundTheCaret) {
    view.SetText(u"one\r\n" + Figures(1000) + u"\r\nthree");
    view.SetSelection(8, 8);
    const TextView::Span near = view.InputContext();
    EXPECT_EQ(near.from, 4U) << "not past the row's start";
    EXPECT_EQ(near.to, 8U + 160U);
    view.MoveCaret(Move::LineEnd, false);
    const TextView::Span end = view.InputContext();
    EXPECT_EQ(end.from, 1004U - 160U);
    EXPECT_EQ(end.to, 1004U) << "not into the line break";
}

TEST_F(ScreenTest, AnInputMethodSeesNoHalfOfAPair) {
    // 100 pairs, a letter, 100 pairs: a reach of 160 units from a
    // character boundary on one side ends between two halves on the other.
    std::u16string pairs;
    for (int i = 0; i < 100; ++i)
        pairs += u"😀";
    view.SetText(pairs + u"b" + pairs);
    struct Case {
        std::size_t caret, from, to;
    };
    // A limit that falls inside a pair moves inwards, so the span gets one unit shorter. From 301,
    // going back 160 gives 141, in the middle of the pair at 140, so it becomes 142. From 60,
    // going on gives 220, and since pairs after the letter start at odd offsets, it becomes 219.
    // From 201 only the lower limit, 41, has to move.
    for (const Case c : {Case{301, 142, 401}, Case{60, 0, 219}, Case{201, 42, 361}}) {
        view.SetSelection(c.caret, c.caret);
        const TextView::Span span = view.InputContext();
        EXPECT_EQ(span.from, c.from) << "caret " << c.caret;
        EXPECT_EQ(span.to, c.to) << "caret " << c.caret;
    }
}

} // namespace
} // namespace velmora::textview::test
