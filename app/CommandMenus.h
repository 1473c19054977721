// The main window's menu bar and keyboard shortcuts, drawn from the core's
// command table: each menu item and shortcut runs its Command, and the core
// sets the check marks through SetChecked.
#pragma once

#include "core/Commands.h"

#include <QObject>

#include <functional>
#include <map>

class QAction;
class QMainWindow;
class QMenu;

namespace velmora::qt {

class CommandMenus : public QObject {
  public:
    using Run = std::function<void(core::Command)>;

    // Fills the window's menu bar and gives the window the shortcuts of the
    // commands without a menu item.
    CommandMenus(QMainWindow& window, Run run);

    QMenu* MenuOf(core::Menu menu) const { return menus_.at(menu); }
    // The command's menu item, or the window's action of a command that has
    // only a shortcut; nullptr for a command that has neither.
    QAction* Action(core::Command command) const;
    void SetChecked(core::Command command, bool checked);

  private:
    std::map<core::Menu, QMenu*> menus_;
    std::map<core::Command, QAction*> actions_;
};

} // namespace velmora::qt
