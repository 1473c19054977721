// "Strong" in the "Code" menu: its check mark, its key in the settings file,
// and "Cipher" and "Decode" with it on and off.
#include "CoreTestSupport.h"

#include "Strong.h"
#include "core/Messages.h"

#include <string>

namespace velmora::test {
namespace {

using core::Command;
using core::FieldId;
using namespace std::string_literals;

// Drives the window through its own commands and checks what lands in the text field, the settings
// file, the check mark and the list of messages. "Strong" begins off in each test, so a test that
// wants the strong form runs the command first, and a second run turns it off again. Messages pile
// up in the platform over a whole test, so an empty list at the end shows that no earlier step
// reported anything.
class StrongCommandTest : public CoreWindowTest {
  protected:
    std::filesystem::path Settings() const { return folder / "Velmora Font.ini"; }
    bool Checked() { return platform().checks.at(Command::Strong); }
};

TEST_F(StrongCommandTest, SwitchesItsCheckMarkAndWritesOnlyItsKey) {
    const std::string before = "; mine\r\n[fon1]\r\nab5=255\r\n\r\n[other]\r\nstrong=1\r\n";
    WriteBytes(Settings(), before);
    window().Start(folder.path());
    // The "strong=1" under [other] must not count: the key is read from [fon1] alone.
    EXPECT_FALSE(Checked()) << "a file without the key means classic";

    window().Run(Command::Strong);
    EXPECT_TRUE(Checked());
    // The new key goes in after the last entry of [fon1], before the blank line that parts it from
    // [other]. The comment, the blank line and the key of the same name under [other] stay as they
    // were.
    EXPECT_EQ(ReadBytes(Settings()),
              "; mine\r\n[fon1]\r\nab5=255\r\nstrong=1\r\n\r\n[other]\r\nstrong=1\r\n");
    window().Start(folder.path());
    EXPECT_TRUE(Checked()) << "remembered";

    window().Run(Command::Strong);
    EXPECT_FALSE(Checked());
    // Switching off rewrites the value in place as 0; the line is neither removed nor added a
    // second time.
    EXPECT_EQ(ReadBytes(Settings()),
              "; mine\r\n[fon1]\r\nab5=255\r\nstrong=0\r\n\r\n[other]\r\nstrong=1\r\n");
    window().Start(folder.path());
    EXPECT_FALSE(Checked());
    EXPECT_TRUE(platform().messages.empty());
}

TEST_F(StrongCommandTest, CipherMakesStrongFiguresThatDecodeTakesBack) {
    // A lone surrogate and a NUL are the hard cases for a text that must come back unchanged. The
    // s suffix keeps the length, as a plain literal would end at the NUL.
    const std::u16string original = u"Meet at noon\r\n\xd800 and NUL \0 too"s;
    window().Run(Command::Strong);
    SetCode(u"grey heron");
    text().SetText(original);
    screen.lines.checked = true;

    window().Cipher();
    const std::u16string ciphered = text().text;
    EXPECT_TRUE(IsStrongFigureCount(CountFigures(ciphered)));
    EXPECT_TRUE(code().modified) << "the table was not built: the next classic command builds it";

    window().Cipher();
    EXPECT_NE(text().text, ciphered) << "a fresh salt and nonce every time";

    // Decode takes the strong form whether "Strong" is on or not.
    window().Run(Command::Strong);
    // The second "Cipher" has replaced the field's text, so the first result is put back before
    // decoding.
    text().SetText(ciphered);
    window().Decode();
    EXPECT_EQ(Show(text().text), Show(original));
    EXPECT_TRUE(platform().messages.empty());
}

TEST_F(StrongCommandTest, AWrongCodeOrANewerTextReplacesNothing) {
    window().Run(Command::Strong);
    SetCode(u"grey heron");
    text().SetText(u"secret");
    window().Cipher();
    const std::u16string ciphered = text().text;

    // One letter more makes a code that is wrong, while the ciphered text is still whole.
    SetCode(u"grey herons");
    window().Decode();
    std::u16string newer = ciphered;
    // The line break of the empty first line takes up indexes 0 and 1, so index 2 is the first
    // figure.
    newer[2] = u'9'; // the version figure, after the empty first line
    text().SetText(newer);
    // With the right code back in place, only the changed version figure can be the reason for the
    // refusal.
    SetCode(u"grey heron");
    window().Decode();
    EXPECT_EQ(text().text, newer);
    EXPECT_EQ(platform().messages,
              (std::vector<std::string>{std::string(core::kNotDecoded),
                                        std::string(core::kMadeByNewerVersion)}));
    // One entry for each message, in the same order.
    EXPECT_EQ(platform().messageUnderWait, (std::vector<bool>{true, true}));
}

// The strong key's stretch lets events run, in "Decode" as in "Cipher",
// with both fields read-only and every other command refused meanwhile.
TEST_F(StrongCommandTest, EventsRunDuringTheStretchAndNoCommandStartsThen) {
    window().Run(Command::Strong);
    SetCode(u"grey heron");
    text().SetText(u"secret");
    int pauses = 0;
    platform().onEvents = [&] {
        ++pauses;
        ExpectWindowHeldByTheCommand();
    };
    // Each of these calls must do nothing while a command runs. If one got through, the checks at
    // the end would show it: a cleared code field, a check mark switched off or a text that is not
    // "secret".
    window().SetBetweenBlocksHook([&] {
        window().Cipher();
        window().Decode();
        window().Clear(FieldId::Code);
        window().Run(Command::Strong);
    });
    // "Cipher" goes first, so that "Decode" has a strong text to take back and the field ends as
    // it began.
    for (const bool decode : {false, true}) {
        SCOPED_TRACE(decode ? "Decode" : "Cipher");
        // Counted afresh for each command, so pauses in "Cipher" can't stand in for missing ones
        // in "Decode".
        pauses = 0;
        decode ? window().Decode() : window().Cipher();
        EXPECT_GE(pauses, 1);
        EXPECT_FALSE(window().CipherRunning());
        EXPECT_FALSE(text().readOnly);
        EXPECT_FALSE(code().readOnly);
    }
    // Both callbacks are taken out before the test returns, since the one for events holds a
    // reference to the local counter.
    window().SetBetweenBlocksHook({});
    platform().onEvents = {};
    EXPECT_EQ(text().text, u"secret");
    EXPECT_EQ(code().text, u"grey heron");
    EXPECT_TRUE(Checked());
    EXPECT_TRUE(platform().messages.empty());
}

// Switched on and off again, "Cipher" is the classic one to the figure.
TEST_F(StrongCommandTest, OffCiphersExactlyAsTheClassicCipher) {
    window().Run(Command::Strong);
    window().Run(Command::Strong);
    SetCode(u"grey heron");
    text().SetText(u"a text");
    window().Cipher();
    EXPECT_EQ(Show(text().text), Show(Ciphered(u"grey heron", u"a text", false)));
    // The classic command does build the table from the code, which clears the mark that the
    // strong one leaves set.
    EXPECT_FALSE(code().modified);
}

} // namespace
} // namespace velmora::test
