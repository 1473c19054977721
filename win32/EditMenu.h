// The right-click menu of a field, with the edit control's commands, and
// the system caret that magnifiers and screen readers follow.
#pragma once

#include <windows.h>

#include <array>

namespace velmora::win32 {

// Each command's menu identifier is the message that asks an edit control
// for the same thing, so the menu, the keys and other programs' messages
// meet in one place.
enum class EditCommand : UINT {
    Undo = WM_UNDO,
    Cut = WM_CUT,
    Copy = WM_COPY,
    Paste = WM_PASTE,
    Delete = WM_CLEAR,
    SelectAll = EM_SETSEL,
};

inline constexpr std::array<EditCommand, 6> kEditCommands{
    EditCommand::Undo,  EditCommand::Cut,    EditCommand::Copy,
    EditCommand::Paste, EditCommand::Delete, EditCommand::SelectAll,
};

// Which commands apply now, in the order of kEditCommands.
using EditCommandsAvailable = std::array<bool, kEditCommands.size()>;

// Shows the menu at `screen` (a point on the screen) for `owner` and waits
// for the choice; zero when none was made.
UINT ShowEditMenu(HWND owner, POINT screen, const EditCommandsAvailable& available);

// The blinking caret of the system (one per thread, owned by the focused
// window), placed where the field paints its caret.
class SystemCaret {
  public:
    // On taking and losing the focus.
    void Create(HWND window, int height);
    void Destroy();
    // `shown` false while the caret is scrolled out of the field.
    void Place(int x, int y, bool shown);

  private:
    HWND window_ = nullptr;
    bool shown_ = false;
    int x_ = -1;
    int y_ = -1;
};

} // namespace velmora::win32
