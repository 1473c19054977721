/*
 * Holds the main window's parts as one constant table and answers lookups in it. The window walks
 * the table to create, hint, font and place its parts, and finds a part again by the identifier
 * that a message brings. Menu items and shortcuts use a separate range of identifiers, which is
 * turned back into commands through the core's command table.
 */
#include "Layout.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace velmora::win32 {

namespace {

using enum core::Command;

// Upper commands keep their distance to the column's top and lower ones to its bottom, so extra
// height opens a gap between the two groups.
constexpr unsigned kUpperCommand = kAnchorLeft | kAnchorTop;
constexpr unsigned kLowerCommand = kAnchorLeft | kAnchorBottom;
constexpr int kCommandHeight = 20;

// Commands are as wide as their caption; the width here is only a start
// that the window replaces once it has measured the caption.
constexpr Box Command(int x, int y) {
    // The position is relative to the command column, not to the client area.
    return {x, y, 0, kCommandHeight};
}

// Parts that replace each other overlap on purpose: "Hide" and "Show" of the text both stand at
// 18, 150, and just one of them starts visible. Whoever shows one must hide the other. The text
// field is anchored at top and bottom and takes up extra height, while the code field is anchored
// at the bottom alone and keeps its 150.
constexpr std::array kParts{
    Part{kIdLines,
         PartKind::CheckBox,
         L"Lines",
         {32, 390, 81, 17},
         kAnchorLeft | kAnchorBottom,
         true},
    // Which cipher "Cipher" uses shows without opening a menu; hidden (the
    // designed window) while the classic one is on.
    Part{kIdStrong,
         PartKind::Caption,
         L"Strong",
         {118, 390, 50, 17},
         kAnchorLeft | kAnchorBottom,
         false},
    Part{kIdCodeCaption, PartKind::Caption, L"CODE", {264, 217, 38, 16}, kAnchorBottom, true},
    Part{kIdCodeLatent,
         PartKind::Caption,
         L"THE CODE IS LATENT",
         {203, 217, 140, 16},
         kAnchorBottom,
         false},
    Part{kIdCodeField,
         PartKind::Field,
         L"",
         {8, 235, 538, 150},
         kAnchorLeft | kAnchorRight | kAnchorBottom,
         true},
    Part{kIdTextCaption, PartKind::Caption, L"THE TEXT", {244, 3, 66, 16}, kAnchorTop, true},
    Part{kIdTextLatent,
         PartKind::Caption,
         L"THE TEXT IS LATENT",
         {208, 3, 137, 16},
         kAnchorTop,
         false},
    Part{kIdTextField,
         PartKind::Field,
         L"",
         {8, 20, 538, 195},
         kAnchorLeft | kAnchorTop | kAnchorRight | kAnchorBottom,
         true},

    Part{kIdOpenText, PartKind::Command, L"Open", Command(18, 20), kUpperCommand, true, kWindowText,
         L"File dragging the Left button", OpenText},
    Part{kIdSaveText, PartKind::Command, L"Save", Command(18, 46), kUpperCommand, true, kWindowText,
         nullptr, SaveText},
    Part{kIdCipher, PartKind::Command, L"Cipher", Command(18, 72), kUpperCommand, true, kNavy,
         nullptr, Cipher},
    Part{kIdDecode, PartKind::Command, L"Decode", Command(18, 98), kUpperCommand, true, kNavy,
         nullptr, Decode},
    Part{kIdAllocateText, PartKind::Command, L"Allocate", Command(18, 124), kUpperCommand, true,
         kWindowText, nullptr, AllocateText},
    Part{kIdHideText, PartKind::Command, L"Hide", Command(18, 150), kUpperCommand, true,
         kWindowText, nullptr, HideText},
    Part{kIdShowText, PartKind::Command, L"Show", Command(18, 150), kUpperCommand, false,
         kWindowText, nullptr, ShowText},
    Part{kIdClearText, PartKind::Command, L"Clear", Command(18, 176), kUpperCommand, true,
         kWindowText, nullptr, ClearText},
    Part{kIdOpenCode, PartKind::Command, L"Open", Command(12, 243), kLowerCommand, true,
         kWindowText, L"File dragging, the Left button + Ctrl ", OpenCode},
    Part{kIdSaveCode, PartKind::Command, L"Save", Command(12, 269), kLowerCommand, true,
         kWindowText, nullptr, SaveCode},
    Part{kIdHideCode, PartKind::Command, L"Hide", Command(12, 295), kLowerCommand, true,
         kWindowText, nullptr, HideCode},
    Part{kIdShowCode, PartKind::Command, L"Show", Command(12, 295), kLowerCommand, false,
         kWindowText, nullptr, ShowCode},
    Part{kIdAllocateCode, PartKind::Command, L"Allocate", Command(12, 321), kLowerCommand, true,
         kWindowText, nullptr, AllocateCode},
    Part{kIdClearCode, PartKind::Command, L"Clear", Command(12, 347), kLowerCommand, true,
         kWindowText, nullptr, ClearCode},
    Part{kIdClose, PartKind::Command, L"Close", Command(12, 386), kLowerCommand, true, kRed,
         nullptr, Close},
};

} // namespace

std::span<const Part> DesignedParts() {
    return kParts;
}

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed.
const Part* FindPart(int id) {
    const auto found = std::find_if(kParts.begin(), kParts.end(),
                                    [id](const Part& part) { return part.id == id; });
    return found == kParts.end() ? nullptr : &*found;
}

// Reverses CommandId by using the distance from kFirstCommandId as a row index: 2003 picks row 2.
// This holds only while the rows of the command table stand in the order of the enum's numbers.
// Child window identifiers, 1001 to 1023, fall below the range and give nullopt.
std::optional<core::Command> CommandOfId(int id) {
    const auto count = static_cast<int>(core::CommandTable().size());
    if (id < kFirstCommandId || id >= kFirstCommandId + count) {
        return std::nullopt;
    }
    return core::CommandTable()[static_cast<std::size_t>(id - kFirstCommandId)].command;
}

} // namespace velmora::win32
