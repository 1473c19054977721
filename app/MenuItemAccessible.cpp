/*
 * Gives menu items and menu bar entries a spoken name apart from their caption.
 * SetMenuItemAccessibleName stores the name as a property of the action and, at its first call,
 * installs a factory with QAccessible. The factory answers for actions that carry the property and
 * wraps each in an interface that reads its name, place and state from the live action and from
 * the menu or bar showing it. Both are held weakly, so an interface that outlives either reports
 * itself invalid.
 */
#include "MenuItemAccessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace velmora::qt {
namespace {

// Marks an action as one of ours; the factory leaves every other action to
// the toolkit.
constexpr const char* kNameProperty = "velmoraAccessibleName";

// The menu or menu bar that shows the action: the menu of an item, the bar
// of a menu's own entry (the menu itself does not list it).
QWidget* OwnerOf(QAction* action) {
    for (QObject* object : action->associatedObjects()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget && (qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget)) &&
            widget->actions().contains(action)) {
            return widget;
        }
    }
    // An action shown in no menu or bar, such as a shortcut held by the window alone, ends here
    // and gets no interface from the factory.
    return nullptr;
}

class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    MenuItemAccessible(QAction* action, QWidget* owner) : action_(action), owner_(owner) {}

    bool isValid() const override { return action_ && owner_; }
    QObject* object() const override { return action_; }
    // The native handle belongs to the top-level widget; a menu bar inside a window usually has
    // none of its own.
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override {
        return owner_ ? QAccessible::queryAccessibleInterface(owner_) : nullptr;
    }
    // A menu bar's entry holds its menu; an item holds nothing.
    int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index != 0 || childCount() == 0) {
            return nullptr;
        }
        // childCount was not 0, so the action is alive and has a menu.
        return QAccessible::queryAccessibleInterface(action_->menu());
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Compares the objects behind the interfaces, not the interface pointers.
        return child && childCount() == 1 && child->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* menu = child(0);
        return menu && menu->rect().contains(x, y) ? menu : nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!action_) {
            return {};
        }
        if (t == QAccessible::Name) {
            return action_->property(kNameProperty).toString();
        }
        if (t == QAccessible::Accelerator) {
            return Keys();
        }
        return {};
    }
    // The name is changed through SetMenuItemAccessibleName, so a text set from outside is
    // dropped.
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        QRect area;
        if (auto* menu = qobject_cast<QMenu*>(owner_)) {
            area = menu->actionGeometry(action_);
        } else if (auto* bar = qobject_cast<QMenuBar*>(owner_)) {
            area = bar->actionGeometry(action_);
        }
        // actionGeometry counts from the owner's corner, while accessibility wants screen
        // coordinates: an item at (4, 30) in a menu at (200, 100) is reported at (204, 130).
        return area.isValid() ? QRect(owner_->mapToGlobal(area.topLeft()), area.size()) : area;
    }

    QAccessible::Role role() const override {
        return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // An item of a closed menu counts as invisible even though its action is visible.
        s.invisible = !action_->isVisible() || !owner_->isVisible();
        s.disabled = !action_->isEnabled();
        s.focusable = !s.disabled;
        // Items are not widgets and cannot hold the keyboard focus, so the highlighted one is
        // reported as focused.
        s.focused = ActiveAction() == action_;
        s.hotTracked = s.focused;
        s.checkable = action_->isCheckable();
        s.checked = action_->isChecked();
        s.hasPopup = action_->menu() != nullptr;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) {
            // The cast is needed: the second base lies at another address in the object, and a
            // plain this turned into void* would point to the first.
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    QStringList actionNames() const override {
        if (!action_) {
            return {};
        }
        if (action_->menu()) {
            return {showMenuAction()};
        }
        return {action_->isCheckable() ? toggleAction() : pressAction()};
    }

    // After the call returns, as a click's comes: the command may open a
    // dialog with an event loop of its own, and the caller waits for its
    // answer until then.
    void doAction(const QString& name) override {
        // The name must be the one offered now: "toggle" on an item that is not checkable does
        // nothing.
        if (!isValid() || !actionNames().contains(name) || !action_->isEnabled()) {
            return;
        }
        if (action_->menu()) {
            QMetaObject::invokeMethod(
                owner_,
                [bar = QPointer<QMenuBar>(qobject_cast<QMenuBar*>(owner_)), action = action_] {
                    // Checked again because the call is queued, and the bar or the action may be
                    // gone when it runs.
                    if (bar && action) {
                        bar->setActiveAction(action);
                    }
                },
                Qt::QueuedConnection);
            return;
        }
        // trigger emits triggered as a click does, so the command takes its usual path. If the
        // action is deleted first, Qt drops the queued call.
        QMetaObject::invokeMethod(action_, &QAction::trigger, Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString& name) const override {
        if (actionNames().contains(name) && !Keys().isEmpty()) {
            return {Keys()};
        }
        return {};
    }

  private:
    QString Keys() const {
        // Written the way the platform shows its keys, so it can differ from the portable text the
        // shortcut was set from.
        return action_ ? action_->shortcut().toString(QKeySequence::NativeText) : QString();
    }

    QAction* ActiveAction() const {
        if (auto* menu = qobject_cast<QMenu*>(owner_)) {
            return menu->activeAction();
        }
        if (auto* bar = qobject_cast<QMenuBar*>(owner_)) {
            return bar->activeAction();
        }
        return nullptr;
    }

    QPointer<QAction> action_;
    QPointer<QWidget> owner_;
};

QAccessibleInterface* MenuItemFactory(const QString& className, QObject* object) {
    // Qt asks with the class name of the object and then of its base classes, so an action of a
    // derived class also arrives here under this name.
    if (className != QLatin1String(QAction::staticMetaObject.className())) {
        return nullptr;
    }
    auto* action = qobject_cast<QAction*>(object);
    if (!action || !action->property(kNameProperty).isValid()) {
        return nullptr;
    }
    QWidget* owner = OwnerOf(action);
    // nullptr means that this factory does not answer, and Qt goes on looking.
    return owner ? new MenuItemAccessible(action, owner) : nullptr;
}

} // namespace

void SetMenuItemAccessibleName(QAction& action, const QString& name) {
    // A static local is initialised once, so later calls do not install the factory again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(MenuItemFactory);
        return true;
    }();
    (void)factoryInstalled;
    // A second call for the same action replaces the name, and an existing interface reads the new
    // one.
    action.setProperty(kNameProperty, name);
}

} // namespace velmora::qt
