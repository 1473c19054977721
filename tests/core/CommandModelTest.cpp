// The command table the front-ends draw their menus and shortcuts from, what
// Window::Run does with each command, and the menus' check marks.
#include "CoreTestSupport.h"

#include "core/Commands.h"
#include "core/ProgramInfo.h"

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

namespace velmora::test {
namespace {

using core::Command;
using core::CommandRow;
using core::CommandTable;
using core::FieldId;
using core::Menu;
using core::RowOf;
using settings::ScrollBars;

// --- The table.

// The visible captions of one menu's items, in order, and the letters their
// mnemonics underline.
std::vector<std::string> Captions(Menu menu) {
    std::vector<std::string> captions;
    // Items come out in table order, so the expected lists below also fix the order of the rows in
    // each menu. Rows with Menu::None match none of the menus asked for and drop out.
    for (const CommandRow& row : CommandTable()) {
        if (row.menu == menu) {
            captions.push_back(core::VisibleCaption(row.menuCaption));
        }
    }
    return captions;
}

// Gives the lower-case letter after the first '&', so "&Open" and "&open" both give 'o' and count
// as a clash. A caption with no '&', or with one as its last character, gives '\0', which the test
// below reports as a missing mnemonic. The cast to unsigned char is needed because std::tolower is
// undefined for negative values, which a plain char can hold.
char Mnemonic(std::string_view caption) {
    const std::size_t at = caption.find('&');
    return at == std::string_view::npos || at + 1 == caption.size()
               ? '\0'
               : static_cast<char>(std::tolower(static_cast<unsigned char>(caption[at + 1])));
}

TEST(CommandTable, MenusKeepTheirCaptionsLeadingBlanksIncluded) {
    std::vector<std::string> bar;
    for (const core::MenuRow& menu : core::MenuBar()) {
        bar.push_back(core::VisibleCaption(menu.caption));
    }
    // The comparison is exact, so a blank trimmed from " Text", " Open" or " Save" fails here. The
    // Code menu's "Open" and "Save" have no leading blank, so the two menus can't share one
    // expected list.
    EXPECT_EQ(bar, (std::vector<std::string>{" Text", "Code", "Help"}));
    EXPECT_EQ(Captions(Menu::Text),
              (std::vector<std::string>{" Open", " Save", "Font", "Color", "Carry"}));
    EXPECT_EQ(Captions(Menu::Code),
              (std::vector<std::string>{"Open", "Save", "Font", "Color", "Carry", "Strong"}));
    EXPECT_EQ(Captions(Menu::Help), (std::vector<std::string>{"Help", "Program site"}));
}

// Alt and a letter must reach one menu, and within a menu one item.
TEST(CommandTable, MnemonicsAreUniqueWithinTheBarAndEachMenu) {
    std::set<char> bar;
    for (const core::MenuRow& menu : core::MenuBar()) {
        const char letter = Mnemonic(menu.caption);
        EXPECT_NE(letter, '\0') << menu.caption;
        // insert().second is false when the letter is already in the set, which is how a duplicate
        // shows. Streaming the caption names the menu at fault.
        EXPECT_TRUE(bar.insert(letter).second) << menu.caption;

        // A new set for each menu: the same letter may serve an item in Text and another in Code,
        // because only one menu is open at a time.
        std::set<char> items;
        for (const CommandRow& row : CommandTable()) {
            if (row.menu != menu.menu) {
                continue;
            }
            const char item = Mnemonic(row.menuCaption);
            EXPECT_NE(item, '\0') << row.menuCaption;
            EXPECT_TRUE(items.insert(item).second) << row.menuCaption;
        }
    }
    EXPECT_EQ(bar, (std::set<char>{'t', 'c', 'h'}));
}

TEST(CommandTable, OnlyCarryAndStrongAreCheckable) {
    for (const CommandRow& row : CommandTable()) {
        // Compared for equality, so it fails both when one of the three loses its mark and when
        // another row gains one.
        EXPECT_EQ(row.checkable, row.command == Command::CarryText ||
                                     row.command == Command::CarryCode ||
                                     row.command == Command::Strong)
            << row.accessibleName;
        EXPECT_EQ(row.checkable && row.menu == Menu::None, false)
            << "a check mark needs a menu item: " << row.accessibleName;
    }
}

// The shortcuts as decided, and nothing else.
TEST(CommandTable, ShortcutsAreExactlyTheChosenSet) {
    // HideText and ShowText are left out because their rows must carry no shortcut of their own;
    // the key sits on the HideOrShow row of each field. A new shortcut in the table has to be
    // added here too.
    const std::vector<std::pair<Command, std::string>> chosen = {
        {Command::OpenText, "Ctrl+O"},       {Command::SaveText, "Ctrl+S"},
        {Command::OpenCode, "Ctrl+Shift+O"}, {Command::SaveCode, "Ctrl+Shift+S"},
        {Command::Cipher, "Ctrl+E"},         {Command::Decode, "Ctrl+D"},
        {Command::AllocateText, "Ctrl+L"},   {Command::AllocateCode, "Ctrl+Shift+L"},
        {Command::HideOrShowText, "Ctrl+H"}, {Command::HideOrShowCode, "Ctrl+Shift+H"},
        {Command::ClearText, "Ctrl+K"},      {Command::ClearCode, "Ctrl+Shift+K"},
        {Command::Close, "Ctrl+Q"},          {Command::Help, "F1"},
    };
    std::vector<std::pair<Command, std::string>> table;
    for (const CommandRow& row : CommandTable()) {
        // Rows without a key are skipped, otherwise they would enter the list with an empty text.
        if (row.shortcut.Exists()) {
            table.emplace_back(row.command, core::ShortcutText(row.shortcut));
        }
    }
    // Both lists are sorted, so the order of the table's rows doesn't matter here. Comparing them
    // whole still catches a missing, an extra or a repeated shortcut.
    std::sort(table.begin(), table.end());
    std::vector<std::pair<Command, std::string>> expected = chosen;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(table, expected);
}

TEST(CommandTable, LabelsHaveNamesThatSayWhichField) {
    const std::vector<std::pair<Command, std::string_view>> names = {
        {Command::OpenText, "Open text"},
        {Command::SaveText, "Save text"},
        {Command::Cipher, "Cipher"},
        {Command::Decode, "Decode"},
        {Command::AllocateText, "Allocate text"},
        {Command::HideText, "Hide text"},
        {Command::ShowText, "Show text"},
        {Command::ClearText, "Clear text"},
        {Command::OpenCode, "Open code"},
        {Command::SaveCode, "Save code"},
        {Command::HideCode, "Hide code"},
        {Command::ShowCode, "Show code"},
        {Command::AllocateCode, "Allocate code"},
        {Command::ClearCode, "Clear code"},
        {Command::Close, "Close"},
        {Command::FontText, "Font"},
        {Command::CarryCode, "Carry"},
        {Command::Strong, "Strong"},
        {Command::ProgramSite, "Program site"},
    };
    // Commands that exist for both fields, such as OpenText and OpenCode, need the field in the
    // name because their captions alone read the same. FontText and CarryCode are expected without
    // it.
    for (const auto& [command, name] : names) {
        EXPECT_EQ(RowOf(command).accessibleName, name);
    }
}

// What a label's button tells a screen reader as its key: every command a
// label runs has one, and "Hide" and "Show" tell the key of their pair,
// which is the one that runs them.
TEST(CommandTable, EveryLabelsCommandHasTheKeyThatRunsIt) {
    const std::vector<std::pair<Command, std::string>> keys = {
        {Command::OpenText, "Ctrl+O"},
        {Command::SaveText, "Ctrl+S"},
        {Command::Cipher, "Ctrl+E"},
        {Command::Decode, "Ctrl+D"},
        {Command::AllocateText, "Ctrl+L"},
        {Command::HideText, "Ctrl+H"},
        {Command::ShowText, "Ctrl+H"},
        {Command::ClearText, "Ctrl+K"},
        {Command::OpenCode, "Ctrl+Shift+O"},
        {Command::SaveCode, "Ctrl+Shift+S"},
        {Command::HideCode, "Ctrl+Shift+H"},
        {Command::ShowCode, "Ctrl+Shift+H"},
        {Command::AllocateCode, "Ctrl+Shift+L"},
        {Command::ClearCode, "Ctrl+Shift+K"},
        {Command::Close, "Ctrl+Q"},
        {Command::Help, "F1"},
        {Command::FontText, ""},
        {Command::CarryCode, ""},
    };
    for (const auto& [command, key] : keys) {
        // KeyOf is asked here rather than the row's own shortcut: HideText has none in its row,
        // yet KeyOf must give Ctrl+H, the key of HideOrShowText. A command without any key gives
        // an empty text.
        EXPECT_EQ(core::ShortcutText(core::KeyOf(command)), key) << RowOf(command).accessibleName;
    }
}

TEST(CommandTable, ShortcutTextIsWhatBothToolkitsRead) {
    EXPECT_EQ(core::ShortcutText(core::Ctrl('O')), "Ctrl+O");
    EXPECT_EQ(core::ShortcutText(core::CtrlShift('K')), "Ctrl+Shift+K");
    EXPECT_EQ(core::ShortcutText(core::FunctionKey(1)), "F1");
    EXPECT_EQ(core::ShortcutText(core::FunctionKey(12)), "F12");
    // A default shortcut is one that doesn't exist, and its text must be empty rather than a lone
    // modifier or a stray character.
    EXPECT_EQ(core::ShortcutText({}), "");
}

// --- Run.

// What one command does that can be seen on the fake screen.
struct RunCase {
    // Becomes the last part of the test's name through the generator at the end of the list, so it
    // must be unique and made of letters and digits, as GoogleTest requires.
    const char* name;
    Command command;
    std::function<bool(FakeWindow&)> happened;
};

class RunTest : public CoreWindowTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTest, RunsTheCommandOfItsName) {
    // Gives the clearing cases something to tell apart: ClearText must remove these words and
    // ClearCode must leave them. The code field stays empty, which the Cipher and Decode cases
    // rely on.
    text().SetText(u"words");
    window().Run(GetParam().command);
    EXPECT_TRUE(GetParam().happened(screen));
    // No answers are queued, so each file, font or color dialog counts as unanswered, and TearDown
    // would fail the test for it. The check that no hourglass is left behind still applies.
    platform().unanswered = 0; // the dialogs were cancelled on purpose
}

// Exactly one request is expected, and the size is tested first because filesAsked[0] must not be
// read from an empty list.
bool Asked(const FakeWindow& w, bool save, core::FileRole role) {
    return w.platform.filesAsked.size() == 1 && w.platform.filesAsked[0].save == save &&
           w.platform.filesAsked[0].role == role;
}
// The whole log must be this one entry, so a message, a wait or a second call fails too. The log
// isn't cleared after SetUp, so starting the window must not have written to it either.
bool Logged(const FakeWindow& w, const std::string& entry) {
    return w.platform.log == std::vector<std::string>{entry};
}

// Each case starts from a newly started window, so the Carry cases expect the opposite of the
// designed state: the text field goes from scrolling both ways to VerticalOnly, the code field
// from wrapping to Both. ClearCode is recognized by the modified flag, since the code field was
// empty to begin with.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, RunTest,
    ::testing::Values(
        RunCase{"OpenText", Command::OpenText,
                [](FakeWindow& w) { return Asked(w, false, core::FileRole::Text); }},
        RunCase{"SaveText", Command::SaveText,
                [](FakeWindow& w) { return Asked(w, true, core::FileRole::Text); }},
        RunCase{"FontText", Command::FontText,
                [](FakeWindow& w) { return w.platform.fontsAsked.size() == 1; }},
        RunCase{"ColorText", Command::ColorText,
                [](FakeWindow& w) { return w.platform.colorsAsked.size() == 1; }},
        RunCase{"CarryText", Command::CarryText,
                [](FakeWindow& w) { return w.text.field.scrollBars == ScrollBars::VerticalOnly; }},
        RunCase{"OpenCode", Command::OpenCode,
                [](FakeWindow& w) { return Asked(w, false, core::FileRole::Code); }},
        RunCase{"SaveCode", Command::SaveCode,
                [](FakeWindow& w) { return Asked(w, true, core::FileRole::Code); }},
        RunCase{"FontCode", Command::FontCode,
                [](FakeWindow& w) { return w.platform.fontsAsked.size() == 1; }},
        RunCase{"ColorCode", Command::ColorCode,
                [](FakeWindow& w) { return w.platform.colorsAsked.size() == 1; }},
        RunCase{"CarryCode", Command::CarryCode,
                [](FakeWindow& w) { return w.code.field.scrollBars == ScrollBars::Both; }},
        RunCase{"Strong", Command::Strong,
                [](FakeWindow& w) { return w.platform.checks.at(Command::Strong); }},
        RunCase{"Help", Command::Help, [](FakeWindow& w) { return Logged(w, "help"); }},
        RunCase{"ProgramSite", Command::ProgramSite,
                [](FakeWindow& w) {
                    return w.platform.opened == std::vector<std::string>{kWebAddress};
                }},
        RunCase{"Cipher", Command::Cipher,
                [](FakeWindow& w) {
                    // The text is there but the code is missing, so the command must stop with
                    // this one message.
                    return w.platform.messages == std::vector<std::string>{"There is no code"};
                }},
        RunCase{"Decode", Command::Decode,
                [](FakeWindow& w) {
                    // The field holds plain words, and this is the message expected even though
                    // the code is missing as well.
                    return w.platform.messages ==
                           std::vector<std::string>{"There is no ciphered text"};
                }},
        RunCase{
            "AllocateText", Command::AllocateText,
            [](FakeWindow& w) { return w.text.field.allSelected && !w.code.field.allSelected; }},
        RunCase{"HideText", Command::HideText,
                [](FakeWindow& w) { return !w.text.field.visible && w.code.field.visible; }},
        RunCase{"ShowText", Command::ShowText,
                [](FakeWindow& w) { return w.text.field.visible && w.text.caption.visible; }},
        RunCase{"HideOrShowText", Command::HideOrShowText,
                [](FakeWindow& w) { return !w.text.field.visible && w.text.showCommand.visible; }},
        RunCase{"ClearText", Command::ClearText,
                [](FakeWindow& w) { return w.text.field.text.empty(); }},
        RunCase{"HideCode", Command::HideCode,
                [](FakeWindow& w) { return !w.code.field.visible && w.text.field.visible; }},
        RunCase{"ShowCode", Command::ShowCode,
                [](FakeWindow& w) { return w.code.field.visible && w.code.caption.visible; }},
        RunCase{"HideOrShowCode", Command::HideOrShowCode,
                [](FakeWindow& w) { return !w.code.field.visible && w.code.showCommand.visible; }},
        RunCase{
            "AllocateCode", Command::AllocateCode,
            [](FakeWindow& w) { return w.code.field.allSelected && !w.text.field.allSelected; }},
        RunCase{
            "ClearCode", Command::ClearCode,
            [](FakeWindow& w) { return w.code.field.modified && w.text.field.text == u"words"; }},
        RunCase{"Close", Command::Close, [](FakeWindow& w) { return Logged(w, "close"); }}),
    [](const ::testing::TestParamInfo<RunCase>& c) { return std::string(c.param.name); });

// The one key of "Hide" and "Show" runs whichever the column offers.
TEST_F(CoreWindowTest, HideOrShowGoesBackAndForthForItsFieldOnly) {
    // Each value is the state expected after the press: the field starts visible, so three presses
    // give hidden, shown, hidden.
    for (const bool hidden : {true, false, true}) {
        window().Run(Command::HideOrShowCode);
        EXPECT_EQ(code().visible, !hidden);
        EXPECT_EQ(screen.code.latentCaption.visible, hidden);
        EXPECT_EQ(screen.code.showCommand.visible, hidden);
        EXPECT_EQ(screen.code.hideCommand.visible, !hidden);
        EXPECT_TRUE(text().visible);
    }
    // After the label's own "Show" the key hides again.
    window().Run(Command::ShowCode);
    // The loop ended hidden and ShowCode brought the field back, so this press must hide. A toggle
    // that counted its own presses instead of looking at the column would show here.
    window().Run(Command::HideOrShowCode);
    EXPECT_FALSE(code().visible);
}

// --- Check marks.

TEST_F(CoreWindowTest, CarryIsCheckedFromTheStartWhileLinesWrap) {
    // Designed: the text field scrolls both ways, the code field wraps.
    EXPECT_EQ(platform().checks, (std::map<Command, bool>{{Command::CarryText, false},
                                                          {Command::CarryCode, true},
                                                          {Command::Strong, false}}));
    window().Run(Command::CarryText);
    EXPECT_TRUE(platform().checks[Command::CarryText]);
    window().Run(Command::CarryCode);
    EXPECT_FALSE(platform().checks[Command::CarryCode]);
    // A second run must return to the first state, so the mark follows the wrapping in both
    // directions.
    window().Run(Command::CarryText);
    EXPECT_FALSE(platform().checks[Command::CarryText]);
}

TEST_F(CoreWindowTest, CheckMarksAtStartFollowTheSettingsFile) {
    // Each case holds the file, then the mark expected for the text field (ab6) and for the code
    // field (kab6). In the first, 0 wraps and checks Carry while 1 leaves it unchecked. In the
    // second, 5 and 7 change nothing, so the designed false and true remain.
    const std::tuple<std::string, bool, bool> cases[] = {
        {"[fon1]\nab6=0\nkab6=1\n", true, false},
        // A value that leaves the scroll bars alone leaves the designed mark.
        {"[fon1]\nab6=5\nkab6=7\n", false, true},
        {"[fon1]\n", true, true}, // once the file exists a missing key is 0
    };
    for (const auto& [file, text, code] : cases) {
        SCOPED_TRACE(file);
        // The file must be in place before Start is given the folder. The fixture's own window was
        // already started without it, so it can't be used for this check.
        WriteBytes(folder.path() / "Velmora Font.ini", file);
        // Made anew for each case so that no mark is left over from the one before.
        FakeWindow fresh;
        fresh.window.Start(folder.path());
        EXPECT_EQ(fresh.platform.checks[Command::CarryText], text);
        EXPECT_EQ(fresh.platform.checks[Command::CarryCode], code);
    }
}

} // namespace
} // namespace velmora::test
