// Every command of the main window, and the one table that the front-ends
// draw their menus from and install their keyboard shortcuts from: which
// menu an item sits in, its caption with its mnemonic, whether it carries a
// check mark, the name a screen reader gives it, and its shortcut.
//
// A front-end draws the table and forwards each click of a command label,
// each menu item and each shortcut to Window::Run as a Command; nothing
// else of what a command does is written in a front-end.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velmora::core {

enum class Command {
    OpenText,
    SaveText,
    FontText,
    ColorText,
    CarryText,
    OpenCode,
    SaveCode,
    FontCode,
    ColorCode,
    CarryCode,
    // "Cipher" makes strong figures while it is checked.
    Strong,
    Help,
    ProgramSite,
    Cipher,
    Decode,
    AllocateText,
    HideText,
    ShowText,
    // "Hide" while the text field is shown, "Show" while it is hidden: the
    // one key of the two labels that share a place.
    HideOrShowText,
    ClearText,
    HideCode,
    ShowCode,
    HideOrShowCode,
    AllocateCode,
    ClearCode,
    Close,
};

// The menus of the bar, in their order.
enum class Menu { None, Text, Code, Help };

// A key with Ctrl (and Shift), or a function key alone.
struct Shortcut {
    char letter = 0;     // 'A'..'Z' with Ctrl; 0: none
    int functionKey = 0; // 1..12 for F1..F12, alone
    bool shift = false;  // with the letter's Ctrl

    constexpr bool Exists() const { return letter != 0 || functionKey != 0; }
    friend constexpr bool operator==(const Shortcut&, const Shortcut&) = default;
};

constexpr Shortcut Ctrl(char letter) {
    return {letter, 0, false};
}
constexpr Shortcut CtrlShift(char letter) {
    return {letter, 0, true};
}
constexpr Shortcut FunctionKey(int number) {
    return {0, number, false};
}

// "Ctrl+O", "Ctrl+Shift+O", "F1"; empty for none. Both toolkits read this
// form, and it is what the menus show beside an item.
std::string ShortcutText(const Shortcut& shortcut);

struct CommandRow {
    Command command;
    Menu menu = Menu::None;
    // The menu item's caption, "&" before its mnemonic; empty for a command
    // without a menu item (a command label's caption is the front-end's,
    // with its place in the column).
    std::string_view menuCaption;
    bool checkable = false;
    // What a screen reader calls the command's label or menu item.
    std::string_view accessibleName;
    Shortcut shortcut;
    // A window option's key in the settings file (WindowOptions.h); empty
    // for every other command.
    std::string_view settingsKey;
};

// Every command once, menu items in the order of their menus.
std::span<const CommandRow> CommandTable();
const CommandRow& RowOf(Command command);

// The key that runs a command: its own, or for "Hide" and "Show" of a field
// the one key of the pair. None for a command without a key.
Shortcut KeyOf(Command command);

struct MenuRow {
    Menu menu;
    std::string_view caption; // "&" before its mnemonic
};

// The menu bar, in order.
std::span<const MenuRow> MenuBar();

// A caption as it shows, without the "&" of its mnemonic.
std::string VisibleCaption(std::string_view caption);

} // namespace velmora::core
