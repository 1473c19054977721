// The window's keyboard shortcuts as a user presses them with the focus in a
// field, the menus' check marks, and the labels as screen readers find them:
// named buttons with their keys and a press action.
#include "WindowFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QTest>

namespace {

using velmora::core::Command;

// Runs the window's commands by key presses and through the accessible actions of its labels, and
// checks what they did. Two tables drive the parameterized tests: one pairs a key with a predicate
// on the window, the other a label with its name, key and predicate. Their test bodies bring the
// window to a known state, trigger the command and ask the predicate. File commands are judged by
// the requests recorded in dialogs, for which answers are queued beforehand. Where both fields
// have the same command, Ctrl alone means the text and Ctrl+Shift the code.
class ShortcutsTest : public WindowFixture {
  protected:
    // Pressed where the focus is, as the keyboard gives it.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // Some widget has to have the focus, or there is nothing to send the key to; the tests
        // call TakeFocus before their first press.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
};

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Judges by the window's state after the key. It has to be false in the state the test sets
    // up, or the case would pass without the command.
    std::function<bool(MainWindow&)> happened;
};

class ShortcutKeyTest : public ShortcutsTest, public ::testing::WithParamInterface<KeyCase> {};

// Some of these keys move or delete in a text editor's own bindings; in the
// window they are the commands'.
TEST_P(ShortcutKeyTest, RunsItsCommandFromEitherField) {
    // The second pass starts anew, since the first may have cleared, hidden or ciphered a field.
    for (velmora::platform::MemoField* focused : {form->textField, form->codeField}) {
        form->textField->SetText(u"the text");
        form->codeField->SetText(u"the code");
        // Brings back a field that the previous pass hid, because TakeFocus throws on a hidden
        // one. The void() is the branch that does nothing.
        form->showTextLabel->isVisible() ? Click(form->showTextLabel) : void();
        form->showCodeLabel->isVisible() ? Click(form->showCodeLabel) : void();
        focused->TakeFocus();
        Press(GetParam().key, GetParam().modifiers);
        EXPECT_TRUE(GetParam().happened(*form)) << focused->objectName().toStdString();
    }
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ShortcutKeyTest,
    ::testing::Values(
        KeyCase{"ClearText", Qt::Key_K, Qt::ControlModifier,
                [](MainWindow& f) {
                    // Looks at the other field as well, so that a command which clears both, or
                    // the wrong one, fails.
                    return f.textField->Text().empty() && !f.codeField->Text().empty();
                }},
        KeyCase{"ClearCode", Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier,
                [](MainWindow& f) {
                    return f.codeField->Text().empty() && !f.textField->Text().empty();
                }},
        KeyCase{"HideText", Qt::Key_H, Qt::ControlModifier,
                [](MainWindow& f) {
                    return !f.textField->isVisible() && f.showTextLabel->isVisible();
                }},
        KeyCase{"HideCode", Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier,
                [](MainWindow& f) {
                    return !f.codeField->isVisible() && f.showCodeLabel->isVisible();
                }},
        KeyCase{"AllocateText", Qt::Key_L, Qt::ControlModifier,
                [](MainWindow& f) { return f.textField->SelectedText() == u"the text"; }},
        KeyCase{"AllocateCode", Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier,
                [](MainWindow& f) { return f.codeField->SelectedText() == u"the code"; }},
        KeyCase{"Cipher", Qt::Key_E, Qt::ControlModifier,
                [](MainWindow& f) {
                    // The code comes first and the text second. The last argument is false for
                    // what "Cipher" produces, and true where a test makes input for decoding.
                    return f.textField->Text() ==
                           velmora::test::Ciphered(u"the code", u"the text", false);
                }}),
    [](const ::testing::TestParamInfo<KeyCase>& c) { return std::string(c.param.name); });

TEST_F(ShortcutsTest, CtrlQClosesTheWindow) {
    form->codeField->TakeFocus();
    Press(Qt::Key_Q, Qt::ControlModifier);
    // Closing hides the window but leaves the object alive, so it can still be asked.
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ShortcutsTest, OneKeyHidesAndShowsAgain) {
    form->textField->TakeFocus();
    Press(Qt::Key_H, Qt::ControlModifier);
    EXPECT_FALSE(form->textField->isVisible());
    // The field is hidden and has lost the focus; the key still reaches the
    // window.
    Press(Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(form->textField->isVisible());
    EXPECT_TRUE(form->hideTextLabel->isVisible());
}

TEST_F(ShortcutsTest, DecodeAndTheFileKeysRunTheirCommands) {
    form->textField->SetText(velmora::test::Ciphered(u"k", u"words", true));
    SetCode(u"k");
    form->textField->TakeFocus();
    Press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Show(form->textField->Text()), "words");

    // One empty answer for each of the two requests; no file is chosen, and only what was asked
    // for matters.
    dialogs.fileAnswers = {std::nullopt, std::nullopt};
    Press(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    Press(Qt::Key_S, Qt::ControlModifier);
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(dialogs.filesAsked.size(), 2u);
    EXPECT_FALSE(dialogs.filesAsked[0].save);
    EXPECT_EQ(dialogs.filesAsked[0].role, velmora::core::FileRole::Code);
    EXPECT_TRUE(dialogs.filesAsked[1].save);
    EXPECT_EQ(dialogs.filesAsked[1].role, velmora::core::FileRole::Text);
}

// While "Cipher" lets events run, a key is neither a command nor typing.
TEST_F(ShortcutsTest, NoShortcutRunsWhileCipherWorks) {
    // 18432 characters, long enough for the work to pause at least once, which the count of pauses
    // confirms below.
    const std::u16string text(3 * 6144, u'a');
    form->textField->SetText(text);
    SetCode(u"code");
    int pauses = 0;
    form->SetBetweenBlocksHook([&] {
        // The hook may be called several times; the keys are sent at the first call and not
        // repeated.
        if (++pauses != 1)
            return;
        // With the focus in the text field, a key let through would have a visible effect:
        // clearing the text, hiding the code, ciphering twice, closing the window or typing a
        // letter. The checks after the click look for these.
        form->textField->TakeFocus();
        Press(Qt::Key_K, Qt::ControlModifier);
        Press(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        Press(Qt::Key_E, Qt::ControlModifier);
        Press(Qt::Key_Q, Qt::ControlModifier);
    });
    Click(form->cipherLabel);
    // The hook refers to the local counter, so it has to be gone before the test returns.
    form->SetBetweenBlocksHook({});
    // Without a pause no key would have been sent, and the checks below would prove nothing.
    EXPECT_GE(pauses, 1);
    EXPECT_EQ(Show(form->textField->Text()), Show(Ciphered(u"code", text, false)));
    EXPECT_TRUE(form->codeField->isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ShortcutsTest, CarryShowsItsCheckMarkWhileLinesWrapAndOverARestart) {
    // The two items start in opposite states, so triggering both covers switching on as well as
    // off.
    EXPECT_FALSE(form->textCarryItem->isChecked());
    EXPECT_TRUE(form->codeCarryItem->isChecked());
    form->textCarryItem->trigger();
    form->codeCarryItem->trigger();
    EXPECT_TRUE(form->textCarryItem->isChecked());
    EXPECT_FALSE(form->codeCarryItem->isChecked());
    Restart();
    EXPECT_TRUE(form->textCarryItem->isChecked());
    EXPECT_FALSE(form->codeCarryItem->isChecked());
}

TEST_F(ShortcutsTest, LabelsAreNamedForTheirField) {
    const std::pair<velmora::platform::CommandLabel*, const char*> names[] = {
        {form->openTextLabel, "Open text"},         {form->openCodeLabel, "Open code"},
        {form->hideTextLabel, "Hide text"},         {form->showCodeLabel, "Show code"},
        {form->allocateCodeLabel, "Allocate code"}, {form->closeLabel, "Close"},
    };
    for (const auto& [label, name] : names)
        EXPECT_EQ(label->accessibleName(), QString::fromUtf8(name));
    // The visible caption is the same word for both fields; the accessible name is what tells them
    // apart.
    EXPECT_EQ(form->openTextLabel->text(), QStringLiteral("Open"));
}

struct ButtonCase {
    // A pointer to member, since the cases are built before a window exists; Button() applies it
    // to the window of the running test.
    velmora::platform::CommandLabel* MainWindow::*label;
    const char* name;
    const char* keys;
    std::function<bool(MainWindow&)> pressed;
};

class CommandButtonTest : public ShortcutsTest, public ::testing::WithParamInterface<ButtonCase> {
  protected:
    // The interface belongs to Qt's accessibility cache, so callers do not delete it.
    QAccessibleInterface* Button() const {
        return QAccessible::queryAccessibleInterface((*form).*GetParam().label);
    }
};

// Each label is a push button to assistive technology, named for its field,
// with the key that runs the same command, and pressed by its action as by a
// click (once the action's call has returned).
TEST_P(CommandButtonTest, IsANamedButtonWithItsKeyThatRunsItsCommand) {
    form->textField->SetText(u"the text");
    SetCode(u"the code");
    // Makes the label under test the visible one of its pair. For "Show text" the right side is
    // true; if the field is still shown, the sides differ and "Hide text" is clicked. For the
    // other labels the right side is false, so a visible "Show text" is clicked away.
    if (form->showTextLabel->isVisible() != (GetParam().label == &MainWindow::showTextLabel))
        Click(form->showTextLabel->isVisible() ? form->showTextLabel : form->hideTextLabel);
    // The code pair is brought to its state separately, since a case about one field needs the
    // other one shown.
    if (form->showCodeLabel->isVisible() != (GetParam().label == &MainWindow::showCodeLabel))
        Click(form->showCodeLabel->isVisible() ? form->showCodeLabel : form->hideCodeLabel);
    QAccessibleInterface* button = Button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), QString::fromUtf8(GetParam().name));
    EXPECT_FALSE(button->state().invisible);
    EXPECT_FALSE(button->state().focusable);
    QAccessibleActionInterface* action = button->actionInterface();
    ASSERT_NE(action, nullptr);
    // Exactly one action is offered, so a reader has no second one, such as taking the focus, to
    // present.
    ASSERT_EQ(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    EXPECT_EQ(action->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              QStringList{QString::fromUtf8(GetParam().keys)});
    action->doAction(QAccessibleActionInterface::pressAction());
    // The press is carried out from the event queue, so without this the predicate would look
    // before the command has run.
    QApplication::processEvents();
    EXPECT_TRUE(GetParam().pressed(*form));
}

// The two labels of a hide and show pair expect the same key, because that key switches between
// them. The predicates differ, and the test body puts the field in the opposite state first.
INSTANTIATE_TEST_SUITE_P(
    Labels, CommandButtonTest,
    ::testing::Values(
        ButtonCase{&MainWindow::cipherLabel, "Cipher", "Ctrl+E",
                   [](MainWindow& f) {
                       return f.textField->Text() ==
                              velmora::test::Ciphered(u"the code", u"the text", false);
                   }},
        ButtonCase{&MainWindow::allocateTextLabel, "Allocate text", "Ctrl+L",
                   [](MainWindow& f) { return f.textField->SelectedText() == u"the text"; }},
        ButtonCase{&MainWindow::allocateCodeLabel, "Allocate code", "Ctrl+Shift+L",
                   [](MainWindow& f) { return f.codeField->SelectedText() == u"the code"; }},
        ButtonCase{&MainWindow::hideTextLabel, "Hide text", "Ctrl+H",
                   [](MainWindow& f) { return !f.textField->isVisible(); }},
        ButtonCase{&MainWindow::showTextLabel, "Show text", "Ctrl+H",
                   [](MainWindow& f) { return f.textField->isVisible(); }},
        ButtonCase{&MainWindow::hideCodeLabel, "Hide code", "Ctrl+Shift+H",
                   [](MainWindow& f) { return !f.codeField->isVisible(); }},
        ButtonCase{&MainWindow::showCodeLabel, "Show code", "Ctrl+Shift+H",
                   [](MainWindow& f) { return f.codeField->isVisible(); }},
        ButtonCase{&MainWindow::clearTextLabel, "Clear text", "Ctrl+K",
                   [](MainWindow& f) {
                       return f.textField->Text().empty() && !f.codeField->Text().empty();
                   }},
        ButtonCase{&MainWindow::clearCodeLabel, "Clear code", "Ctrl+Shift+K",
                   [](MainWindow& f) {
                       return f.codeField->Text().empty() && !f.textField->Text().empty();
                   }},
        ButtonCase{&MainWindow::closeLabel, "Close", "Ctrl+Q",
                   [](MainWindow& f) { return !f.isVisible(); }}),
    [](const ::testing::TestParamInfo<ButtonCase>& c) {
        // A test name may hold only letters, digits and underscores, so the blanks go: "Allocate
        // text" becomes "Allocatetext".
        std::string name = c.param.name;
        std::erase(name, ' ');
        return name;
    });

TEST_F(ShortcutsTest, FileButtonsAskForTheirFieldsFiles) {
    dialogs.fileAnswers = {std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    // The order matters: requests are recorded as the buttons are pressed, and the list of
    // expected ones below follows the same order.
    const std::pair<velmora::platform::CommandLabel*, const char*> buttons[] = {
        {form->openTextLabel, "Ctrl+O"},
        {form->saveTextLabel, "Ctrl+S"},
        {form->openCodeLabel, "Ctrl+Shift+O"},
        {form->saveCodeLabel, "Ctrl+Shift+S"},
    };
    for (const auto& [label, keys] : buttons) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(label);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->actionInterface()->keyBindingsForAction(
                      QAccessibleActionInterface::pressAction()),
                  QStringList{QString::fromUtf8(keys)});
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Finishes this button's request before the next is pressed, which keeps the recorded
        // order that of the buttons.
        QApplication::processEvents();
    }
    // Fatal, since the loop below reads four entries by index.
    ASSERT_EQ(dialogs.filesAsked.size(), 4u);
    // The first value is false for opening and true for saving.
    const std::pair<bool, velmora::core::FileRole> asked[] = {
        {false, velmora::core::FileRole::Text},
        {true, velmora::core::FileRole::Text},
        {false, velmora::core::FileRole::Code},
        {true, velmora::core::FileRole::Code},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(dialogs.filesAsked[i].save, asked[i].first) << i;
        EXPECT_EQ(dialogs.filesAsked[i].role, asked[i].second) << i;
    }
}

// A hidden label cannot be clicked; its button's action does nothing either,
// and assistive technology is told it is not there.
TEST_F(ShortcutsTest, TheHiddenButtonOfAPairIsInvisibleAndDoesNothing) {
    // The text field is shown at the start, which makes "Show text" the hidden one of its pair.
    // Its interface can still be had, and tells its state.
    QAccessibleInterface* show = QAccessible::queryAccessibleInterface(form->showTextLabel);
    EXPECT_TRUE(show->state().invisible);
    show->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Gives a press that was queued the chance to run, so that a late effect would be seen by the
    // checks below.
    QApplication::processEvents();
    EXPECT_TRUE(form->hideTextLabel->isVisible());
    EXPECT_TRUE(form->textField->isVisible());
}

} // namespace
