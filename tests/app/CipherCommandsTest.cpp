// "Cipher" and "Decode" driven through the real window: the table rule, the
// messages, exact round trips, and what the window allows while they run.
#include "CipherSteps.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTimer>

#include <new>
#include <optional>

namespace {

class CipherCommandsTest : public WindowFixture {
  protected:
    std::u16string TextField() const { return form->Memo1->Text(); }
};

struct RoundTrip {
    const char* name;
    std::u16string text;
    bool lines;
};

void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.name;
}

class RoundTripTest : public WindowFixture, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(RoundTripTest, CipherGivesTheEnginesFiguresAndDecodeGivesTheTextBack) {
    const std::u16string code = u"grey heron\r\nover still water";
    const std::u16string& text = GetParam().text;
    SetCode(code);
    form->Memo1->SetText(text);
    form->CheckBox1->setChecked(GetParam().lines);

    Click(form->Label7);
    const std::u16string ciphered = form->Memo1->Text();
    EXPECT_EQ(Show(ciphered), Show(Ciphered(code, text, GetParam().lines)));
    EXPECT_EQ(velmora::GatherFigures(ciphered).size(), 8 * text.size())
        << "eight figures per code unit, a CR LF counting as two";
    EXPECT_EQ(Show(form->memo2->Text()), Show(code));
    EXPECT_FALSE(form->memo2->Modified());

    Click(form->Label8);
    EXPECT_EQ(Show(form->Memo1->Text()), Show(text));
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RoundTripTest,
    ::testing::Values(RoundTrip{"OneCharacter", u"x", false},
                      RoundTrip{"CrLfLines", u"first\r\nsecond\r\n\r\nfourth\r\n", false},
                      RoundTrip{"CrLfLinesOf70", u"first\r\nsecond\r\n\r\nfourth\r\n", true},
                      RoundTrip{"SurrogatePairs", u"\U0001F600 \U00010348\r\n\U0001F9ED!", true},
                      RoundTrip{"OnlyALineBreak", u"\r\n", false},
                      RoundTrip{"OnlySpaces", u"   ", false},
                      RoundTrip{"NoBreakSpaceAndLineSeparator", u"a\u00A0b\u2028c", false},
                      RoundTrip{"ThreeBlocks", std::u16string(3 * 6144 + 5, u'q'), true}),
    CaseName());

// Each message, and the fields after it.
struct MessageCase {
    const char* name;
    std::u16string text;
    std::optional<std::u16string> code; // none: the code field as at start
    bool decode;
    const char* message; // "" for none
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

class MessageTest : public WindowFixture, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(MessageTest, ShowsTheMessageAndKeepsTheFields) {
    const MessageCase& c = GetParam();
    form->Memo1->SetText(c.text);
    if (c.code)
        SetCode(*c.code);
    const std::u16string codeBefore = form->memo2->Text();
    const bool modifiedBefore = form->memo2->Modified();

    Click(c.decode ? form->Label8 : form->Label7);

    if (*c.message == '\0') {
        EXPECT_TRUE(messages.empty());
    } else {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text.toStdString(), c.message);
        // Only a failed decoding shows its message under the hourglass.
        EXPECT_EQ(messages[0].waitCursor,
                  std::string(c.message) == "With this code the text will not be decoded");
    }
    EXPECT_EQ(Show(form->Memo1->Text()), Show(c.text));
    EXPECT_EQ(Show(form->memo2->Text()), Show(codeBefore));
    if (std::string(c.message) == "There is no code" || !c.code) {
        EXPECT_EQ(form->memo2->Modified(), modifiedBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MessageTest,
    ::testing::Values(
        MessageCase{"CipherEmptyText", u"", std::nullopt, false, ""},
        MessageCase{"CipherEmptyTextEvenWithCode", u"", u"code", false, ""},
        MessageCase{"CipherNoCodeAtStart", u"text", std::nullopt, false, "There is no code"},
        MessageCase{"CipherBlankCode", u"text", u"  \r\n \r\n", false, "There is no code"},
        MessageCase{"DecodeEmptyText", u"", std::nullopt, true, "There is no ciphered text"},
        MessageCase{"DecodeNoFigures", u"abc 0 zero\r\n", u"code", true,
                    "There is no ciphered text"},
        MessageCase{"DecodeSevenFigures", u"\r\n1234 567", u"code", true,
                    "Not enough the ciphered text."},
        MessageCase{"DecodeEightFiguresNoCode", u"12345678", std::nullopt, true,
                    "There is no code"},
        MessageCase{"DecodeNineFigures", u"123456789", u"code", true,
                    "With this code the text will not be decoded"},
        MessageCase{"DecodeTenFigures", u"1234567891", u"code", true,
                    "With this code the text will not be decoded"},
        MessageCase{"DecodeElevenFigures", u"12345678912", u"code", true,
                    "With this code the text will not be decoded"},
        MessageCase{"DecodeThirteenFigures", u"1234567891234", u"code", true,
                    "With this code the text will not be decoded"}),
    CaseName());

TEST_F(CipherCommandsTest, EightFiguresPassBothChecks) {
    form->Memo1->SetText(u"12345678");
    SetCode(u"code");
    Click(form->Label8);
    for (const QString& text : MessageTexts()) {
        EXPECT_NE(text, QStringLiteral("There is no ciphered text"));
        EXPECT_NE(text, QStringLiteral("Not enough the ciphered text."));
    }
}

TEST_F(CipherCommandsTest, AnUnchangedCodeIsBuiltOnceAndAnEditRebuildsIt) {
    SetCode(u"first code");
    form->Memo1->SetText(u"same text");
    Click(form->Label7);
    const std::u16string withFirst = TextField();
    ASSERT_EQ(Show(withFirst), Show(Ciphered(u"first code", u"same text", false)));
    EXPECT_FALSE(form->memo2->Modified());

    // Replacing the whole text is no user edit: the flag stays clear, so the
    // table of the first code must still be the one in use.
    form->memo2->SetText(u"second code");
    form->Memo1->SetText(u"same text");
    Click(form->Label7);
    EXPECT_EQ(Show(TextField()), Show(withFirst));

    Type(form->memo2, QStringLiteral("!"));
    EXPECT_TRUE(form->memo2->Modified());
    form->Memo1->SetText(u"same text");
    Click(form->Label7);
    EXPECT_EQ(Show(TextField()), Show(Ciphered(u"second code!", u"same text", false)));
    EXPECT_FALSE(form->memo2->Modified());
    EXPECT_TRUE(messages.empty());
}

TEST_F(CipherCommandsTest, NoCodeLeavesTheCodeMarkedChangedUntilAUsableOne) {
    form->Memo1->SetText(u"text");
    Type(form->memo2, QStringLiteral("   "));
    Click(form->Label7);
    EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("There is no code")});
    EXPECT_FALSE(messages[0].waitCursor);
    EXPECT_TRUE(form->memo2->Modified());
    EXPECT_EQ(Show(TextField()), "text");

    Type(form->memo2, QStringLiteral("k"));
    Click(form->Label7);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(Show(TextField()), Show(Ciphered(u"   k", u"text", false)));
}

TEST_F(CipherCommandsTest, ClearingTheCodeMakesTheNextCommandReportNoCode) {
    SetCode(u"a code");
    form->Memo1->SetText(u"text");
    Click(form->Label7);
    const std::u16string ciphered = TextField();

    Click(form->Label17);
    Click(form->Label8);
    EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("There is no code")});
    EXPECT_EQ(Show(TextField()), Show(ciphered)) << "not decoded with a code no longer shown";
}

TEST_F(CipherCommandsTest, AWrongCodeFailsUntilTheRightOneIsTyped) {
    SetCode(u"right");
    form->Memo1->SetText(u"the message");
    Click(form->Label7);
    const std::u16string ciphered = TextField();

    SetCode(u"wrong");
    Click(form->Label8);
    Click(form->Label8); // the same table, the same failure
    ASSERT_EQ(messages.size(), 2u);
    for (const CapturedMessage& m : messages) {
        EXPECT_EQ(m.text, QStringLiteral("With this code the text will not be decoded"));
        EXPECT_TRUE(m.waitCursor) << "the hourglass stays while the box is open";
    }
    EXPECT_EQ(Show(TextField()), Show(ciphered));
    EXPECT_EQ(Show(form->memo2->Text()), "wrong");

    form->memo2->TakeFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("right"));
    Click(form->Label8);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(Show(TextField()), "the message");
}

TEST_F(CipherCommandsTest, AHiddenTextFieldIsCipheredAndDecodedAndStaysHidden) {
    SetCode(u"code");
    form->Memo1->SetText(u"hidden\r\ntext");
    Click(form->Label10);
    Click(form->Label7);
    EXPECT_EQ(Show(TextField()), Show(Ciphered(u"code", u"hidden\r\ntext", false)));
    Click(form->Label8);
    EXPECT_EQ(Show(TextField()), "hidden\\u000D\\u000Atext");
    EXPECT_FALSE(form->Memo1->isVisible());
    EXPECT_TRUE(form->Label4->isVisible());
    EXPECT_TRUE(messages.empty());
}

TEST_F(CipherCommandsTest, TheLinesBoxChangesOnlyTheLineBreaks) {
    SetCode(u"code");
    const std::u16string text(40, u'w');
    form->Memo1->SetText(text);
    Click(form->Label7);
    const std::u16string oneLine = TextField();

    form->Memo1->SetText(text);
    form->CheckBox1->setChecked(true);
    Click(form->Label7);
    const std::u16string lines = TextField();

    EXPECT_EQ(velmora::GatherFigures(lines), velmora::GatherFigures(oneLine));
    EXPECT_EQ(Show(lines), Show(Ciphered(u"code", text, true)));
    EXPECT_NE(lines, oneLine);
}

// A text of several blocks, so that "Cipher" lets events run in between.
class CipherRunningTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        SetCode(kCode);
        form->Memo1->SetText(kText);
        Click(form->Label7); // builds the table; the flag is clear now
        ASSERT_FALSE(form->memo2->Modified());
        form->Memo1->SetText(kText);
    }

    const std::u16string kCode = u"code";
    const std::u16string kText = std::u16string(3 * 6144, u'a');
};

TEST_F(CipherRunningTest, LetsPendingEventsRunBetweenBlocks) {
    bool queuedRan = false;
    QMetaObject::invokeMethod(
        qApp, [&] { queuedRan = true; }, Qt::QueuedConnection);
    std::vector<bool> seen;
    form->SetBetweenBlocksHook([&] { seen.push_back(queuedRan); });
    Click(form->Label7);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.front()) << "the event posted before the command ran in its first pause";
}

TEST_F(CipherRunningTest, NoOtherCommandStartsAndNeitherFieldChangesWhileItRuns) {
    int pauses = 0;
    bool helpShown = false;
    form->SetBetweenBlocksHook([&] {
        if (++pauses != 1)
            return;
        EXPECT_TRUE(form->CipherRunning());
        EXPECT_TRUE(WaitCursorShown());
        QTimer::singleShot(0, [&] {
            if (Form2->isVisible()) {
                helpShown = true;
                Form2->reject();
            }
        });
        for (auto* label : {form->Label7, form->Label8, form->Label23, form->Label10, form->Label11,
                            form->Label16, form->Label25, form->Label17, form->Label18})
            Click(label);
        for (QAction* item :
             {form->met1, form->met2, form->met3, form->met5, form->met6, form->met10, form->men4})
            item->trigger();
        form->close();
        Type(form->memo2, QStringLiteral("edit"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        Type(form->Memo1, QStringLiteral("edit"));
        QCoreApplication::processEvents();

        EXPECT_TRUE(messages.empty());
        EXPECT_FALSE(helpShown);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->Memo1->isVisible());
        EXPECT_TRUE(form->memo2->isVisible());
        EXPECT_TRUE(form->Memo1->SelectedText().empty());
        EXPECT_EQ(form->Memo1->Text(), kText);
        EXPECT_EQ(Show(form->memo2->Text()), Show(kCode));
        EXPECT_FALSE(form->memo2->Modified());
    });
    Click(form->Label7);
    form->SetBetweenBlocksHook({});

    EXPECT_GE(pauses, 1);
    EXPECT_FALSE(form->CipherRunning());
    EXPECT_EQ(Show(form->Memo1->Text()), Show(Ciphered(kCode, kText, false)));
    EXPECT_TRUE(messages.empty());

    // Afterwards everything answers again.
    Type(form->memo2, QStringLiteral("!"));
    EXPECT_TRUE(form->memo2->Modified());
    Click(form->Label10);
    EXPECT_FALSE(form->Memo1->isVisible());
}

TEST_F(CipherRunningTest, AnErrorInTheMiddleIsShownAndTheWindowGoesOn) {
    form->SetBetweenBlocksHook([] { throw std::bad_alloc(); });
    Click(form->Label7);
    form->SetBetweenBlocksHook({});

    ASSERT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("Out of memory")});
    EXPECT_FALSE(messages[0].waitCursor);
    EXPECT_FALSE(WaitCursorShown());
    EXPECT_FALSE(form->CipherRunning());
    EXPECT_EQ(form->Memo1->Text(), kText) << "the text field is written only on success";
    EXPECT_EQ(Show(form->memo2->Text()), Show(kCode));

    Type(form->Memo1, QStringLiteral("b"));
    EXPECT_EQ(form->Memo1->Text(), kText + u"b") << "the field takes edits again";
    Click(form->Label7);
    EXPECT_EQ(Show(form->Memo1->Text()), Show(Ciphered(kCode, kText + u"b", false)));
}

TEST_F(CipherCommandsTest, DecodeLetsNoEventRunUntilItEnds) {
    SetCode(u"code");
    const std::u16string text(3 * 6144, u'z');
    form->Memo1->SetText(Ciphered(u"code", text, true));
    bool queuedRan = false;
    QMetaObject::invokeMethod(
        qApp, [&] { queuedRan = true; }, Qt::QueuedConnection);

    form->Label8Click();
    EXPECT_FALSE(queuedRan);
    EXPECT_EQ(form->Memo1->Text(), text);
    QCoreApplication::processEvents();
    EXPECT_TRUE(queuedRan);
}

} // namespace
