// The memo field with huge texts: the view it switches to, its text at the
// CR LF boundary, its modified flag, and Qt's keys, mouse, clipboard, input
// methods and painter reaching the view. (The view's own rules are tested
// without Qt in tests/textview.)
#include "platform/LongTextView.h"
#include "platform/MemoField.h"

#include "BoundaryCases.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

using velmora::platform::LongTextView;
using velmora::platform::MemoField;
using velmora::platform::ScrollBars;

namespace {

// A line long enough that the field takes the view for huge texts.
const std::u16string kLongLine(MemoField::kLongLine + 1, u'7');

class LongTextBoundaryTest : public ::testing::TestWithParam<TextCase> {};

// Each case behind a long line, given as a view and as a string given away.
TEST_P(LongTextBoundaryTest, ReadsBackAsTheStockEditorDid) {
    QWidget window;
    MemoField field(&window);
    const std::u16string set = kLongLine + GetParam().set;
    const std::u16string read = kLongLine + GetParam().read;
    field.SetText(std::u16string_view(set));
    EXPECT_TRUE(field.UsesLongTextView());
    EXPECT_EQ(Show(field.Text()), Show(read));
    field.SetText(std::u16string(set));
    EXPECT_EQ(Show(field.Text()), Show(read));
    field.SelectAll();
    EXPECT_EQ(Show(field.SelectedText()), Show(read));
}

INSTANTIATE_TEST_SUITE_P(Cases, LongTextBoundaryTest,
                         ::testing::ValuesIn(BoundaryCases({"ParagraphSeparatorStays", u"a\u2029b",
                                                            u"a\u2029b"})),
                         CaseName());

// Lines long only between paragraph separators make one long row in the
// view: the field takes the view, which gives the separators back as they
// were (a stock editor would end its lines there and return CR LF).
TEST(LongTextSwitch, AParagraphSeparatorDoesNotShortenALine) {
    QWidget window;
    MemoField field(&window);
    const std::u16string half(MemoField::kLongLine / 2 + 1, u'7');
    const std::u16string text = half + u"\u2029" + half;
    field.SetText(std::u16string_view(text));
    EXPECT_TRUE(field.UsesLongTextView());
    EXPECT_TRUE(field.Text() == text);
}

// A field shown in a window, holding one line of 30,000 figures.
class LongFieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(400, 200);
        field = new MemoField(&window);
        field->setGeometry(0, 0, 400, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->SetText(Figures());
        view = field->findChild<LongTextView*>();
        ASSERT_TRUE(field->UsesLongTextView());
        field->TakeFocus();
    }

    static std::u16string Figures() {
        std::u16string text(30000, u'0');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(u'1' + i % 9);
        return text;
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(view, key, modifiers);
    }

    QWidget window;
    MemoField* field = nullptr;
    LongTextView* view = nullptr;
};

TEST_F(LongFieldTest, EveryUserEditSetsTheFlagAndReplacingTheTextClearsIt) {
    struct Edit {
        const char* name;
        std::function<void()> run;
    };
    const Edit edits[] = {
        {"typing", [&] { QTest::keyClicks(view, QStringLiteral("x")); }},
        {"typing a line break", [&] { Key(Qt::Key_Return); }},
        {"backspace",
         [&] {
             Key(Qt::Key_End, Qt::ControlModifier);
             Key(Qt::Key_Backspace);
         }},
        {"delete", [&] { Key(Qt::Key_Delete); }},
        {"cut",
         [&] {
             field->SelectAll();
             Key(Qt::Key_X, Qt::ControlModifier);
         }},
        {"paste",
         [&] {
             QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
             Key(Qt::Key_V, Qt::ControlModifier);
         }},
        {"undo",
         [&] {
             QTest::keyClicks(view, QStringLiteral("y"));
             field->SetModified(false);
             Key(Qt::Key_Z, Qt::ControlModifier);
         }},
        {"input method",
         [&] {
             QInputMethodEvent event(QString(), {});
             event.setCommitString(QStringLiteral("\u00E9"));
             QApplication::sendEvent(view, &event);
         }},
    };
    for (const Edit& edit : edits) {
        field->SetText(Figures());
        field->TakeFocus();
        ASSERT_FALSE(field->Modified()) << edit.name;
        edit.run();
        EXPECT_TRUE(field->Modified()) << edit.name;
    }
}

TEST_F(LongFieldTest, DisplayChangesAndAPreeditLeaveTextAndFlagAlone) {
    QInputMethodEvent preedit(QStringLiteral("ka"), {});
    QApplication::sendEvent(view, &preedit);
    field->SelectAll();
    field->SetScrollBars(ScrollBars::Vertical);
    field->SetScrollBars(ScrollBars::Both);
    field->SetBackgroundColor(Qt::yellow);
    field->setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
    field->hide();
    field->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(field->Modified());
    EXPECT_TRUE(field->Text() == Figures());
    EXPECT_TRUE(field->SelectedText() == Figures());
}

TEST_F(LongFieldTest, CaretSelectionAndEditsOnAHugeLine) {
    const std::u16string figures = Figures();
    Key(Qt::Key_End, Qt::ControlModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(field->SelectedText() == figures.substr(figures.size() - 2));
    // Left ends the selection at its start; Shift+Home selects back to
    // the line's start.
    Key(Qt::Key_Left);
    EXPECT_EQ(view->Caret(), figures.size() - 2);
    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_TRUE(field->SelectedText() == figures.substr(0, figures.size() - 2));

    // Typing over the selection, then undo and redo.
    QTest::keyClicks(view, QStringLiteral("ab"));
    EXPECT_TRUE(field->Text() == u"ab" + figures.substr(figures.size() - 2));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(field->Text() == figures);
    EXPECT_TRUE(field->SelectedText() == figures.substr(0, figures.size() - 2));
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(field->Text() == u"ab" + figures.substr(figures.size() - 2));
    Key(Qt::Key_Z, Qt::ControlModifier);

    // Cut from the middle and paste at the start.
    view->SetSelection(15000, 15010);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(field->Text() == figures.substr(0, 15000) + figures.substr(15010));
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->Text(),
              figures.substr(15000, 10) + figures.substr(0, 15000) + figures.substr(15010));

    // Backspace and delete remove a surrogate pair whole.
    field->SetText(kLongLine + u"a\U0001F600b");
    field->TakeFocus();
    Key(Qt::Key_End, Qt::ControlModifier);
    Key(Qt::Key_Left);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Show(field->Text()), Show(kLongLine + u"ab"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Show(field->Text()), Show(kLongLine + u"\U0001F600b"));
}

// Qt's keys as the view gets them, on "ab" CR LF "cd" behind a long line,
// the caret at the end.
TEST_F(LongFieldTest, KeysReachTheView) {
    const struct {
        const char* name;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        std::u16string text;     // after kLongLine
        std::u16string selected; // after the keys
    } cases[] = {
        {"Return", {{Qt::Key_Return, {}}}, u"ab\r\ncd\r\n", u""},
        {"Shift+Return", {{Qt::Key_Return, Qt::ShiftModifier}}, u"ab\r\ncd\r\n", u""},
        {"keypad Enter", {{Qt::Key_Enter, Qt::KeypadModifier}}, u"ab\r\ncd\r\n", u""},
        {"Backspace", {{Qt::Key_Left, {}}, {Qt::Key_Backspace, {}}}, u"ab\r\nd", u""},
        {"Delete over the line break",
         {{Qt::Key_Up, {}}, {Qt::Key_End, {}}, {Qt::Key_Delete, {}}},
         u"abcd",
         u""},
        {"Shift+Left twice",
         {{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier}},
         u"ab\r\ncd",
         u"cd"},
        {"Ctrl+Shift+Left twice",
         {{Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier},
          {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier}},
         u"ab\r\ncd",
         u"\r\ncd"},
        {"Shift+Home", {{Qt::Key_Home, Qt::ShiftModifier}}, u"ab\r\ncd", u"cd"},
        {"Ctrl+Backspace", {{Qt::Key_Backspace, Qt::ControlModifier}}, u"ab\r\n", u""},
        {"Ctrl+Z after a letter",
         {{Qt::Key_X, {}}, {Qt::Key_Z, Qt::ControlModifier}},
         u"ab\r\ncd",
         u""},
        {"Ctrl+X and Ctrl+V",
         {{Qt::Key_Left, Qt::ShiftModifier},
          {Qt::Key_X, Qt::ControlModifier},
          {Qt::Key_Home, {}},
          {Qt::Key_V, Qt::ControlModifier}},
         u"ab\r\ndc",
         u""},
    };
    for (const auto& c : cases) {
        field->SetText(kLongLine + u"ab\r\ncd");
        field->TakeFocus();
        Key(Qt::Key_End, Qt::ControlModifier);
        for (const auto& [key, modifiers] : c.keys)
            Key(key, modifiers);
        EXPECT_EQ(Show(field->Text()), Show(kLongLine + c.text)) << c.name;
        EXPECT_EQ(Show(field->SelectedText()), Show(c.selected)) << c.name;
    }
}

// What the painter draws stands where the view measured it: a selection of
// ten figures is highlighted over exactly ten figures' advances.
TEST_F(LongFieldTest, PaintsTheSelectionWhereTheFiguresAre) {
    field->SetBackgroundColor(Qt::white);
    view->SetSelection(3, 13);
    const QImage image = view->viewport()->grab().toImage();
    const double figure = QFontMetricsF(view->font()).horizontalAdvance(u'1');
    const QColor highlight = view->palette().color(QPalette::Highlight);
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        // Below the figures' baseline: the fill, not the figures.
        if (image.pixelColor(x, 4 + view->fontMetrics().height() - 2) == highlight) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    ASSERT_GE(first, 0);
    EXPECT_NEAR(first, 4 + 3 * figure, 1.0);
    EXPECT_NEAR(last + 1, 4 + 13 * figure, 1.0);
}

TEST_F(LongFieldTest, WrapsAtTheFieldsWidthOrScrollsSideways) {
    QScrollBar* horizontal = view->horizontalScrollBar();
    EXPECT_GT(horizontal->maximum(), 0);
    Key(Qt::Key_End);
    EXPECT_EQ(view->Caret(), Figures().size()) << "one row without wrapping";

    field->SetScrollBars(ScrollBars::Vertical);
    QCoreApplication::processEvents();
    EXPECT_FALSE(horizontal->isVisible());
    EXPECT_TRUE(field->Text() == Figures());
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_End);
    const std::size_t row = view->Caret();
    ASSERT_GT(row, 10U);
    ASSERT_LT(row, 200U);
    EXPECT_EQ(view->verticalScrollBar()->maximum() + view->verticalScrollBar()->pageStep(),
              static_cast<int>((Figures().size() + row - 1) / row));

    // Down keeps the column; a click at the left of the third row lands
    // at its start.
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(view->Caret(), row + 1);
    const int rowHeight = view->fontMetrics().height();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(4, 4 + 2 * rowHeight + 3));
    EXPECT_EQ(view->Caret(), 2 * row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(4, 4 + 3 * rowHeight + 3));
    EXPECT_TRUE(field->SelectedText() == Figures().substr(2 * row, row));
}

TEST_F(LongFieldTest, ReadOnlyRefusesEditsButSelectsAndCopies) {
    field->SetReadOnly(true);
    QTest::keyClicks(view, QStringLiteral("typed"));
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return})
        Key(key);
    field->SelectAll();
    Key(Qt::Key_X, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    QInputMethodEvent event(QString(), {});
    event.setCommitString(QStringLiteral("x"));
    QApplication::sendEvent(view, &event);
    EXPECT_FALSE(field->Modified());
    EXPECT_TRUE(field->Text() == Figures());
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().size(),
              static_cast<qsizetype>(Figures().size()));
}

TEST_F(LongFieldTest, SwitchingEditorsKeepsTheFieldsSettingsAndFocus) {
    field->SetReadOnly(true);
    field->SetBackgroundColor(Qt::yellow);
    field->SetScrollBars(ScrollBars::Vertical);
    field->SetAccessibleName(QStringLiteral("Text"));
    field->SetModified(true);
    for (const std::u16string& text : {std::u16string(u"small\r\ntext"), Figures()}) {
        field->SetText(text);
        EXPECT_FALSE(field->Modified());
        EXPECT_EQ(field->UsesLongTextView(), text.size() > MemoField::kLongLine);
        EXPECT_TRUE(field->Text() == text);
        EXPECT_TRUE(field->HasFocus());
        EXPECT_TRUE(field->ReadOnly());
        EXPECT_EQ(field->GetScrollBars(), ScrollBars::Vertical);
        QWidget* shown = QApplication::focusWidget();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->accessibleName(), QStringLiteral("Text"));
        EXPECT_EQ(shown->palette().color(QPalette::Base), QColor(Qt::yellow));
        QTest::keyClicks(shown, QStringLiteral("x"));
        EXPECT_FALSE(field->Modified()) << "read-only in either editor";
    }
    field->SetReadOnly(false);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    EXPECT_TRUE(field->Modified());
}

// Pasting a huge text into the stock editor would freeze it: the field
// moves the text to the view and makes the paste there.
TEST_F(LongFieldTest, AHugePasteMovesTheTextToTheView) {
    field->SetText(u"head\r\ntail");
    ASSERT_FALSE(field->UsesLongTextView());
    field->TakeFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(Figures()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(field->UsesLongTextView());
    EXPECT_TRUE(field->HasFocus());
    EXPECT_TRUE(field->Modified());
    EXPECT_TRUE(field->Text() == u"head\r\n" + Figures() + u"tail");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Show(field->Text()), "head\\u000D\\u000Atail");
}

} // namespace
