// What a screen reader and other programs are given of the view: the
// changes as they happen, the pieces of text around a position, and
// positions counted with CR LF line breaks.
#include "core/textview/LineBreakIndex.h"
#include "core/textview/ReaderRanges.h"
#include "core/textview/TextView.h"

#include "Fakes.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora::textview::test {
namespace {

class ReaderTest : public ::testing::Test {
  protected:
    ReaderTest() : view(measurer) { view.SetViewSize(400, 200); }
    void Set(std::u16string text, std::size_t caret = 0) {
        view.SetText(std::move(text));
        view.SetSelection(caret, caret);
    }
    ReaderRange At(std::size_t position, ReaderUnit unit) const {
        return ReaderRangeAt(view, position, unit);
    }
    std::string Piece(ReaderRange range) const {
        return Show(std::u16string_view(view.Buffer()).substr(range.from, range.to - range.from));
    }

    FakeMeasurer measurer;
    TextView view;
    FakeClipboard clipboard;
};

// A reader (and the index of line breaks) follows the text through the
// changes alone: replaying them onto the text before must give the text
// after, whatever the edit, undo and redo included.
TEST_F(ReaderTest, TheChangesToldAddUpToTheText) {
    const struct {
        const char* name;
        std::function<void(TextView&, FakeClipboard&)> run;
    } cases[] = {
        {"typing", [](TextView& v, FakeClipboard&) { v.Type(u"x"); }},
        {"line break", [](TextView& v, FakeClipboard&) { v.InsertLineBreak(); }},
        {"backspace over a break",
         [](TextView& v, FakeClipboard&) {
             v.SetSelection(4, 4);
             v.EraseTo(Erase::PreviousChar);
         }},
        {"paste over a selection with breaks",
         [](TextView& v, FakeClipboard& c) {
             c.text = u"p\r\nq\rr";
             v.SetSelection(1, 7);
             v.Paste(c);
         }},
        {"cut across lines",
         [](TextView& v, FakeClipboard& c) {
             v.SetSelection(2, 9);
             v.Cut(c);
         }},
        {"undo", [](TextView& v, FakeClipboard&) { v.Undo(); }},
        {"redo", [](TextView& v, FakeClipboard&) { v.Redo(); }},
        {"input method", [](TextView& v, FakeClipboard&) { v.CommitInput(u"\u00E9\n", 0, 0); }},
    };
    Set(u"abc\ndef\n\nghi", 5);
    std::u16string replayed = view.Buffer();
    LineBreakIndex index;
    index.Reset(replayed);
    view.changed = [&](std::size_t at, std::u16string_view removed, std::u16string_view inserted) {
        ASSERT_LE(at + removed.size(), replayed.size());
        EXPECT_EQ(Show(std::u16string_view(replayed).substr(at, removed.size())), Show(removed));
        replayed.replace(at, removed.size(), inserted);
        index.Update(at, removed, inserted);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.run(view, clipboard);
        EXPECT_EQ(Show(replayed), Show(view.Buffer()));
        LineBreakIndex fresh;
        fresh.Reset(view.Buffer());
        for (std::size_t p = 0; p <= view.Buffer().size(); ++p)
            ASSERT_EQ(index.BreaksBefore(p), fresh.BreaksBefore(p)) << "at " << p;
    }
}

// Other programs count a line break as CR LF; the view as one unit.
TEST(LineBreakIndexTest, ConvertsPositionsToAndFromCrLfOffsets) {
    LineBreakIndex index;
    index.Reset(u"ab\ncd\n\nx"); // as CR LF: "ab\r\ncd\r\n\r\nx"
    const struct {
        std::size_t position;
        std::size_t offset;
    } both[] = {{0, 0}, {2, 2}, {3, 4}, {5, 6}, {6, 8}, {7, 10}, {8, 11}};
    for (const auto& c : both) {
        EXPECT_EQ(index.ToCrLf(c.position), c.offset) << "position " << c.position;
        EXPECT_EQ(index.FromCrLf(c.offset), c.position) << "offset " << c.offset;
    }
    // Between a CR and its LF: the break itself.
    EXPECT_EQ(index.FromCrLf(3), 2u);
    EXPECT_EQ(index.FromCrLf(7), 5u);
    EXPECT_EQ(index.FromCrLf(9), 6u);
    EXPECT_EQ(index.Count(), 3u);
}

TEST_F(ReaderTest, CharactersAndWordsAroundAPosition) {
    Set(u"one, \xD83D\xDE00two\n  three");
    const struct {
        std::size_t position;
        ReaderUnit unit;
        const char* piece;
    } cases[] = {
        {0, ReaderUnit::Character, "o"},
        {5, ReaderUnit::Character, "\\uD83D\\uDE00"}, // a pair is one character
        {6, ReaderUnit::Character, "\\uD83D\\uDE00"}, // asked inside the pair
        {18, ReaderUnit::Character, ""},              // the text's end
        {1, ReaderUnit::Word, "one"},
        {3, ReaderUnit::Word, ","},
        {4, ReaderUnit::Word, " "},
        // Outside Latin-1 a character counts as a letter, as in word moves.
        {7, ReaderUnit::Word, "\\uD83D\\uDE00two"},
        {10, ReaderUnit::Word, "\\u000A"},
        {12, ReaderUnit::Word, "  "},
        {17, ReaderUnit::Word, "three"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Piece(At(c.position, c.unit)), c.piece) << "at " << c.position;
}

// A row is what is shown on one row; a line runs from break to break. Both
// keep their line break, so that reading on from one reaches the next.
TEST_F(ReaderTest, RowsAsShownAndLinesFromBreakToBreak) {
    const std::u16string text = u"alpha beta gamma delta epsilon zeta eta theta\nshort\n";
    Set(text);
    EXPECT_EQ(Piece(At(3, ReaderUnit::Row)),
              "alpha beta gamma delta epsilon zeta eta theta\\u000A");
    EXPECT_EQ(Piece(At(48, ReaderUnit::Line)), "short\\u000A");
    EXPECT_EQ(At(52, ReaderUnit::Row), (ReaderRange{52, 52})) << "the empty last row";

    view.SetViewSize(120, 200);
    view.SetWrap(true);
    ASSERT_GT(view.RowCount(), 3u);
    // Wrapped, the line is the same; its rows follow each other and hold
    // each position asked at.
    std::size_t expectedFrom = 0;
    for (std::size_t position = 0; position < 46;) {
        EXPECT_EQ(Piece(At(position, ReaderUnit::Line)),
                  "alpha beta gamma delta epsilon zeta eta theta\\u000A");
        const ReaderRange row = At(position, ReaderUnit::Row);
        EXPECT_EQ(row.from, expectedFrom);
        EXPECT_LE(row.from, position);
        EXPECT_LT(position, row.to);
        expectedFrom = row.to;
        position = row.to;
    }
    EXPECT_EQ(expectedFrom, 46u);
}

// A line of millions of figures comes in pieces of bounded size: each
// holds the position asked at, and they follow each other without a gap.
TEST_F(ReaderTest, AHugeLineComesInPiecesThatHoldThePosition) {
    const std::size_t size = 3 * kReaderPiece + 123;
    Set(std::u16string(size, u'7') + u"\nend");
    for (ReaderUnit unit : {ReaderUnit::Row, ReaderUnit::Line}) {
        std::size_t from = 0;
        while (from < size) {
            const ReaderRange piece = At(from, unit);
            EXPECT_EQ(piece.from, from);
            EXPECT_GT(piece.to, piece.from);
            EXPECT_LE(piece.to - piece.from, kReaderPiece);
            from = piece.to;
        }
        const ReaderRange middle = At(size / 2, unit);
        EXPECT_LE(middle.from, size / 2);
        EXPECT_GT(middle.to, size / 2);
        EXPECT_EQ(Piece(At(size + 2, unit)), "end");
    }
    const ReaderRange word = At(size / 2, ReaderUnit::Word);
    EXPECT_LE(word.to - word.from, kReaderPiece);
    EXPECT_LE(word.from, size / 2);
    EXPECT_GT(word.to, size / 2);
}

} // namespace
} // namespace velmora::textview::test
