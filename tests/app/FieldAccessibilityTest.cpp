// The fields as Qt's accessibility hands them to assistive technology: the
// view for huge texts as a text object with its caret, selection and edits,
// and a hidden field that gives and takes nothing while its text stays the
// commands'. (tests/a11y drives the real window over the bus, events and
// all: the offscreen platform these tests run on cannot switch them on.)
#include "platform/ErrorHandler.h"
#include "platform/LongTextView.h"
#include "platform/MemoField.h"

#include "WindowFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using velmora::platform::LongTextView;
using velmora::platform::MemoField;

namespace {

QAccessibleInterface* AccessibleOf(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

class FieldAccessibilityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(400, 300);
        field = new MemoField(&window);
        field->setGeometry(0, 0, 400, 300);
        field->SetAccessibleName(QStringLiteral("Text"));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    LongTextView* View() { return field->findChild<LongTextView*>(); }
    QPlainTextEdit* Editor() { return field->findChild<QPlainTextEdit*>(); }
    // The editor that holds the text, as the bus shows it.
    QAccessibleInterface* Shown() {
        return AccessibleOf(field->UsesLongTextView() ? static_cast<QWidget*>(View())
                                                      : static_cast<QWidget*>(Editor()));
    }

    QWidget window;
    MemoField* field = nullptr;
};

// The view holds a line of over 10,000 figures: to a reader it is a named,
// editable text with its caret, selection and lines, not a blank area.
TEST_F(FieldAccessibilityTest, TheViewForHugeTextsIsATextObject) {
    const std::u16string figures(MemoField::kLongLine + 5, u'7');
    field->SetText(u"first\r\n" + figures + u"\r\nlast");
    ASSERT_TRUE(field->UsesLongTextView());
    QAccessibleInterface* view = Shown();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->role(), QAccessible::EditableText);
    EXPECT_EQ(view->text(QAccessible::Name), QStringLiteral("Text"));
    EXPECT_TRUE(view->state().editable);
    EXPECT_TRUE(view->state().focusable);
    QAccessibleTextInterface* text = view->textInterface();
    ASSERT_NE(text, nullptr);
    const int count = static_cast<int>(figures.size()) + 6 + 5;
    EXPECT_EQ(text->characterCount(), count);
    EXPECT_EQ(text->text(0, 6), QStringLiteral("first\n"));

    text->setCursorPosition(6 + 5000);
    EXPECT_EQ(text->cursorPosition(), 6 + 5000);
    int start = -1;
    int end = -1;
    const QString line =
        text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 6 + static_cast<int>(figures.size()) + 1);
    EXPECT_EQ(line.size(), end - start);
    EXPECT_EQ(text->textBeforeOffset(6 + 5000, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("first\n"));
    EXPECT_EQ(text->textAfterOffset(6 + 5000, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("last"));
    EXPECT_EQ(text->textAtOffset(count, QAccessible::CharBoundary, &start, &end), QString());

    text->setSelection(0, 1, 4);
    int from = -1;
    int to = -1;
    text->selection(0, &from, &to);
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(1, 4));
    EXPECT_EQ(text->selectionCount(), 1);
    EXPECT_EQ(Show(field->SelectedText()), "irs");
    EXPECT_FALSE(field->Modified());

    // Edits through it are the user's own.
    view->editableTextInterface()->replaceText(0, 5, QStringLiteral("FIRST"));
    EXPECT_EQ(Show(field->Text().substr(0, 7)), "FIRST\\u000D\\u000A");
    EXPECT_TRUE(field->Modified());

    field->SetReadOnly(true);
    EXPECT_FALSE(view->state().editable);
    EXPECT_TRUE(view->state().readOnly);
    view->editableTextInterface()->insertText(0, QStringLiteral("no"));
    EXPECT_EQ(Show(field->Text().substr(0, 5)), "FIRST");
}

// A hidden field, in either editor, gives a reader no text, no focus and no
// edits, and takes no keys; the commands still read and replace its text,
// and "Show" brings back the text, the caret and what can be undone.
TEST_F(FieldAccessibilityTest, AHiddenFieldGivesNothingUntilShown) {
    const struct {
        const char* name;
        std::u16string text;
    } cases[] = {
        {"stock editor", u"the code"},
        {"view for huge texts", std::u16string(MemoField::kLongLine + 1, u'5')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->SetText(c.text);
        field->TakeFocus();
        field->MoveCaretToEnd();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        const std::u16string typed = field->Text();
        ASSERT_EQ(typed.size(), c.text.size() + 1);

        field->hide();
        for (QWidget* editor : {static_cast<QWidget*>(Editor()), static_cast<QWidget*>(View())}) {
            QAccessibleInterface* object = AccessibleOf(editor);
            ASSERT_NE(object, nullptr);
            QAccessibleTextInterface* text = object->textInterface();
            ASSERT_NE(text, nullptr);
            // What is written into it past its read-only flag is dropped.
            if (QAccessibleEditableTextInterface* edit = object->editableTextInterface())
                edit->insertText(0, QStringLiteral("in"));
            QCoreApplication::processEvents();
            EXPECT_EQ(text->characterCount(), 0);
            EXPECT_EQ(text->text(0, -1), QString());
            EXPECT_FALSE(object->state().focusable);
            EXPECT_FALSE(object->state().editable);
            EXPECT_TRUE(object->state().invisible);
            QTest::keyClicks(editor, QStringLiteral("k"));
        }
        EXPECT_THROW(field->TakeFocus(), velmora::platform::PlatformError);
        EXPECT_EQ(field->Text(), typed) << "the commands still have the text";
        EXPECT_TRUE(field->Modified());

        field->show();
        EXPECT_EQ(field->Text(), typed);
        EXPECT_EQ(Shown()->textInterface()->characterCount(), static_cast<int>(typed.size()));
        field->TakeFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(field->Text(), c.text) << "the typing undoes after Show";
    }
}

// Replaced and selected while hidden, as "Open" and "Allocate" of a hidden
// field do: it shows the new text, with the caret where it was put.
TEST_F(FieldAccessibilityTest, ATextPutIntoAHiddenFieldShowsWhenShown) {
    field->SetText(u"old");
    field->hide();
    field->SetText(u"new\r\ntext");
    field->MoveCaretToEnd();
    EXPECT_EQ(Show(field->Text()), "new\\u000D\\u000Atext");
    EXPECT_EQ(Editor()->toPlainText(), QString()) << "nothing in the editor while hidden";
    field->SelectAll();
    EXPECT_EQ(Show(field->SelectedText()), "new\\u000D\\u000Atext");
    EXPECT_FALSE(field->Modified());
    field->show();
    EXPECT_EQ(Editor()->toPlainText(), QStringLiteral("new\ntext"));
    EXPECT_EQ(Show(field->SelectedText()), "new\\u000D\\u000Atext");
}

} // namespace
