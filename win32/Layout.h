// The main window as designed: every part's place, size, anchors, font and
// colour at 96 dots per inch. The window scales these to the monitor's
// resolution and keeps them to their anchors on resize.
#pragma once

#include "Geometry.h"

#include "core/Commands.h"

#include <optional>
#include <span>

namespace velmora::win32 {

// Child window identifiers; a label's clicks arrive under its identifier.
enum ControlId : int {
    kIdTextField = 1001, // the text field
    kIdCodeField,        // the code field
    kIdLines,            // the "Lines" check box
    kIdTextCaption,      // "THE TEXT"
    kIdTextLatent,       // "THE TEXT IS LATENT"
    kIdCodeCaption,      // "CODE"
    kIdCodeLatent,       // "THE CODE IS LATENT"
    kIdOpenText,         // the labels of the command column, in its order
    kIdSaveText,
    kIdCipher,
    kIdDecode,
    kIdAllocateText,
    kIdHideText,
    kIdShowText,
    kIdClearText,
    kIdOpenCode,
    kIdSaveCode,
    kIdHideCode,
    kIdShowCode,
    kIdAllocateCode,
    kIdClearCode,
    kIdClose,
    kIdStrong, // "Strong" beside "Lines", shown while the strong cipher is on
};

// The identifier of a command's menu item and shortcut: the command's
// number above every child window's.
inline constexpr int kFirstCommandId = 2001;
constexpr int CommandId(core::Command command) {
    return kFirstCommandId + static_cast<int>(command);
}
// The command of a menu item's or shortcut's identifier; nullopt for none.
std::optional<core::Command> CommandOfId(int id);

inline constexpr Size kClientSize{644, 412};
inline constexpr Size kMinimumWindowSize{660, 470};
inline constexpr Box kCommandColumn{552, 0, 92, 407};
inline constexpr unsigned kCommandColumnAnchors = kAnchorTop | kAnchorRight | kAnchorBottom;

// Font heights in pixels at 96 dots per inch.
inline constexpr int kWindowFont = 11;  // 8 pt
inline constexpr int kFieldFont = 13;   // 10 pt
inline constexpr int kCommandFont = 16; // 12 pt

inline constexpr unsigned long kAqua = 0x00FFFF00; // COLORREF of red 0, green 255, blue 255
inline constexpr unsigned long kNavy = 0x00800000; // red 0, green 0, blue 128
inline constexpr unsigned long kRed = 0x000000FF;  // red 255
inline constexpr unsigned long kWindowText = ~0UL; // the system's window-text colour

enum class PartKind { Field, CheckBox, Caption, Command };

struct Part {
    int id;
    PartKind kind;
    const wchar_t* text;
    Box designed; // in the client area, or for commands in the command column
    unsigned anchors;
    bool visibleAtStart;
    unsigned long color = kWindowText;
    const wchar_t* hint = nullptr;
    core::Command command = core::Command::Close; // what a command label runs
};

// In the order of creation, which is the order of the Tab key for the parts
// that take the focus: the check box, the code field, the text field.
std::span<const Part> DesignedParts();

// The part with this identifier, or nullptr.
const Part* FindPart(int id);

} // namespace velmora::win32
