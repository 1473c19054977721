// The commands that act on the fields directly, the window's own commands,
// and the help text.
#include "CoreTestSupport.h"

#include "core/HelpText.h"
#include "core/Messages.h"
#include "core/ProgramInfo.h"

#include <algorithm>

namespace velmora::test {
namespace {

using core::FieldId;

// Each TEST_P below runs twice, once with Text and once with Code as the parameter. Mine() is the
// field that gets the command and Other() the one that has to stay as it was, so a command wired
// to the wrong field fails in at least one run.
class FieldCommandTest : public CoreWindowTest, public ::testing::WithParamInterface<FieldId> {
  protected:
    FakeFieldParts& Mine() { return screen.Parts(GetParam()); }
    FakeFieldParts& Other() {
        return screen.Parts(GetParam() == FieldId::Text ? FieldId::Code : FieldId::Text);
    }
};

// Shown: the field, its caption and "Hide"; hidden: its latent caption and
// "Show" in their place.
std::vector<bool> Visibility(FakeFieldParts& parts) {
    // The order of these five flags is the order of the values in kShown and kHidden; change one
    // and the others must follow.
    return {parts.field.visible, parts.caption.visible, parts.latentCaption.visible,
            parts.hideCommand.visible, parts.showCommand.visible};
}

const std::vector<bool> kShown{true, true, false, true, false};
const std::vector<bool> kHidden{false, false, true, false, true};

// Hide and Show may swap what is visible but must not touch the text or the edited flag. Type is
// used rather than SetText because it raises `modified`, which the check after Show relies on.
TEST_P(FieldCommandTest, HideAndShowChangeOnlyWhatIsVisible) {
    Mine().field.Type(u"secret");
    ASSERT_EQ(Visibility(Mine()), kShown);

    window().Hide(GetParam());
    EXPECT_EQ(Visibility(Mine()), kHidden);
    EXPECT_EQ(Visibility(Other()), kShown);
    window().Hide(GetParam()); // twice: still hidden
    EXPECT_EQ(Visibility(Mine()), kHidden);

    window().Show(GetParam());
    EXPECT_EQ(Visibility(Mine()), kShown);
    EXPECT_EQ(Show(Mine().field.text), "secret");
    EXPECT_TRUE(Mine().field.modified) << "hiding is no edit";
    EXPECT_TRUE(platform().messages.empty());
}

TEST_P(FieldCommandTest, AllocateFocusesAndSelectsTheWholeText) {
    Mine().field.SetText(u"all of it");
    window().Allocate(GetParam());
    EXPECT_TRUE(Mine().field.focused);
    EXPECT_TRUE(Mine().field.allSelected);
    // The selection has to stay in one field, so the other one is checked too.
    EXPECT_FALSE(Other().field.allSelected);
    EXPECT_TRUE(platform().messages.empty());
}

// A hidden part cannot take the focus, so Allocate reports that once and stops before selecting
// anything.
TEST_P(FieldCommandTest, AllocateOnAHiddenFieldSaysSoAndSelectsNothing) {
    window().Hide(GetParam());
    window().Allocate(GetParam());
    EXPECT_EQ(platform().messages, std::vector<std::string>{std::string(core::kCannotFocus)});
    EXPECT_FALSE(Mine().field.allSelected);
}

// Keys typed after "Hide" must reach a part the user can see: never the
// hidden field, never the bare window.
TEST_P(FieldCommandTest, HidingTheFocusedFieldGivesTheFocusToTheOtherOrElseTheLinesBox) {
    // The first two flags set up the window before Hide; the last two say who must hold the focus
    // after it.
    struct Case {
        const char* name;
        bool mineFocused;
        bool otherHidden;
        bool otherGetsFocus;
        bool linesGetsFocus;
    };
    const Case cases[] = {
        {"focused, the other shown", true, false, true, false},
        {"focused, the other hidden", true, true, false, true},
        {"not focused: the focus stays put", false, false, false, false},
    };
    // Every row gets a new window, because focus and visibility left by one row would decide the
    // result of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow fresh;
        FakeFieldParts& mine = fresh.Parts(GetParam());
        FakeFieldParts& other =
            fresh.Parts(GetParam() == FieldId::Text ? FieldId::Code : FieldId::Text);
        if (c.otherHidden)
            fresh.window.Hide(GetParam() == FieldId::Text ? FieldId::Code : FieldId::Text);
        // Set only after the other field may have been hidden, so that the Hide under test is the
        // one that finds the focus here.
        mine.field.focused = c.mineFocused;
        fresh.window.Hide(GetParam());
        EXPECT_FALSE(mine.field.focused);
        EXPECT_EQ(other.field.focused, c.otherGetsFocus);
        EXPECT_EQ(fresh.lines.focused, c.linesGetsFocus);
        EXPECT_FALSE(mine.field.visible);
    }
}

TEST_P(FieldCommandTest, ClearEmptiesTheFieldAndMarksOnlyTheCodeChanged) {
    Mine().field.SetText(u"words");
    Other().field.SetText(u"kept");
    window().Clear(GetParam());
    EXPECT_TRUE(Mine().field.text.empty());
    // Both fields start unmarked here, since SetText raises no flag. After Clear the Text run
    // expects false and the Code run true: an emptied code counts as a new code, while an emptied
    // text needs no mark.
    EXPECT_EQ(Mine().field.modified, GetParam() == FieldId::Code);
    EXPECT_EQ(Show(Other().field.text), "kept");
}

// GoogleTest accepts only letters, digits and underscores in these suffixes and wants them unique,
// so accessibleName has to meet that for both fields.
std::string FieldName(const ::testing::TestParamInfo<FieldId>& param) {
    return std::string(core::DescriptionOf(param.param).accessibleName);
}

INSTANTIATE_TEST_SUITE_P(BothFields, FieldCommandTest,
                         ::testing::Values(FieldId::Text, FieldId::Code), FieldName);

TEST_F(CoreWindowTest, StartsWithEmptyFieldsBothShownAndTheCodeUnchanged) {
    FakeWindow fresh;
    // Typing first leaves text and a raised flag in both fields, so the checks below prove that
    // Start resets them rather than finding them empty by luck.
    fresh.text.field.Type(u"left over");
    fresh.code.field.Type(u"left over");
    fresh.window.Start(folder.path());
    for (FakeFieldParts* parts : {&fresh.text, &fresh.code}) {
        EXPECT_TRUE(parts->field.text.empty());
        EXPECT_FALSE(parts->field.modified);
        EXPECT_EQ(Visibility(*parts), kShown);
        EXPECT_TRUE(parts->field.fontChanges.empty()) << "no settings file: the designed look";
        EXPECT_FALSE(parts->field.scrollBars.has_value());
    }
    EXPECT_TRUE(fresh.text.field.focused) << "the user starts by typing the text";
    EXPECT_FALSE(fresh.code.field.focused);
    EXPECT_TRUE(fresh.platform.log.empty());
}

// The fake platform only records the calls, so the window can still be used after Close. Help is
// called twice to show that each call is passed on, and the web address is recorded in `opened`,
// apart from `log`.
TEST_F(CoreWindowTest, CloseHelpAndProgramSiteGoToThePlatform) {
    window().Close();
    window().Help();
    window().Help();
    window().ProgramSite();
    EXPECT_EQ(platform().log, (std::vector<std::string>{"close", "help", "help"}));
    EXPECT_EQ(platform().opened, std::vector<std::string>{kWebAddress});
    EXPECT_TRUE(platform().messages.empty());
}

TEST(HelpText, HasItsFixedLinesJoinedByCrLf) {
    const std::vector<std::string> lines = core::HelpLines();
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[0], "Program \"Velmora\" reliably ciphers the text, change of anyone");
    EXPECT_EQ(lines[12], "necessary to click  By the button to hide.");
    EXPECT_EQ(lines[17], "Already with other internal coding, the program will be individual.");
    // The same version as velmora-cli --version and the package.
    EXPECT_EQ(lines[18], std::string("Author of the program: ") + kMaintainers + ". Version " +
                             VELMORA_VERSION);
    EXPECT_EQ(lines[19], kEmailAddress);
    EXPECT_EQ(lines[20], kWebAddress);
    EXPECT_EQ(lines[21], kSourceAddress);
    // No line may hold a break of its own; otherwise the count of breaks in the joined text below
    // would not match the number of lines.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    }
    EXPECT_EQ(lines[22], "") << "the text ends with a line break";

    const std::u16string text = core::HelpText();
    // 23 lines need 22 breaks between them. As the last line is empty, the final break is also the
    // end of the text.
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), 22);
    EXPECT_EQ(text.substr(text.size() - 2), u"\r\n");
    EXPECT_EQ(text.find(u'\n'), text.find(u'\r') + 1);
}

// --- The texts and checks velmora-cli shares.

TEST(CipheredTextCheck, CountsOnlyTheFiguresOneToNine) {
    // An empty `refusal` means the text is accepted. The border lies between seven and eight
    // counted figures: "1 2 3 4 5 6 7" is refused and "12345678" passes. "0102030405060708" has
    // sixteen figures, but its zeros do not count, which leaves exactly eight.
    const struct {
        std::u16string text;
        std::optional<std::string_view> refusal;
    } cases[] = {
        {u"", core::kNoCipheredText},
        {u"000 abc\r\n", core::kNoCipheredText},
        {u"\uFF11\uFF12", core::kNoCipheredText}, // full-width figures do not count
        {u"1", core::kNotEnoughCipheredText},
        {u"1 2 3 4 5 6 7", core::kNotEnoughCipheredText},
        {u"12345678", std::nullopt},
        {u"0102030405060708", std::nullopt},
        {u"\r\n123456789999", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::CheckCipheredText(c.text), c.refusal) << Show(c.text);
    }
}

// A std::length_error from a string that would grow too long is reported like std::bad_alloc,
// whatever its own text says. The thrown 42 is no std::exception and has no text to pass on, so it
// gets the general wording.
TEST(ErrorText, NamesRunningOutOfMemoryAndPassesOtherTexts) {
    EXPECT_EQ(core::ErrorText(std::make_exception_ptr(std::bad_alloc())), "Out of memory");
    EXPECT_EQ(core::ErrorText(std::make_exception_ptr(std::length_error("basic_string"))),
              "Out of memory");
    EXPECT_EQ(core::ErrorText(std::make_exception_ptr(std::runtime_error("Cannot open"))),
              "Cannot open");
    EXPECT_EQ(core::ErrorText(std::make_exception_ptr(42)), "Unknown error");
}

} // namespace
} // namespace velmora::test
