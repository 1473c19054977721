// The memo field: its text at the CR LF boundary and its modified flag.
#include "platform/MemoField.h"
#include "platform/ErrorHandler.h"

#include "BoundaryCases.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <functional>

using velmora::platform::MemoField;
using velmora::platform::ScrollBars;

namespace {

// Drives a real MemoField with key presses and direct calls, and checks what comes out of it: the
// UTF-16 text and the modified flag. The parameterized cases set a text and read it back, so their
// window is never shown. The fixture below shows and activates its window before a test starts,
// because key events go to whichever widget has the focus. It then loads a two-line text with
// SetText, which leaves the flag down, so its tests start from the same content.
class MemoTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(MemoTextTest, ReadsBackWithCrLfLineBreaks) {
    // Declared before the field, so that the field is destroyed first and has left its parent when
    // the window deletes its children.
    QWidget window;
    MemoField field(&window);
    field.SetText(GetParam().set);
    EXPECT_EQ(Show(field.Text()), Show(GetParam().read));
}

// The case given here sets three characters and expects four, since U+2029 between the letters
// reads back as CR LF.
INSTANTIATE_TEST_SUITE_P(Boundary, MemoTextTest,
                         ::testing::ValuesIn(BoundaryCases({"ParagraphSeparatorEndsALine",
                                                            u"a\u2029b", u"a\r\nb"})),
                         CaseName());

class MemoFieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(300, 200);
        // Owned by the window through Qt's parent link, so nothing here deletes it.
        field = new MemoField(&window);
        field->setGeometry(0, 0, 300, 200);
        window.show();
        window.activateWindow();
        // Activation is asynchronous. Without the wait, QApplication::focusWidget() could still be
        // null at the first key. A failure here is fatal in SetUp, so GoogleTest skips the test
        // body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->SetText(u"first line\r\nsecond");
    }

    // The keys go to the focus widget and not to the field object, so it does not matter which
    // widget inside the field takes them. TakeFocus throws on a hidden or disabled field, so
    // callers need it visible and enabled.
    void Keys(const QString& keys) {
        field->TakeFocus();
        QTest::keyClicks(QApplication::focusWidget(), keys);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        field->TakeFocus();
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    QWidget window;
    MemoField* field = nullptr;
};

TEST_F(MemoFieldTest, EveryUserEditSetsTheFlagAndReplacingTheTextClearsIt) {
    struct Edit {
        const char* name;
        std::function<void()> run;
    };
    const Edit edits[] = {
        {"typing", [&] { Keys(QStringLiteral("x")); }},
        {"typing a line break", [&] { Key(Qt::Key_Return); }},
        {"backspace",
         [&] {
             // Backspace at the very start, like Delete at the very end, removes nothing and would
             // leave the flag down, so the caret is moved first.
             Key(Qt::Key_End, Qt::ControlModifier);
             Key(Qt::Key_Backspace);
         }},
        {"delete",
         [&] {
             Key(Qt::Key_Home, Qt::ControlModifier);
             Key(Qt::Key_Delete);
         }},
        {"cut",
         [&] {
             field->SelectAll();
             Key(Qt::Key_X, Qt::ControlModifier);
         }},
        {"undo",
         [&] {
             Keys(QStringLiteral("y"));
             // The typed letter gives the undo something to take back. Lowering the flag in
             // between means that only the undo can raise it again.
             field->SetModified(false);
             Key(Qt::Key_Z, Qt::ControlModifier);
         }},
    };
    for (const Edit& edit : edits) {
        field->SetText(u"first line\r\nsecond");
        // Has to hold before the edit runs, or a flag left up by the previous entry would pass for
        // this one's.
        ASSERT_FALSE(field->Modified()) << edit.name;
        edit.run();
        EXPECT_TRUE(field->Modified()) << edit.name;
    }
    field->SetText(u"anything");
    EXPECT_FALSE(field->Modified());
    field->Clear();
    EXPECT_FALSE(field->Modified());
}

TEST_F(MemoFieldTest, DisplayChangesLeaveTheFlagAlone) {
    struct Change {
        const char* name;
        std::function<void()> run;
    };
    const Change changes[] = {
        {"hide and show",
         [&] {
             field->hide();
             field->show();
         }},
        {"select all", [&] { field->SelectAll(); }},
        {"focus", [&] { field->TakeFocus(); }},
        {"font", [&] { field->setFont(QFont(QStringLiteral("DejaVu Sans"), 20)); }},
        {"background", [&] { field->SetBackgroundColor(Qt::yellow); }},
        {"scroll bars",
         [&] {
             field->SetScrollBars(ScrollBars::Vertical);
             field->SetScrollBars(ScrollBars::Both);
         }},
        {"read-only",
         [&] {
             field->SetReadOnly(true);
             field->SetReadOnly(false);
         }},
    };
    // Starting from false shows that a change does not raise the flag, starting from true that it
    // does not lower it. The field is not rebuilt in between, so the 20 point font, for example,
    // stays for the later changes.
    for (const bool initially : {false, true}) {
        for (const Change& change : changes) {
            field->SetModified(initially);
            change.run();
            // Lets queued work such as layout and repaint run, so that a late change of the flag
            // is caught too.
            QCoreApplication::processEvents();
            EXPECT_EQ(field->Modified(), initially) << change.name;
            EXPECT_EQ(Show(field->Text()), "first line\\u000D\\u000Asecond") << change.name;
        }
    }
}

TEST_F(MemoFieldTest, ReadOnlyRefusesEditsButKeepsSelecting) {
    field->SetReadOnly(true);
    Keys(QStringLiteral("typed"));
    Key(Qt::Key_Backspace);
    EXPECT_FALSE(field->Modified());
    EXPECT_EQ(Show(field->Text()), "first line\\u000D\\u000Asecond");
    field->SelectAll();
    EXPECT_EQ(Show(field->SelectedText()), "first line\\u000D\\u000Asecond");
}

TEST_F(MemoFieldTest, OnlyAVisibleEnabledFieldTakesTheFocus) {
    field->TakeFocus();
    EXPECT_TRUE(field->HasFocus());

    // One condition is broken at a time: first hidden but enabled, then visible but disabled.
    field->hide();
    EXPECT_THROW(field->TakeFocus(), velmora::platform::PlatformError);
    field->show();
    field->setEnabled(false);
    EXPECT_THROW(field->TakeFocus(), velmora::platform::PlatformError);
}

// Every typed line break is the one that reads back as CR LF; the editor's
// own Shift+Enter would put in U+2028, which ciphers as one character.
struct BreakKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const BreakKey& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class TypedBreakTest : public MemoFieldTest, public ::testing::WithParamInterface<BreakKey> {};

TEST_P(TypedBreakTest, IsCrLf) {
    field->SetText(u"ab");
    field->MoveCaretToEnd();
    Key(GetParam().key, GetParam().modifiers);
    Keys(QStringLiteral("c"));
    EXPECT_EQ(Show(field->Text()), Show(u"ab\r\nc"));
    EXPECT_TRUE(field->Modified());
    // Two undo steps, for the letter and for the break, together have to lead from "ab", CR LF,
    // "c" back to "ab".
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Show(field->Text()), Show(u"ab")) << "undone like any typed break";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TypedBreakTest,
    ::testing::Values(BreakKey{"Return", Qt::Key_Return, Qt::NoModifier},
                      BreakKey{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
                      BreakKey{"ShiftReturn", Qt::Key_Return, Qt::ShiftModifier},
                      BreakKey{"ShiftKeypadEnter", Qt::Key_Enter,
                               Qt::ShiftModifier | Qt::KeypadModifier}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(MemoFieldTest, ShiftReturnInAReadOnlyFieldChangesNothing) {
    field->SetReadOnly(true);
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Show(field->Text()), Show(u"first line\r\nsecond"));
    EXPECT_FALSE(field->Modified());
}

TEST_F(MemoFieldTest, APastedLineSeparatorStaysTheUsersCharacter) {
    field->SetText(u"");
    QApplication::clipboard()->setText(QString::fromUtf16(u"a\u2028b\u2029c"));
    Key(Qt::Key_V, Qt::ControlModifier);
    // Five characters are pasted and six read back: U+2028 stays as it is, while U+2029 becomes CR
    // LF.
    EXPECT_EQ(Show(field->Text()), Show(u"a\u2028b\r\nc"));
}

} // namespace
