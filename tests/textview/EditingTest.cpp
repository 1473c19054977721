// The view's caret moves, edits, clipboard and undo, as a window's keys and
// menus call them.
#include "core/textview/TextView.h"

#include "Fakes.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora::textview::test {
namespace {

// Each test gets a fresh fixture, so no undo history, clipboard text or edit count passes from one
// test to the next. Positions are units of the view's buffer, where a line break is one LF and a
// surrogate pair is two units.
class EditingTest : public ::testing::Test {
  protected:
    EditingTest() : view(measurer) {
        view.SetViewSize(400, 200);
        // The callback writes to this fixture's counter through its captured pointer. The view is
        // a member of the same fixture, so the two live and end together.
        view.edited = [this] { ++edits; };
    }
    // The caret is placed after the text is taken in, so it counts converted breaks: in
    // "one\r\ntwo" the "t" is at 4, not 5.
    void Set(std::u16string text, std::size_t caret = 0) {
        view.SetText(std::move(text));
        view.SetSelection(caret, caret);
    }
    // Gives the text as it leaves the view, with CR LF breaks, in printable form. Tests that need
    // the LF form read Buffer() instead.
    std::string Text() const { return Show(view.Text()); }

    // Must stay declared before the view: members are built in this order, and the view's
    // constructor is handed the measurer.
    FakeMeasurer measurer;
    TextView view;
    FakeClipboard clipboard;
    // Set() does not clear this, so a test that counts must start from a fresh fixture or zero it
    // itself.
    int edits = 0;
};

// Enter, Shift+Enter, a typed or committed CR or LF and a pasted lone
// break all give CR LF; pasted separators other than CR and LF stay.
TEST_F(EditingTest, EveryTypedLineBreakIsCrLf) {
    const struct {
        const char* name;
        std::function<void(TextView&, FakeClipboard&)> run;
        std::u16string result;
    } cases[] = {
        {"line break key", [](TextView& v, FakeClipboard&) { v.InsertLineBreak(); }, u"ab\r\ncd"},
        {"typed CR", [](TextView& v, FakeClipboard&) { v.Type(u"\r"); }, u"ab\r\ncd"},
        {"typed LF", [](TextView& v, FakeClipboard&) { v.Type(u"\n"); }, u"ab\r\ncd"},
        {"input method", [](TextView& v, FakeClipboard&) { v.CommitInput(u"x\ny", 0, 0); },
         u"abx\r\nycd"},
        {"pasted lone breaks",
         [](TextView& v, FakeClipboard& c) {
             // One break of each kind. The closing CR LF must come out as a single break, not as
             // two.
             c.text = u"1\n2\r3\r\n";
             v.Paste(c);
         },
         u"ab1\r\n2\r\n3\r\ncd"},
        {"pasted separators",
         [](TextView& v, FakeClipboard& c) {
             c.text = u"\u2028\u2029";
             v.Paste(c);
         },
         u"ab\u2028\u2029cd"},
    };
    for (const auto& c : cases) {
        // Every case starts again with the caret between "b" and "c", so the results do not build
        // on each other.
        Set(u"abcd", 2);
        c.run(view, clipboard);
        EXPECT_EQ(Text(), Show(c.result)) << c.name;
    }
}

TEST_F(EditingTest, ANewTextHasCrLfBreaksAndKeepsSeparators) {
    view.SetText(u"a\nb\rc\r\nd\u2029e");
    EXPECT_EQ(Text(), Show(u"a\r\nb\r\nc\r\nd\u2029e"));
    // Three breaks make four rows; U+2029 stays inside the last one.
    EXPECT_EQ(view.RowCount(), 4U);
    EXPECT_EQ(edits, 0) << "a new text is not an edit";
}

// The anchor may lie after the caret, as in 3 and 1, which is a selection made backwards. Wanted
// positions are equal where the move drops the selection.
struct MoveCase {
    const char* name;
    std::u16string text;
    std::size_t anchor;
    std::size_t caret;
    Move move;
    bool select;
    std::size_t wantAnchor;
    std::size_t wantCaret;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; otherwise a
// failure would show the struct's raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds the parameter without a second Test base, which TestWithParam would
// bring beside the one from EditingTest.
class MoveTest : public EditingTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, CaretLandsOnACharacterBoundary) {
    const MoveCase& c = GetParam();
    view.SetText(std::u16string(c.text));
    view.SetSelection(c.anchor, c.caret);
    view.MoveCaret(c.move, c.select);
    EXPECT_EQ(view.Anchor(), c.wantAnchor);
    EXPECT_EQ(view.Caret(), c.wantCaret);
    EXPECT_EQ(edits, 0);
}

// Down from 2 in "abc\nabc" keeps the column: the second row starts at 4, so the caret lands on 6.
// With a selection from 3 to 1, a plain Right or Left goes to the selection's end or start instead
// of one step from the caret. Home with Shift leaves the anchor at 5 and moves the caret to 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveTest,
    ::testing::Values(
        MoveCase{"RightStepsOverALineBreak", u"a\nb", 1, 1, Move::NextChar, false, 2, 2},
        MoveCase{"LeftStepsOverALineBreak", u"a\nb", 2, 2, Move::PreviousChar, false, 1, 1},
        MoveCase{"RightStepsOverAPair", u"a\U0001F600b", 1, 1, Move::NextChar, false, 3, 3},
        MoveCase{"LeftStepsOverAPair", u"a\U0001F600b", 3, 3, Move::PreviousChar, false, 1, 1},
        MoveCase{"ShiftRightExtends", u"abc", 0, 1, Move::NextChar, true, 0, 2},
        MoveCase{"RightEndsASelectionAtItsEnd", u"abcd", 3, 1, Move::NextChar, false, 3, 3},
        MoveCase{"LeftEndsASelectionAtItsStart", u"abcd", 3, 1, Move::PreviousChar, false, 1, 1},
        MoveCase{"NextWordSkipsTheBlanksAfter", u"one  two", 0, 0, Move::NextWord, false, 5, 5},
        MoveCase{"NextWordAtLineEndGoesToTheNextLine", u"one\n two", 3, 3, Move::NextWord, false, 5,
                 5},
        MoveCase{"PreviousWordAtLineStartGoesBeforeTheBreak", u"one\ntwo", 4, 4, Move::PreviousWord,
                 false, 3, 3},
        MoveCase{"PreviousWordToTheWordStart", u"one t\u00E9l\u00E9", 8, 8, Move::PreviousWord,
                 false, 4, 4},
        MoveCase{"EndStopsBeforeTheLineBreak", u"ab\ncd", 0, 0, Move::LineEnd, false, 2, 2},
        MoveCase{"HomeGoesToTheRowStart", u"ab\ncd", 5, 5, Move::LineStart, true, 5, 3},
        MoveCase{"DownOnTheLastRowGoesToTheEnd", u"ab\ncd", 3, 3, Move::NextLine, false, 5, 5},
        MoveCase{"UpOnTheFirstRowGoesToTheStart", u"ab\ncd", 1, 1, Move::PreviousLine, false, 0, 0},
        MoveCase{"DownKeepsTheColumn", u"abc\nabc", 2, 2, Move::NextLine, false, 6, 6},
        MoveCase{"DownToAShorterLineStopsAtItsEnd", u"abcd\nab\n", 4, 4, Move::NextLine, false, 7,
                 7},
        MoveCase{"CtrlEndSelectsToTheEnd", u"ab\ncd", 1, 1, Move::DocumentEnd, true, 1, 5}),
    CaseName());

struct EraseCase {
    const char* name;
    std::u16string text;
    std::size_t caret;
    Erase erase;
    std::u16string result;
    std::size_t caretAfter;
};

void PrintTo(const EraseCase& c, std::ostream* os) {
    *os << c.name;
}

class EraseTest : public EditingTest, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(EraseTest, RemovesWholeCharacters) {
    const EraseCase& c = GetParam();
    Set(c.text, c.caret);
    view.EraseTo(c.erase);
    EXPECT_EQ(Text(), Show(c.result));
    EXPECT_EQ(view.Caret(), c.caretAfter);
    // Checked before the undo, because an undo reports an edit too.
    EXPECT_EQ(edits, 1);
    view.Undo();
    // The case's text has bare LF breaks, so it is compared with the buffer; Text() would give CR
    // LF and fail for the joined lines.
    EXPECT_EQ(Show(view.Buffer()), Show(c.text));
}

// A word delete forwards takes the blank after the word: "one two" from 0 leaves "two". Backwards
// from 7 it stops at the word's start, so "one " keeps its blank and the caret is at 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, EraseTest,
    ::testing::Values(
        EraseCase{"BackspaceJoinsLines", u"a\nb", 2, Erase::PreviousChar, u"ab", 1},
        EraseCase{"DeleteJoinsLines", u"a\nb", 1, Erase::NextChar, u"ab", 1},
        EraseCase{"BackspaceTakesAPairWhole", u"a\U0001F600b", 3, Erase::PreviousChar, u"ab", 1},
        EraseCase{"DeleteTakesAPairWhole", u"a\U0001F600b", 1, Erase::NextChar, u"ab", 1},
        EraseCase{"DeleteWord", u"one two", 0, Erase::NextWord, u"two", 0},
        EraseCase{"BackspaceWord", u"one two", 7, Erase::PreviousWord, u"one ", 4}),
    CaseName());

// A lone surrogate typed or left beside another can make a pair with it:
// the caret then goes after the pair, never between its halves, and an
// input method's range takes whole characters.
TEST_F(EditingTest, TheCaretNeverSplitsAPairAnEditMakes) {
    // Typing the high half at 1 would by plain counting leave the caret at 2, inside the new pair,
    // so 3 is wanted. Erasing the "x" would likewise leave it at 1, and 2 is wanted. For the input
    // method, a range from 2 to 3 or from 1 to 2 covers half of the pair at 1 to 3, and both must
    // widen to the whole pair.
    const struct {
        const char* name;
        std::u16string text;
        std::size_t caret;
        std::function<void(TextView&)> run;
        std::u16string result;
        std::size_t caretAfter;
    } cases[] = {
        {"high typed before a low", u"a\xDE00", 1, [](TextView& v) { v.Type(u"\xD83D"); },
         u"a\U0001F600", 3},
        {"what stood between erased", u"\xD83Dx\xDE00", 2,
         [](TextView& v) { v.EraseTo(Erase::PreviousChar); }, u"\U0001F600", 2},
        {"the erase redone", u"\xD83Dx\xDE00", 2,
         [](TextView& v) {
             // Redo has to move the caret past the joined pair by itself; the undo between has put
             // the "x" back and split the halves again.
             v.EraseTo(Erase::PreviousChar);
             v.Undo();
             v.Redo();
         },
         u"\U0001F600", 2},
        {"input method from inside a pair", u"a\U0001F600b", 1,
         [](TextView& v) { v.CommitInput(u"X", 1, 1); }, u"aXb", 2},
        {"input method to inside a pair", u"a\U0001F600b", 1,
         [](TextView& v) { v.CommitInput(u"X", 0, 1); }, u"aXb", 2},
    };
    for (const auto& c : cases) {
        Set(c.text, c.caret);
        c.run(view);
        EXPECT_EQ(Show(view.Buffer()), Show(c.result)) << c.name;
        EXPECT_EQ(view.Caret(), c.caretAfter) << c.name;
        // The anchor must move along with the caret, or the edit would leave half a pair selected.
        EXPECT_EQ(view.Anchor(), c.caretAfter) << c.name;
    }
}

TEST_F(EditingTest, AnInputMethodReplacesAroundTheCaret) {
    Set(u"abcd", 3);
    // The numbers are an offset from the caret and a length: from 3, -2 gives 1, and two units
    // from there are "bc".
    view.CommitInput(u"X", -2, 2);
    EXPECT_EQ(Text(), "aXd");
    Set(u"abcd", 1);
    // The start, 1 - 5 = -4, is held at 0, and the length then counts from there, so "ab" goes. An
    // end worked out before that, at -2, would remove nothing.
    view.CommitInput(u"Y", -5, 2); // from before the start
    EXPECT_EQ(Text(), "Ycd");
    Set(u"abcd", 1);
    view.SetSelection(1, 3);
    view.CommitInput(u"Z", -1, 1); // a selection is replaced instead
    EXPECT_EQ(Text(), "aZd");
}

TEST_F(EditingTest, TypingUndoesAsOneEditAndRedoes) {
    Set(u"0123", 2);
    view.SetSelection(0, 2);
    // The first letter replaces the selected "01" and the next two join its undo step, so one undo
    // restores both the text and the selection.
    view.Type(u"a");
    view.Type(u"b");
    view.Type(u"c");
    EXPECT_EQ(Text(), "abc23");
    view.Undo();
    EXPECT_EQ(Text(), "0123");
    EXPECT_EQ(view.Anchor(), 0U) << "the selection comes back";
    EXPECT_EQ(view.Caret(), 2U);
    view.Redo();
    EXPECT_EQ(Text(), "abc23");
    EXPECT_EQ(view.Caret(), 3U);
    view.Undo();
    view.InsertLineBreak();
    EXPECT_FALSE(view.CanRedo()) << "a new edit forgets what was undone";
    // Three typed letters, undo, redo, undo and the line break: joined typing is one undo step but
    // still reports each letter.
    EXPECT_EQ(edits, 7);
}

TEST_F(EditingTest, CutCopyAndPaste) {
    Set(u"one\r\ntwo");
    // In the buffer "one\ntwo", 2 to 5 is "e", the break and "t".
    view.SetSelection(2, 5);
    view.Copy(clipboard);
    EXPECT_EQ(Show(clipboard.text), Show(u"e\nt")) << "the view's own line breaks";
    view.Cut(clipboard);
    EXPECT_EQ(Text(), "onwo");
    view.MoveCaret(Move::DocumentEnd, false);
    view.Paste(clipboard);
    EXPECT_EQ(Text(), Show(u"onwoe\r\nt"));
    // The cut and the paste; copying reports nothing.
    EXPECT_EQ(edits, 2);
}

// Every way to change the text reports an edit; a read-only view changes
// nothing but still selects and copies.
TEST_F(EditingTest, EditsReportAndReadOnlyRefuses) {
    const struct {
        const char* name;
        std::function<void(TextView&, FakeClipboard&)> run;
    } cases[] = {
        {"type", [](TextView& v, FakeClipboard&) { v.Type(u"x"); }},
        {"line break", [](TextView& v, FakeClipboard&) { v.InsertLineBreak(); }},
        {"backspace", [](TextView& v, FakeClipboard&) { v.EraseTo(Erase::PreviousChar); }},
        {"delete", [](TextView& v, FakeClipboard&) { v.EraseTo(Erase::NextChar); }},
        {"delete selection",
         [](TextView& v, FakeClipboard&) {
             v.SelectAll();
             v.DeleteSelection();
         }},
        {"cut",
         [](TextView& v, FakeClipboard& c) {
             v.SelectAll();
             v.Cut(c);
         }},
        {"paste",
         [](TextView& v, FakeClipboard& c) {
             c.text = u"p";
             v.Paste(c);
         }},
        {"input method", [](TextView& v, FakeClipboard&) { v.CommitInput(u"\u00E9", 0, 0); }},
        {"undo", [](TextView& v, FakeClipboard&) { v.Undo(); }},
    };
    for (const bool readOnly : {false, true}) {
        for (const auto& edit : cases) {
            Set(u"12345", 2);
            // Also makes the text "12y345", which the read-only pass expects to find unchanged. It
            // has to come before the view is made read-only.
            view.Type(u"y"); // something to undo
            view.SetReadOnly(readOnly);
            // Drops the report from the typing above, so that just the case's own edit is counted.
            edits = 0;
            edit.run(view, clipboard);
            EXPECT_EQ(edits, readOnly ? 0 : 1) << edit.name << (readOnly ? " read-only" : "");
            if (readOnly) {
                EXPECT_EQ(Text(), "12y345") << edit.name;
            }
            // The next round types during its setup, which a view left read-only would refuse.
            view.SetReadOnly(false);
        }
    }
    view.SetReadOnly(true);
    view.SelectAll();
    view.Copy(clipboard);
    EXPECT_EQ(Show(clipboard.text), Show(view.Buffer()));
}

// A ciphered text's one line of figures: edits far along it.
TEST_F(EditingTest, EditsOnAHugeLine) {
    std::u16string figures(30000, u'0');
    // Neighbouring figures differ, so an edit one place off gives another text, which a line of
    // equal figures would hide.
    for (std::size_t i = 0; i < figures.size(); ++i)
        figures[i] = static_cast<char16_t>(u'1' + i % 9);
    view.SetText(std::u16string(figures));
    view.MoveCaret(Move::DocumentEnd, false);
    view.MoveCaret(Move::PreviousChar, true);
    view.MoveCaret(Move::PreviousChar, true);
    EXPECT_TRUE(view.SelectedText() == figures.substr(figures.size() - 2));
    // Without Shift this drops the two-figure selection at its start, 29998, and does not step on
    // to 29997. The selection back to the line's start is therefore two short of the whole.
    view.MoveCaret(Move::PreviousChar, false);
    view.MoveCaret(Move::LineStart, true);
    EXPECT_EQ(view.SelectedText().size(), figures.size() - 2);
    view.Type(u"ab");
    EXPECT_TRUE(view.Text() == u"ab" + figures.substr(figures.size() - 2));
    // One undo takes back both letters and returns the 29998 figures they replaced.
    view.Undo();
    EXPECT_TRUE(view.Text() == figures);

    view.SetSelection(15000, 15010);
    view.Cut(clipboard);
    view.MoveCaret(Move::DocumentStart, false);
    view.Paste(clipboard);
    // The ten cut figures now lead, followed by what stood before and after the gap.
    EXPECT_TRUE(view.Text() ==
                figures.substr(15000, 10) + figures.substr(0, 15000) + figures.substr(15010));
    EXPECT_EQ(view.RowCount(), 1U);
    // Cut and paste keep the count at 30000 figures of 7 pixels, so the width must come back to
    // that of the whole line, plus both margins and 1.
    EXPECT_DOUBLE_EQ(view.ContentWidth(), 30000 * 7 + 2 * TextView::kMargin + 1);
}

} // namespace
} // namespace velmora::textview::test
