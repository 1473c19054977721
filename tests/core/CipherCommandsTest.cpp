// "Cipher" and "Decode": the table rule, the messages, exact round trips,
// and what the window allows while they run.
#include "CoreTestSupport.h"

#include "RoundTripCases.h"
#include "core/Messages.h"

#include <new>
#include <optional>

namespace velmora::test {
namespace {

using core::FieldId;

// Each case is one text with the state of the lines box.
class RoundTripTest : public CoreWindowTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(RoundTripTest, CipherGivesTheEnginesFiguresAndDecodeGivesTheTextBack) {
    // The code spans two lines, so its CR LF has to count as part of the code on both ways.
    const std::u16string key = u"grey heron\r\nover still water";
    const std::u16string& original = GetParam().text;
    SetCode(key);
    text().SetText(original);
    screen.lines.checked = GetParam().lines;

    window().Cipher();
    const std::u16string ciphered = text().text;
    EXPECT_EQ(Show(ciphered), Show(Ciphered(key, original, GetParam().lines)));
    // For example, "a\r\nb" is four units and gives 32 figures; the line breaks the lines box adds
    // are left out of the count.
    EXPECT_EQ(GatherFigures(ciphered).size(), 8 * original.size())
        << "eight figures per code unit, a CR LF counting as two";
    EXPECT_EQ(Show(code().text), Show(key));
    EXPECT_FALSE(code().modified);
    EXPECT_FALSE(text().modified) << "the result replaces the whole text";

    // The code is unmodified now, so this decodes with the table that Cipher built. The breaks
    // among the figures must not show in the result.
    window().Decode();
    EXPECT_EQ(Show(text().text), Show(original));
    EXPECT_TRUE(platform().messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, RoundTripTest, ::testing::ValuesIn(RoundTripCases()), CaseName());

// Each message, and the fields after it.
struct MessageCase {
    const char* name;
    std::u16string text;
    std::optional<std::u16string> code; // none: the code field as at start
    // Which command runs: Decode when true, Cipher when false.
    bool decode;
    const char* message; // "" for none
};

class MessageTest : public CoreWindowTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(MessageTest, ShowsTheMessageAndKeepsTheFields) {
    const MessageCase& c = GetParam();
    text().SetText(c.text);
    // Without a code the field is left untouched, which is not the same as setting an empty one.
    if (c.code) {
        SetCode(*c.code);
    }
    const std::u16string codeBefore = code().text;
    const bool modifiedBefore = code().modified;

    c.decode ? window().Decode() : window().Cipher();

    if (*c.message == '\0') {
        EXPECT_TRUE(platform().messages.empty());
    } else {
        // The whole list is compared, so a second message would fail too. ASSERT, because the next
        // check reads the first entry.
        ASSERT_EQ(platform().messages, std::vector<std::string>{c.message});
        // Only a failed decoding shows its message under the hourglass.
        EXPECT_EQ(platform().messageUnderWait[0], c.message == core::kNotDecoded);
    }
    EXPECT_EQ(Show(text().text), Show(c.text));
    EXPECT_EQ(Show(code().text), Show(codeBefore));
    // A usable code is taken, and its flag cleared, before a decoding can fail. The flag has to
    // keep its value only where no code could be taken.
    if (c.message == core::kNoCode || !c.code) {
        EXPECT_EQ(code().modified, modifiedBefore);
    }
    // Every way out, refusals included, must unlock the fields.
    EXPECT_FALSE(text().readOnly);
    EXPECT_FALSE(code().readOnly);
}

// The cases follow the order of the checks. An empty text ends Cipher before the code matters.
// Decode counts figures first: "abc 0 zero" has none, as 0 is not a figure, and "1234 567" has
// seven once the space is skipped, one short of a unit. Eight pass, so only then is a missing code
// reported. Nine, ten, eleven and thirteen are no multiple of eight, and fail in the decoding
// itself with the wrong-code message.
INSTANTIATE_TEST_SUITE_P(
    Messages, MessageTest,
    ::testing::Values(
        MessageCase{"CipherEmptyText", u"", std::nullopt, false, ""},
        MessageCase{"CipherEmptyTextEvenWithCode", u"", u"code", false, ""},
        MessageCase{"CipherNoCodeAtStart", u"text", std::nullopt, false, "There is no code"},
        MessageCase{"CipherBlankCode", u"text", u"  \r\n \r\n", false, "There is no code"},
        MessageCase{"CipherNulCode", u"text", std::u16string(3, u'\0'), false, "There is no code"},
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

// The lower limit from its passing side: seven figures are refused, eight are not. Whether these
// eight decode with this code is left open, so only the two messages of the checks are ruled out.
TEST_F(CoreWindowTest, EightFiguresPassBothChecks) {
    text().SetText(u"12345678");
    SetCode(u"code");
    window().Decode();
    for (const std::string& message : platform().messages) {
        EXPECT_NE(message, core::kNoCipheredText);
        EXPECT_NE(message, core::kNotEnoughCipheredText);
    }
}

TEST_F(CoreWindowTest, AnUnchangedCodeIsBuiltOnceAndAnEditRebuildsIt) {
    SetCode(u"first code");
    text().SetText(u"same text");
    window().Cipher();
    const std::u16string withFirst = text().text;
    ASSERT_EQ(Show(withFirst), Show(Ciphered(u"first code", u"same text", false)));
    // The clear flag is what the next step relies on: with it set, the second code would be built.
    EXPECT_FALSE(code().modified);

    // Replacing the whole text is no user edit: the flag stays clear, so the
    // table of the first code must still be the one in use.
    code().SetText(u"second code");
    // Cipher left figures in the field, so the same plain text has to be put back before each run.
    text().SetText(u"same text");
    window().Cipher();
    EXPECT_EQ(Show(text().text), Show(withFirst));

    // Typing adds to the end and sets the flag, so the code built is the whole "second code!", not
    // just the new character.
    code().Type(u"!");
    text().SetText(u"same text");
    window().Cipher();
    EXPECT_EQ(Show(text().text), Show(Ciphered(u"second code!", u"same text", false)));
    EXPECT_FALSE(code().modified);
    EXPECT_TRUE(platform().messages.empty());
}

// A refused code must keep its flag. If it were cleared, the next command would take the code for
// one already built.
TEST_F(CoreWindowTest, NoCodeLeavesTheCodeMarkedChangedUntilAUsableOne) {
    text().SetText(u"text");
    code().Type(u"   ");
    window().Cipher();
    EXPECT_EQ(platform().messages, std::vector<std::string>{"There is no code"});
    EXPECT_FALSE(platform().messageUnderWait[0]);
    EXPECT_TRUE(code().modified);
    EXPECT_EQ(Show(text().text), "text");

    // The spaces typed before stay part of the code: it is "   k", not "k".
    code().Type(u"k");
    window().Cipher();
    // Still the one message from before, so this run was not refused.
    EXPECT_EQ(platform().messages.size(), 1u);
    EXPECT_EQ(Show(text().text), Show(Ciphered(u"   k", u"text", false)));
}

TEST_F(CoreWindowTest, ClearingTheCodeMakesTheNextCommandReportNoCode) {
    SetCode(u"a code");
    text().SetText(u"text");
    window().Cipher();
    const std::u16string ciphered = text().text;

    // Clearing has to count as a change of the code; otherwise the table of "a code" would still
    // stand and decode the text.
    window().Clear(FieldId::Code);
    window().Decode();
    EXPECT_EQ(platform().messages, std::vector<std::string>{"There is no code"});
    EXPECT_EQ(Show(text().text), Show(ciphered)) << "not decoded with a code no longer shown";
}

TEST_F(CoreWindowTest, AWrongCodeFailsUntilTheRightOneIsTyped) {
    SetCode(u"right");
    text().SetText(u"the message");
    window().Cipher();
    const std::u16string ciphered = text().text;

    // SetCode marks the code as changed, unlike a plain SetText on the field, so this one is
    // built.
    SetCode(u"wrong");
    window().Decode();
    window().Decode(); // the same table, the same failure
    EXPECT_EQ(platform().messages, std::vector<std::string>(2, std::string(core::kNotDecoded)));
    EXPECT_EQ(platform().messageUnderWait, std::vector<bool>(2, true))
        << "the hourglass stays while the box is open";
    EXPECT_EQ(Show(text().text), Show(ciphered));

    // Emptying the string directly leaves the flag alone; it is the typing that marks the code as
    // changed.
    code().text.clear();
    code().Type(u"right");
    window().Decode();
    // The count stays at the two failures, so the right code decoded without a word.
    EXPECT_EQ(platform().messages.size(), 2u);
    EXPECT_EQ(Show(text().text), "the message");
}

// Hiding concerns only the display: both commands must read and write the field's text all the
// same, and must not bring the field back.
TEST_F(CoreWindowTest, AHiddenTextFieldIsCipheredAndDecodedAndStaysHidden) {
    SetCode(u"code");
    text().SetText(u"hidden\r\ntext");
    window().Hide(FieldId::Text);
    window().Cipher();
    EXPECT_EQ(Show(text().text), Show(Ciphered(u"code", u"hidden\r\ntext", false)));
    window().Decode();
    // Show writes control characters as escapes, so the CR LF is seen to come back exactly.
    EXPECT_EQ(Show(text().text), "hidden\\u000D\\u000Atext");
    EXPECT_FALSE(text().visible);
    EXPECT_TRUE(screen.text.latentCaption.visible);
    EXPECT_TRUE(platform().messages.empty());
}

// Forty units give 320 figures, enough for the box to make a difference.
TEST_F(CoreWindowTest, TheLinesBoxChangesOnlyTheLineBreaks) {
    SetCode(u"code");
    const std::u16string original(40, u'w');
    text().SetText(original);
    window().Cipher();
    const std::u16string oneLine = text().text;

    text().SetText(original);
    screen.lines.checked = true;
    window().Cipher();
    // Gathering drops the breaks, so what is left must be the same figures in the same order.
    EXPECT_EQ(GatherFigures(text().text), GatherFigures(oneLine));
    EXPECT_EQ(Show(text().text), Show(Ciphered(u"code", original, true)));
    EXPECT_NE(text().text, oneLine);
}

// A text of several blocks, so that "Cipher" lets events run in between.
class CipherRunningTest : public CoreWindowTest {
  protected:
    void SetUp() override {
        CoreWindowTest::SetUp();
        SetCode(kCode);
        text().SetText(kText);
        // The tests then start with a table that stands, and their own run only ciphers. The text
        // is set again below because this run replaced it with figures, and the log is emptied of
        // its entries.
        window().Cipher(); // builds the table; the flag is clear now
        ASSERT_FALSE(code().modified);
        text().SetText(kText);
        platform().log.clear();
    }

    const std::u16string kCode = u"code";
    // Three blocks of 6144 units, 18432 in all; a text of one block gives no pause to test in.
    const std::u16string kText = std::u16string(3 * 6144, u'a');
};

TEST_F(CipherRunningTest, ProcessesEventsBetweenBlocksWithBothFieldsReadOnly) {
    int pauses = 0;
    // Called whenever the command lets events run, so the checks inside see the window in the
    // middle of the work.
    platform().onEvents = [&] {
        ++pauses;
        ExpectWindowHeldByTheCommand();
        EXPECT_EQ(platform().waiting, 1);
    };
    window().Cipher();
    EXPECT_GE(pauses, 3) << "one pause per block at least";
    EXPECT_FALSE(window().CipherRunning());
    EXPECT_TRUE(window().MayClose());
    EXPECT_FALSE(text().readOnly);
    EXPECT_FALSE(code().readOnly);
    // The end of the wait comes last: no events are processed after it.
    EXPECT_EQ(platform().log.back(), "done waiting");
}

TEST_F(CipherRunningTest, NoOtherCommandStartsWhileItRuns) {
    int pauses = 0;
    // An answer lies ready, so that an Open or Save that slipped through would go on and leave its
    // trace.
    platform().fileAnswers = {folder / "never.txt"};
    window().SetBetweenBlocksHook([&] {
        // The calls are made at the first pause only. The count also stops a nested Cipher, should
        // one start, from coming back here without end.
        if (++pauses != 1) {
            return;
        }
        for (const FieldId id : {FieldId::Text, FieldId::Code}) {
            window().Open(id);
            window().Save(id);
            window().Hide(id);
            window().Allocate(id);
            window().Clear(id);
            window().ChooseFont(id);
            window().ChooseColor(id);
            window().SwitchCarry(id);
        }
        window().Cipher();
        window().Decode();
        window().Close();
        window().Help();
        window().ProgramSite();
        window().DropFiles({folder / "dropped.txt"});
        // Every command as the menus, labels and shortcuts send it.
        for (const core::CommandRow& row : core::CommandTable()) {
            window().Run(row.command);
        }
    });
    window().Cipher();
    // The hook holds a reference to `pauses` and must not run in later commands.
    window().SetBetweenBlocksHook({});

    EXPECT_GE(pauses, 1);
    EXPECT_TRUE(platform().messages.empty());
    EXPECT_TRUE(platform().filesAsked.empty());
    EXPECT_TRUE(platform().fontsAsked.empty());
    EXPECT_TRUE(platform().colorsAsked.empty());
    EXPECT_TRUE(platform().opened.empty());
    // The running command leaves just these three entries; any other comes from a command that
    // should not have started.
    for (const std::string& entry : platform().log) {
        EXPECT_TRUE(entry == "events" || entry == "wait" || entry == "done waiting") << entry;
    }
    EXPECT_TRUE(text().visible);
    EXPECT_TRUE(code().visible);
    EXPECT_FALSE(text().allSelected);
    // The result is that of an undisturbed run, so none of the calls changed the text or the code
    // on the way.
    EXPECT_EQ(Show(text().text), Show(Ciphered(kCode, kText, false)));
    EXPECT_EQ(Show(code().text), Show(kCode));
    EXPECT_TRUE(folder.Entries().empty()) << "no settings written";
    platform().fileAnswers.clear();

    // Afterwards everything answers again.
    window().Hide(FieldId::Text);
    EXPECT_FALSE(text().visible);
}

TEST_F(CipherRunningTest, AnErrorInTheMiddleIsShownAndTheWindowGoesOn) {
    // Thrown at the first pause, with part of the text already ciphered. Cipher has to catch it
    // itself, as nothing here would.
    window().SetBetweenBlocksHook([] { throw std::bad_alloc(); });
    window().Cipher();
    window().SetBetweenBlocksHook({});

    ASSERT_EQ(platform().messages, std::vector<std::string>{"Out of memory"});
    // The hourglass is gone before the box opens, unlike after a failed decoding.
    EXPECT_FALSE(platform().messageUnderWait[0]);
    EXPECT_FALSE(window().CipherRunning());
    EXPECT_EQ(text().text, kText) << "the text field is written only on success";
    EXPECT_FALSE(text().readOnly);
    EXPECT_FALSE(code().readOnly);

    // The failed run must not have harmed the table: the code is unmodified, so this run uses the
    // one from SetUp.
    text().Type(u"b");
    window().Cipher();
    EXPECT_EQ(Show(text().text), Show(Ciphered(kCode, kText + u"b", false)));
}

TEST_F(CoreWindowTest, ASingleBlockAndDecodeProcessNoEvents) {
    SetCode(u"code");
    // Exactly one full block, the longest text with no gap between blocks.
    text().SetText(std::u16string(6144, u'z'));
    window().Cipher();
    // Decoding takes three blocks' worth of figures, a length at which Cipher would pause, and
    // still lets no events in. The code is unchanged, so the table from above serves.
    text().SetText(Ciphered(u"code", std::u16string(3 * 6144, u'z'), true));
    window().Decode();
    EXPECT_EQ(text().text, std::u16string(3 * 6144, u'z'));
    for (const std::string& entry : platform().log) {
        EXPECT_NE(entry, "events");
    }
}

} // namespace
} // namespace velmora::test
