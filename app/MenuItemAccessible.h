// The menu bar's entries and the menus' items as assistive technology sees
// them: named by the caption as a screen reader should speak it (without the
// blanks that place the caption, nor the mnemonic's "&"), a check-mark item
// told as checkable, the item's shortcut as its key binding and one action
// that does what a click does.
#pragma once

#include <QString>

class QAction;

namespace velmora::qt {

// Gives `action`, an item of a menu or an entry of the menu bar, `name` as
// its accessible name. Installs the accessible factory on first use, so it
// is to be called before the action is first asked for its accessible.
void SetMenuItemAccessibleName(QAction& action, const QString& name);

} // namespace velmora::qt
