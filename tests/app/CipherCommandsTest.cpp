// "Cipher" and "Decode" driven through the real window: exact round trips
// through the editor, and what the window's events may do while they run.
// The commands' own rules (the table rule, the messages) are tested in the
// core's tests.
#include "CipherSteps.h"
#include "RoundTripCases.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTimer>

#include <new>
#include <optional>

namespace {

using velmora::test::RoundTrip;
using velmora::test::RoundTripCases;

// Clicks the two labels, then compares the text field with figures that Ciphered works out from
// the same code and text. The round-trip suite covers many texts with "Lines" on or off. The
// running tests hook into the pauses of one long Cipher command: their hook runs inside the click,
// on top of the unfinished command, and there watches the queue, tries every other way in, or
// throws. The last test calls Decode directly and shows that a queued event waits for its end.
class CipherCommandsTest : public WindowFixture {
  protected:
    std::u16string TextField() const { return form->textField->Text(); }
};

class RoundTripTest : public WindowFixture, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(RoundTripTest, CipherGivesTheEnginesFiguresAndDecodeGivesTheTextBack) {
    const std::u16string code = u"grey heron\r\nover still water";
    const std::u16string& text = GetParam().text;
    SetCode(code);
    form->textField->SetText(text);
    form->linesBox->setChecked(GetParam().lines);

    Click(form->cipherLabel);
    const std::u16string ciphered = form->textField->Text();
    EXPECT_EQ(Show(ciphered), Show(Ciphered(code, text, GetParam().lines)));
    // A text of three units such as "a", CR, LF must give 24 figures, whether or not "Lines"
    // breaks them up.
    EXPECT_EQ(velmora::GatherFigures(ciphered).size(), 8 * text.size())
        << "eight figures per code unit, a CR LF counting as two";
    EXPECT_EQ(Show(form->codeField->Text()), Show(code));
    // Cipher has built its table from this code, so the field counts as unmodified though its text
    // is untouched.
    EXPECT_FALSE(form->codeField->Modified());

    // Decode works on what Cipher left in the text field, so the clicks must stay in this order.
    Click(form->decodeLabel);
    EXPECT_EQ(Show(form->textField->Text()), Show(text));
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, RoundTripTest, ::testing::ValuesIn(RoundTripCases()), CaseName());

// A text of several blocks, so that "Cipher" lets events run in between.
class CipherRunningTest : public WindowFixture {
  protected:
    // The first Cipher replaces the text with figures, so kText is set again afterwards. Each test
    // then starts with a built table and a clear flag, and a flag found set later comes from the
    // test itself.
    void SetUp() override {
        WindowFixture::SetUp();
        SetCode(kCode);
        form->textField->SetText(kText);
        Click(form->cipherLabel); // builds the table; the flag is clear now
        ASSERT_FALSE(form->codeField->Modified());
        form->textField->SetText(kText);
    }

    const std::u16string kCode = u"code";
    // 18432 units, enough for at least one pause; the tests below fail or prove nothing if the
    // hook is never called.
    const std::u16string kText = std::u16string(3 * 6144, u'a');
};

TEST_F(CipherRunningTest, LetsPendingEventsRunBetweenBlocks) {
    bool queuedRan = false;
    // A queued call is only posted here; it runs when somebody processes the application's events.
    QMetaObject::invokeMethod(
        qApp, [&] { queuedRan = true; }, Qt::QueuedConnection);
    std::vector<bool> seen;
    form->SetBetweenBlocksHook([&] { seen.push_back(queuedRan); });
    Click(form->cipherLabel);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.front()) << "the event posted before the command ran in its first pause";
}

TEST_F(CipherRunningTest, NoOtherCommandStartsAndNeitherFieldChangesWhileItRuns) {
    int pauses = 0;
    bool helpShown = false;
    // Only the first pause makes the attempts; later ones are counted and return at once.
    form->SetBetweenBlocksHook([&] {
        if (++pauses != 1)
            return;
        EXPECT_TRUE(form->CipherRunning());
        EXPECT_TRUE(WaitCursorShown());
        // If the help item did open its modal window, trigger() would block. This timer would then
        // fire in the window's own event loop, note the fact and close it, so the test fails
        // instead of hanging.
        QTimer::singleShot(0, [&] {
            if (theHelpWindow->isVisible()) {
                helpShown = true;
                theHelpWindow->reject();
            }
        });
        // Cipher's own label is among them: the command must not start a second time inside
        // itself.
        for (auto* label : {form->cipherLabel, form->decodeLabel, form->allocateTextLabel,
                            form->hideTextLabel, form->clearTextLabel, form->hideCodeLabel,
                            form->allocateCodeLabel, form->clearCodeLabel, form->closeLabel})
            Click(label);
        for (QAction* item :
             {form->openTextItem, form->saveTextItem, form->textFontItem, form->textCarryItem,
              form->openCodeItem, form->codeCarryItem, form->helpItem})
            item->trigger();
        form->close();
        Type(form->codeField, QStringLiteral("edit"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        Type(form->textField, QStringLiteral("edit"));
        // Runs whatever the attempts left in the queue, the timer included, so that a delayed
        // effect shows in the checks below.
        QCoreApplication::processEvents();

        EXPECT_TRUE(messages.empty());
        EXPECT_FALSE(helpShown);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->textField->isVisible());
        EXPECT_TRUE(form->codeField->isVisible());
        EXPECT_TRUE(form->textField->SelectedText().empty());
        EXPECT_EQ(form->textField->Text(), kText);
        EXPECT_EQ(Show(form->codeField->Text()), Show(kCode));
        EXPECT_FALSE(form->codeField->Modified());
    });
    Click(form->cipherLabel);
    form->SetBetweenBlocksHook({});

    EXPECT_GE(pauses, 1);
    EXPECT_FALSE(form->CipherRunning());
    // The figures match the untouched text and code, so none of the attempts leaked into the
    // result.
    EXPECT_EQ(Show(form->textField->Text()), Show(Ciphered(kCode, kText, false)));
    EXPECT_TRUE(messages.empty());

    // Afterwards everything answers again.
    Type(form->codeField, QStringLiteral("!"));
    EXPECT_TRUE(form->codeField->Modified());
    Click(form->hideTextLabel);
    EXPECT_FALSE(form->textField->isVisible());
}

TEST_F(CipherRunningTest, AnErrorInTheMiddleIsShownAndTheWindowGoesOn) {
    form->SetBetweenBlocksHook([] { throw std::bad_alloc(); });
    Click(form->cipherLabel);
    // Without this the second Cipher below would throw again.
    form->SetBetweenBlocksHook({});

    ASSERT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("Out of memory")});
    // The wait cursor must be gone while the message is up, not just after it.
    EXPECT_FALSE(messages[0].waitCursor);
    EXPECT_FALSE(WaitCursorShown());
    EXPECT_FALSE(form->CipherRunning());
    EXPECT_EQ(form->textField->Text(), kText) << "the text field is written only on success";
    EXPECT_EQ(Show(form->codeField->Text()), Show(kCode));

    Type(form->textField, QStringLiteral("b"));
    EXPECT_EQ(form->textField->Text(), kText + u"b") << "the field takes edits again";
    Click(form->cipherLabel);
    EXPECT_EQ(Show(form->textField->Text()), Show(Ciphered(kCode, kText + u"b", false)));
}

TEST_F(CipherCommandsTest, DecodeLetsNoEventRunUntilItEnds) {
    SetCode(u"code");
    const std::u16string text(3 * 6144, u'z');
    form->textField->SetText(Ciphered(u"code", text, true));
    bool queuedRan = false;
    QMetaObject::invokeMethod(
        qApp, [&] { queuedRan = true; }, Qt::QueuedConnection);

    // Called directly and not through a click, so the posted call could only run early from inside
    // Decode.
    form->Decode();
    EXPECT_FALSE(queuedRan);
    EXPECT_EQ(form->textField->Text(), text);
    QCoreApplication::processEvents();
    EXPECT_TRUE(queuedRan);
}

} // namespace
