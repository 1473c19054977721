/*
 * Turns the core's two tables into the window's menus and keys. The menus are made first, then one
 * pass over the commands puts each on its menu, on the window itself, or nowhere. Every action
 * made here ends in the same run callback, and the two maps filled on the way answer later lookups
 * by menu and by command.
 */
#include "CommandMenus.h"

#include "MenuItemAccessible.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace velmora::qt {

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QKeySequence KeysOf(const core::Shortcut& shortcut) {
    return QKeySequence(QString::fromStdString(core::ShortcutText(shortcut)),
                        QKeySequence::PortableText);
}

// A caption's blanks place it in the bar or the menu; a screen reader would
// speak them, so the accessible name is the caption without them.
QString SpokenCaption(std::string_view caption) {
    return QString::fromStdString(core::VisibleCaption(caption)).trimmed();
}

} // namespace

CommandMenus::CommandMenus(QMainWindow& window, Run run) : QObject(&window) {
    for (const core::MenuRow& menu : core::MenuBar()) {
        QMenu* shown = window.menuBar()->addMenu(Text(menu.caption));
        shown->setAccessibleName(SpokenCaption(menu.caption));
        SetMenuItemAccessibleName(*shown->menuAction(), SpokenCaption(menu.caption));
        // Filled before the command loop, whose at() throws for a menu that has no row in the menu
        // table.
        menus_[menu.menu] = shown;
    }
    for (const core::CommandRow& row : core::CommandTable()) {
        QAction* action = nullptr;
        if (row.menu != core::Menu::None) {
            action = menus_.at(row.menu)->addAction(Text(row.menuCaption));
            action->setCheckable(row.checkable);
            SetMenuItemAccessibleName(*action, SpokenCaption(row.menuCaption));
        } else if (row.shortcut.Exists()) {
            // On the window itself, so that the key works wherever the
            // focus is in it.
            action = new QAction(Text(row.accessibleName), &window);
            window.addAction(action);
        } else {
            // With neither a menu nor a key no action is made, and Action gives nullptr for this
            // command.
            continue;
        }
        if (row.shortcut.Exists()) {
            action->setShortcut(KeysOf(row.shortcut));
            action->setShortcutContext(Qt::WindowShortcut);
        }
        // Copied, so that the lambda holds the value itself and not a reference into the loop.
        const core::Command command = row.command;
        QObject::connect(action, &QAction::triggered, &window, [run, command] { run(command); });
        actions_[command] = action;
    }
}

QAction* CommandMenus::Action(core::Command command) const {
    const auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

// A command without an action is passed over. setChecked does not emit triggered, so setting a
// mark does not run the command.
void CommandMenus::SetChecked(core::Command command, bool checked) {
    if (QAction* action = Action(command)) {
        action->setChecked(checked);
    }
}

} // namespace velmora::qt
