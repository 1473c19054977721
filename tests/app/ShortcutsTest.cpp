// The window's keyboard shortcuts as a user presses them with the focus in a
// field, the menus' check marks, and the labels' names for screen readers.
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QTest>

namespace {

using velmora::core::Command;

class ShortcutsTest : public WindowFixture {
  protected:
    // Pressed where the focus is, as the keyboard gives it.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
};

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::function<bool(TForm1&)> happened;
};

class ShortcutKeyTest : public ShortcutsTest, public ::testing::WithParamInterface<KeyCase> {};

// Some of these keys move or delete in a text editor's own bindings; in the
// window they are the commands'.
TEST_P(ShortcutKeyTest, RunsItsCommandFromEitherField) {
    for (velmora::platform::MemoField* focused : {form->Memo1, form->memo2}) {
        form->Memo1->SetText(u"the text");
        form->memo2->SetText(u"the code");
        form->Label9->isVisible() ? Click(form->Label9) : void();
        form->Label15->isVisible() ? Click(form->Label15) : void();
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
                [](TForm1& f) { return f.Memo1->Text().empty() && !f.memo2->Text().empty(); }},
        KeyCase{"ClearCode", Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier,
                [](TForm1& f) { return f.memo2->Text().empty() && !f.Memo1->Text().empty(); }},
        KeyCase{"HideText", Qt::Key_H, Qt::ControlModifier,
                [](TForm1& f) { return !f.Memo1->isVisible() && f.Label9->isVisible(); }},
        KeyCase{"HideCode", Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier,
                [](TForm1& f) { return !f.memo2->isVisible() && f.Label15->isVisible(); }},
        KeyCase{"AllocateText", Qt::Key_L, Qt::ControlModifier,
                [](TForm1& f) { return f.Memo1->SelectedText() == u"the text"; }},
        KeyCase{"AllocateCode", Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier,
                [](TForm1& f) { return f.memo2->SelectedText() == u"the code"; }},
        KeyCase{"Cipher", Qt::Key_E, Qt::ControlModifier,
                [](TForm1& f) {
                    return f.Memo1->Text() ==
                           velmora::test::Ciphered(u"the code", u"the text", false);
                }}),
    [](const ::testing::TestParamInfo<KeyCase>& c) { return std::string(c.param.name); });

TEST_F(ShortcutsTest, CtrlQClosesTheWindow) {
    form->memo2->TakeFocus();
    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ShortcutsTest, OneKeyHidesAndShowsAgain) {
    form->Memo1->TakeFocus();
    Press(Qt::Key_H, Qt::ControlModifier);
    EXPECT_FALSE(form->Memo1->isVisible());
    // The field is hidden and has lost the focus; the key still reaches the
    // window.
    Press(Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(form->Memo1->isVisible());
    EXPECT_TRUE(form->Label10->isVisible());
}

TEST_F(ShortcutsTest, DecodeAndTheFileKeysRunTheirCommands) {
    form->Memo1->SetText(velmora::test::Ciphered(u"k", u"words", true));
    SetCode(u"k");
    form->Memo1->TakeFocus();
    Press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Show(form->Memo1->Text()), "words");

    dialogs.fileAnswers = {std::nullopt, std::nullopt};
    Press(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.filesAsked.size(), 2u);
    EXPECT_FALSE(dialogs.filesAsked[0].save);
    EXPECT_EQ(dialogs.filesAsked[0].role, velmora::core::FileRole::Code);
    EXPECT_TRUE(dialogs.filesAsked[1].save);
    EXPECT_EQ(dialogs.filesAsked[1].role, velmora::core::FileRole::Text);
}

// While "Cipher" lets events run, a key is neither a command nor typing.
TEST_F(ShortcutsTest, NoShortcutRunsWhileCipherWorks) {
    const std::u16string text(3 * 6144, u'a');
    form->Memo1->SetText(text);
    SetCode(u"code");
    int pauses = 0;
    form->SetBetweenBlocksHook([&] {
        if (++pauses != 1)
            return;
        form->Memo1->TakeFocus();
        Press(Qt::Key_K, Qt::ControlModifier);
        Press(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        Press(Qt::Key_E, Qt::ControlModifier);
        Press(Qt::Key_Q, Qt::ControlModifier);
    });
    Click(form->Label7);
    form->SetBetweenBlocksHook({});
    EXPECT_GE(pauses, 1);
    EXPECT_EQ(Show(form->Memo1->Text()), Show(Ciphered(u"code", text, false)));
    EXPECT_TRUE(form->memo2->isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ShortcutsTest, CarryShowsItsCheckMarkWhileLinesWrapAndOverARestart) {
    EXPECT_FALSE(form->met5->isChecked());
    EXPECT_TRUE(form->met10->isChecked());
    form->met5->trigger();
    form->met10->trigger();
    EXPECT_TRUE(form->met5->isChecked());
    EXPECT_FALSE(form->met10->isChecked());
    Restart();
    EXPECT_TRUE(form->met5->isChecked());
    EXPECT_FALSE(form->met10->isChecked());
}

TEST_F(ShortcutsTest, LabelsAreNamedForTheirField) {
    const std::pair<velmora::platform::CommandLabel*, const char*> names[] = {
        {form->Label5, "Open text"},      {form->Label13, "Open code"},
        {form->Label10, "Hide text"},     {form->Label15, "Show code"},
        {form->Label25, "Allocate code"}, {form->Label18, "Close"},
    };
    for (const auto& [label, name] : names)
        EXPECT_EQ(label->accessibleName(), QString::fromUtf8(name));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("Open"));
}

} // namespace
