// The menu bar as screen readers walk it: each menu and item named as its
// caption is spoken (without the blanks that place it, nor the mnemonic's
// "&"), "Carry" a checkable item whose state follows its check mark, and an
// item's action running its command.
#include "WindowFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <vector>

namespace {

class MenuAccessibilityTest : public WindowFixture {
  protected:
    QAccessibleInterface* Bar() const {
        return QAccessible::queryAccessibleInterface(form->mainMenu);
    }
    static QAccessibleInterface* ItemOf(QAction* action) {
        return QAccessible::queryAccessibleInterface(action);
    }
};

struct MenuNames {
    const char* menu;
    std::vector<const char*> items;
};

// Walked down from the bar and back up, as a reader moves through it.
TEST_F(MenuAccessibilityTest, MenusAndItemsAreNamedWithoutBlanksOrMnemonics) {
    const MenuNames expected[] = {
        {"Text", {"Open", "Save", "Font", "Color", "Carry"}},
        {"Code", {"Open", "Save", "Font", "Color", "Carry", "Strong"}},
        {"Help", {"Help", "Program site"}},
    };
    QAccessibleInterface* bar = Bar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->childCount(), 3);
    for (int m = 0; m < bar->childCount(); ++m) {
        SCOPED_TRACE(expected[m].menu);
        QAccessibleInterface* entry = bar->child(m);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->role(), QAccessible::MenuItem);
        EXPECT_EQ(entry->text(QAccessible::Name), QString::fromUtf8(expected[m].menu));
        EXPECT_EQ(entry->parent(), bar);
        EXPECT_EQ(bar->indexOfChild(entry), m);

        ASSERT_EQ(entry->childCount(), 1);
        QAccessibleInterface* menu = entry->child(0);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->text(QAccessible::Name), QString::fromUtf8(expected[m].menu));
        EXPECT_EQ(entry->indexOfChild(menu), 0);
        ASSERT_EQ(menu->childCount(), static_cast<int>(expected[m].items.size()));
        for (int i = 0; i < menu->childCount(); ++i) {
            QAccessibleInterface* item = menu->child(i);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->role(), QAccessible::MenuItem);
            EXPECT_EQ(item->text(QAccessible::Name),
                      QString::fromUtf8(expected[m].items[static_cast<std::size_t>(i)]));
            EXPECT_EQ(item->parent(), menu);
            EXPECT_EQ(menu->indexOfChild(item), i);
            EXPECT_EQ(item->childCount(), 0);
        }
    }
    // The captions themselves keep their blanks and mnemonics.
    EXPECT_EQ(form->textMenu->title(), QStringLiteral(" &Text"));
    EXPECT_EQ(form->openTextItem->text(), QStringLiteral(" &Open"));
}

TEST_F(MenuAccessibilityTest, CarryIsCheckableAndTellsItsCheckMark) {
    for (QAction* carry : {form->textCarryItem, form->codeCarryItem}) {
        SCOPED_TRACE(carry->objectName().toStdString());
        QAccessibleInterface* item = ItemOf(carry);
        ASSERT_NE(item, nullptr);
        const bool before = carry->isChecked();
        EXPECT_TRUE(item->state().checkable);
        EXPECT_EQ(item->state().checked, before);
        QAccessibleActionInterface* action = item->actionInterface();
        ASSERT_NE(action, nullptr);
        ASSERT_EQ(action->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
        action->doAction(QAccessibleActionInterface::toggleAction());
        QApplication::processEvents();
        EXPECT_EQ(carry->isChecked(), !before);
        EXPECT_EQ(item->state().checked, !before);
        EXPECT_TRUE(item->state().checkable);
    }
    // An item without a check mark is not told as one.
    EXPECT_FALSE(ItemOf(form->openTextItem)->state().checkable);
}

// Pressed through its action, an item runs its command as a click does,
// and offers the key that runs the same command.
TEST_F(MenuAccessibilityTest, ItemsPressRunsItsCommandAndTellsItsKey) {
    dialogs.fileAnswers = {std::nullopt, std::nullopt};
    const std::pair<QAction*, const char*> items[] = {
        {form->openTextItem, "Ctrl+O"},
        {form->saveCodeItem, "Ctrl+Shift+S"},
    };
    for (const auto& [item, keys] : items) {
        QAccessibleActionInterface* action = ItemOf(item)->actionInterface();
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                  QStringList{QString::fromUtf8(keys)});
        action->doAction(QAccessibleActionInterface::pressAction());
        QApplication::processEvents();
    }
    ASSERT_EQ(dialogs.filesAsked.size(), 2u);
    EXPECT_FALSE(dialogs.filesAsked[0].save);
    EXPECT_EQ(dialogs.filesAsked[0].role, velmora::core::FileRole::Text);
    EXPECT_TRUE(dialogs.filesAsked[1].save);
    EXPECT_EQ(dialogs.filesAsked[1].role, velmora::core::FileRole::Code);
}

} // namespace
