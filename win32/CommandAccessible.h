// What a screen reader sees of a command label: a push button named for its
// field ("Open text"), with the command's key as its keyboard shortcut and a
// default action that does what a click does. The system's object for any
// window answers where it stands, its parent, its neighbours and whether it
// is shown.
#pragma once

#include <windows.h>

#include "core/Commands.h"

namespace velmora::win32 {

// Makes `label`, a "STATIC" window with SS_NOTIFY whose click its parent
// takes as `command`, answer for itself as that button. For as long as the
// window lives.
bool MakeAccessibleButton(HWND label, core::Command command);

} // namespace velmora::win32
