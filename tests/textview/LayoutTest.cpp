// Where rows begin and end, wrapped or not, and that an edit leaves the rows
// a fresh layout would find.
#include "core/textview/TextLayout.h"

#include "Fakes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace velmora::textview::test {
namespace {

struct RowCase {
    const char* name;
    std::u16string text;
    double wrap;
    std::vector<std::size_t> starts;
    std::vector<std::size_t> ends;
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class RowsTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowsTest, BreakWhereExpected) {
    const RowCase& c = GetParam();
    const FakeMeasurer measurer;
    TextLayout layout;
    layout.Reset(&c.text, measurer, c.wrap);
    std::vector<std::size_t> starts;
    std::vector<std::size_t> ends;
    for (std::size_t row = 0; row < layout.RowCount(); ++row) {
        starts.push_back(layout.RowStart(row));
        ends.push_back(layout.RowEnd(row));
    }
    EXPECT_EQ(starts, c.starts);
    EXPECT_EQ(ends, c.ends);
}

// Figures are 7 pixels, letters 10, spaces 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowsTest,
    ::testing::Values(RowCase{"LfEndsARowAndIsNotInIt", u"ab\ncd\n", 0, {0, 3, 6}, {2, 5, 6}},
                      RowCase{"EmptyText", u"", 0, {0}, {0}},
                      RowCase{"FiguresFillRows", u"1234567", 30, {0, 4}, {4, 7}},
                      RowCase{"BreakAfterTheLastSpace", u"aa bb cc", 55, {0, 6}, {6, 8}},
                      RowCase{"NoSpaceBreaksBeforeWhatDoesNotFit", u"aaaaaa", 35, {0, 3}, {3, 6}},
                      RowCase{"SpacesHangPastTheEdge", u"aaa     b", 30, {0, 8}, {8, 9}},
                      // Hanging spaces before a line break make no empty row of their own.
                      RowCase{"LfAfterHangingSpaces", u"aaa      \nb", 30, {0, 10}, {9, 11}},
                      RowCase{"LfRightAtTheEdge", u"aaa\nbbb", 30, {0, 4}, {3, 7}},
                      RowCase{"FiguresThenLf", u"1234\n56", 28, {0, 5}, {4, 7}}),
    CaseName());

TEST(LayoutTest, PositionsAndWidthsFollowTheAdvances) {
    const FakeMeasurer measurer;
    const std::u16string text = u"12 a\t\U0001F600b\n";
    TextLayout layout;
    layout.Reset(&text, measurer, 0);
    EXPECT_DOUBLE_EQ(layout.XOf(0, 2), 14);
    EXPECT_DOUBLE_EQ(layout.XOf(0, 4), 27);
    EXPECT_DOUBLE_EQ(layout.XOf(0, 5), 80) << "a tab goes to the next stop";
    EXPECT_DOUBLE_EQ(layout.XOf(0, 7), 100) << "a surrogate pair is one character";
    EXPECT_DOUBLE_EQ(layout.WidestRow(), 110) << "the line break takes no room";
    EXPECT_EQ(layout.PositionBefore(0, 99), 5U) << "never inside the pair";
    EXPECT_EQ(layout.PositionBefore(0, 1e6), 8U) << "never past the row's end";
}

// A row that ends in a blank because the word after it did not fit there
// reads as far as the start of the row after next: a blank and 55 figures
// fit a row 391 pixels wide, 56 do not. An edit at that row's start can
// therefore move the break two rows before it.
struct RowStartEditCase {
    const char* name;
    std::u16string text;
    std::size_t from;
    std::size_t removed;
    std::u16string inserted;
    std::vector<std::size_t> starts;
};

void PrintTo(const RowStartEditCase& c, std::ostream* os) {
    *os << c.name;
}

class RowStartEditTest : public ::testing::TestWithParam<RowStartEditCase> {};

TEST_P(RowStartEditTest, RebreaksTheRowsBeforeAsAFreshLayoutDoes) {
    const RowStartEditCase& c = GetParam();
    const FakeMeasurer measurer;
    std::u16string text = c.text;
    TextLayout edited;
    edited.Reset(&text, measurer, 391);
    text.replace(c.from, c.removed, c.inserted);
    edited.Update(c.from, c.removed, c.inserted.size());
    TextLayout fresh;
    fresh.Reset(&text, measurer, 391);
    std::vector<std::size_t> got;
    std::vector<std::size_t> want;
    for (std::size_t row = 0; row < edited.RowCount(); ++row)
        got.push_back(edited.RowStart(row));
    for (std::size_t row = 0; row < fresh.RowCount(); ++row)
        want.push_back(fresh.RowStart(row));
    EXPECT_EQ(want, c.starts) << "the case's own figures";
    EXPECT_EQ(got, want);
}

// Before each edit the rows start at 0, 1 (the blank ends row 0) and 56.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowStartEditTest,
    ::testing::Values(
        RowStartEditCase{"LineBreak", u" " + Figures(120), 56, 0, u"\n", {0, 57, 112}},
        RowStartEditCase{"Blank", u" " + Figures(120), 56, 0, u" ", {0, 57, 112}},
        RowStartEditCase{"RowDeleted", u" " + Figures(110), 56, 55, u"", {0}},
        RowStartEditCase{
            "RowReplacedByWhatDoesNotFit", u" " + Figures(110), 56, 55, u"a", {0, 1, 56}}),
    CaseName());

// Some fonts give figures widths of their own. Rows must then be measured
// figure by figure, as the painter draws them, and stay within the width.
class NarrowOnesMeasurer : public FakeMeasurer {
  public:
    double Advance(char32_t c) const override { return c == U'1' ? 4 : FakeMeasurer::Advance(c); }
};

TEST(LayoutTest, FiguresOfDifferentWidthsStayWithinTheWidth) {
    const NarrowOnesMeasurer measurer;
    const double wrap = 91;
    const std::u16string texts[] = {u"a" + std::u16string(100, u'1'), std::u16string(100, u'1'),
                                    u"0 " + std::u16string(60, u'1') + u"0000000000", Figures(200),
                                    u"10101010101010101010101010101010101010101010101010"};
    for (const std::u16string& text : texts) {
        TextLayout layout;
        layout.Reset(&text, measurer, wrap);
        std::vector<double> placed;
        std::vector<double> drawn;
        double widest = 0; // but for blanks, which may hang past the edge
        for (std::size_t row = 0; row < layout.RowCount(); ++row) {
            const std::size_t end = layout.RowEnd(row);
            placed.push_back(layout.XOf(row, end));
            double x = 0;
            double blanks = 0;
            for (std::size_t i = layout.RowStart(row); i < end; ++i) {
                x += measurer.Advance(text[i]);
                blanks = text[i] == u' ' ? blanks + measurer.Advance(U' ') : 0;
            }
            drawn.push_back(x);
            widest = std::max(widest, x - blanks);
        }
        EXPECT_EQ(placed, drawn) << Show(text);
        EXPECT_LE(widest, wrap) << Show(text);
    }
}

// The rows an edit leaves must be those a fresh layout of the new text
// finds, wrapped or not, whatever was inserted or removed where: in short
// lines, and in lines long enough to carry marks, with tabs (whose advance
// depends on where they stand) and without.
struct EditCase {
    const char* name;
    std::u16string_view pieces;
    unsigned lineBreakOdds; // one piece in this many is a line break
    std::size_t size;
};

class EditsTest : public testing::TestWithParam<EditCase> {};

TEST_P(EditsTest, LeaveTheRowsAndPlacesAFreshLayoutFinds) {
    const EditCase& kind = GetParam();
    const unsigned seed = 20240611;
    std::mt19937 random(seed);
    const auto randomText = [&](std::size_t size) {
        std::u16string text;
        while (text.size() < size) {
            const char16_t c = random() % kind.lineBreakOdds == 0
                                   ? u'\n'
                                   : kind.pieces[random() % kind.pieces.size()];
            text.push_back(c);
            if (c == 0xD83D)
                text.push_back(0xDE00);
            if (c == u'1') // long runs of figures, as ciphered texts have
                text.append(random() % 300, u'3');
        }
        return text;
    };
    const FakeMeasurer measurer;
    for (const double wrap : {0.0, 90.0, 333.0}) {
        std::u16string text = randomText(kind.size);
        TextLayout edited;
        edited.Reset(&text, measurer, wrap);
        for (int step = 0; step < 300; ++step) {
            const std::size_t from = random() % (text.size() + 1);
            const std::size_t removed = std::min<std::size_t>(random() % 40, text.size() - from);
            const std::u16string inserted = randomText(random() % 30);
            text.replace(from, removed, inserted);
            edited.Update(from, removed, inserted.size());
            TextLayout fresh;
            fresh.Reset(&text, measurer, wrap);
            ASSERT_EQ(edited.RowCount(), fresh.RowCount())
                << "seed " << seed << " wrap " << wrap << " step " << step;
            for (std::size_t row = 0; row < fresh.RowCount(); ++row) {
                ASSERT_EQ(edited.RowStart(row), fresh.RowStart(row))
                    << "seed " << seed << " wrap " << wrap << " step " << step;
            }
            EXPECT_DOUBLE_EQ(edited.WidestRow(), fresh.WidestRow());
            for (int place = 0; place < 8; ++place) {
                const std::size_t row = random() % fresh.RowCount();
                const std::size_t at =
                    fresh.RowStart(row) + random() % (fresh.RowEnd(row) - fresh.RowStart(row) + 1);
                ASSERT_DOUBLE_EQ(edited.XOf(row, at), fresh.XOf(row, at))
                    << "wrap " << wrap << " step " << step << " row " << row << " at " << at;
                const double x = edited.XOf(row, at);
                EXPECT_EQ(edited.PositionBefore(row, x), fresh.PositionBefore(row, x));
            }
        }
    }
}

// A tab typed into a long line moves what follows it by whatever reaches
// the next tab stop, not by the letters typed before it: later edits before
// the tab must still measure past it.
TEST(LayoutTest, EditsBeforeATabInALongLinePlaceWhatFollowsItAsAFreshLayoutDoes) {
    const FakeMeasurer measurer;
    std::u16string text(5000, u'5');
    TextLayout edited;
    edited.Reset(&text, measurer, 0);
    const struct {
        std::size_t at;
        std::size_t removed;
        std::u16string_view inserted;
    } edits[] = {{2500, 0, u"\t"}, {10, 0, u"1"}, {10, 0, u"a"}, {4000, 3, u"b"}, {12, 1, u""}};
    for (const auto& e : edits) {
        text.replace(e.at, e.removed, e.inserted);
        edited.Update(e.at, e.removed, e.inserted.size());
        TextLayout fresh;
        fresh.Reset(&text, measurer, 0);
        EXPECT_DOUBLE_EQ(edited.WidestRow(), fresh.WidestRow()) << "after the edit at " << e.at;
        for (std::size_t at = 0; at <= text.size(); at += 97)
            ASSERT_DOUBLE_EQ(edited.XOf(0, at), fresh.XOf(0, at))
                << "edit at " << e.at << ", " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, EditsTest,
                         testing::Values(EditCase{"short", u"159 aW\t\xD83D", 9, 3000},
                                         EditCase{"long", u"159 aW\t\xD83D", 400, 20000},
                                         EditCase{"longWithoutTabs", u"159 aW\xD83D", 400, 20000}),
                         [](const testing::TestParamInfo<EditCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace velmora::textview::test
