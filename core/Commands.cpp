/*
 * Keeps the commands and the menu bar as constant tables and answers lookups in them. A command's
 * number is its row's index, which a static_assert holds true at build time, so a lookup needs no
 * search. A front-end walks the two tables, then turns what a row stores into what it shows: a
 * shortcut into its key text, a caption into one without the mark of its mnemonic. The rows and
 * spans handed out point into these tables and stay valid for the whole run.
 */
#include "Commands.h"

#include <array>
#include <cstddef>

namespace velmora::core {
namespace {

using enum Command;

// A menu item; a checkable one; a command with no menu item (a label's, or
// a shortcut's alone).
constexpr CommandRow Item(Command command, Menu menu, std::string_view caption,
                          std::string_view name, Shortcut shortcut = {}) {
    return {command, menu, caption, false, name, shortcut, {}};
}
// Neither this nor Item sets a settings key; Strong, the one row that has a key, is therefore
// written out as a CommandRow.
constexpr CommandRow CheckItem(Command command, Menu menu, std::string_view caption,
                               std::string_view name) {
    return {command, menu, caption, true, name, {}, {}};
}
constexpr CommandRow Unlisted(Command command, std::string_view name, Shortcut shortcut = {}) {
    return {command, Menu::None, {}, false, name, shortcut, {}};
}

// The captions keep their leading blanks: the text menu's first two items
// stand a blank to the right of the rest.
constexpr std::array kCommands{
    Item(OpenText, Menu::Text, " &Open", "Open text", Ctrl('O')),
    Item(SaveText, Menu::Text, " &Save", "Save text", Ctrl('S')),
    Item(FontText, Menu::Text, "&Font", "Font"),
    Item(ColorText, Menu::Text, "&Color", "Color"),
    CheckItem(CarryText, Menu::Text, "C&arry", "Carry"),
    Item(OpenCode, Menu::Code, "&Open", "Open code", CtrlShift('O')),
    Item(SaveCode, Menu::Code, "&Save", "Save code", CtrlShift('S')),
    Item(FontCode, Menu::Code, "&Font", "Font"),
    Item(ColorCode, Menu::Code, "&Color", "Color"),
    CheckItem(CarryCode, Menu::Code, "C&arry", "Carry"),
    CommandRow{Strong, Menu::Code, "S&trong", true, "Strong", {}, "strong"},
    Item(Help, Menu::Help, "&Help", "Help", FunctionKey(1)),
    Item(ProgramSite, Menu::Help, "Program &site", "Program site"),
    Unlisted(Cipher, "Cipher", Ctrl('E')),
    Unlisted(Decode, "Decode", Ctrl('D')),
    Unlisted(AllocateText, "Allocate text", Ctrl('L')),
    Unlisted(HideText, "Hide text"),
    Unlisted(ShowText, "Show text"),
    Unlisted(HideOrShowText, "Hide or show text", Ctrl('H')),
    Unlisted(ClearText, "Clear text", Ctrl('K')),
    Unlisted(HideCode, "Hide code"),
    Unlisted(ShowCode, "Show code"),
    Unlisted(HideOrShowCode, "Hide or show code", CtrlShift('H')),
    Unlisted(AllocateCode, "Allocate code", CtrlShift('L')),
    Unlisted(ClearCode, "Clear code", CtrlShift('K')),
    Unlisted(Close, "Close", Ctrl('Q')),
};

// Row i is the command numbered i, so that RowOf is an index.
constexpr bool InEnumOrder() {
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        if (static_cast<std::size_t>(kCommands[i].command) != i) {
            return false;
        }
    }
    // Close has to stay the last enumerator: its number, 25, plus one is compared with the 26
    // rows, so a command placed after it would not be counted here.
    return static_cast<std::size_t>(Close) + 1 == kCommands.size();
}
static_assert(InEnumOrder(), "one row per command, in the order of the enum");

constexpr std::array kMenuBar{
    MenuRow{Menu::Text, " &Text"},
    MenuRow{Menu::Code, "&Code"},
    MenuRow{Menu::Help, "&Help"},
};

} // namespace

std::string ShortcutText(const Shortcut& shortcut) {
    // A function key wins over a letter should both be set.
    if (shortcut.functionKey != 0) {
        return "F" + std::to_string(shortcut.functionKey);
    }
    if (shortcut.letter == 0) {
        return {};
    }
    std::string text = shortcut.shift ? "Ctrl+Shift+" : "Ctrl+";
    text += shortcut.letter;
    return text;
}

std::span<const CommandRow> CommandTable() {
    return kCommands;
}

const CommandRow& RowOf(Command command) {
    // The index is not checked, so the command has to be one of the enumerators.
    return kCommands[static_cast<std::size_t>(command)];
}

Shortcut KeyOf(Command command) {
    // The "Hide" and "Show" rows hold no shortcut, so a front-end that installs keys from the
    // table meets Ctrl+H once. Here they borrow the pair's key: ShowCode gives Ctrl+Shift+H.
    switch (command) {
    case HideText:
    case ShowText:
        return RowOf(HideOrShowText).shortcut;
    case HideCode:
    case ShowCode:
        return RowOf(HideOrShowCode).shortcut;
    default:
        return RowOf(command).shortcut;
    }
}

std::span<const MenuRow> MenuBar() {
    return kMenuBar;
}

std::string VisibleCaption(std::string_view caption) {
    std::string shown;
    for (const char c : caption) {
        // Each "&" goes, a doubled one too; blanks stay, so " &Open" shows as " Open".
        if (c != '&') {
            shown += c;
        }
    }
    return shown;
}

} // namespace velmora::core
