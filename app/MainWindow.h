// The main window: the text field, the code field, the column of command
// labels, the "Lines" check box and the menu. Every command is the core's
// (core/Window.h); this class builds the widgets and forwards to it.
#pragma once

#include "core/Commands.h"
#include "platform/CommandLabel.h"
#include "platform/Dialogs.h"
#include "platform/MemoField.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;

namespace velmora::platform {
class AnchorSet;
}
namespace velmora::qt {
class CommandMenus;
}

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    // With the platform's own dialogs.
    explicit MainWindow(QWidget* parent = nullptr);
    // With the given dialogs (tests answer them from a script).
    explicit MainWindow(velmora::dialogs::Dialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    QFrame* panel = nullptr;
    QFrame* commandColumn = nullptr;
    QLabel* codeLatentCaption = nullptr;               // "THE CODE IS LATENT"
    QLabel* codeCaption = nullptr;                     // "CODE"
    QLabel* textCaption = nullptr;                     // "THE TEXT"
    QLabel* textLatentCaption = nullptr;               // "THE TEXT IS LATENT"
    velmora::platform::MemoField* textField = nullptr; // the text field
    velmora::platform::MemoField* codeField = nullptr; // the code field
    QCheckBox* linesBox = nullptr;                     // "Lines"
    QLabel* strongCaption = nullptr; // "Strong", shown while the strong cipher is on

    velmora::platform::CommandLabel* openTextLabel = nullptr;     // "Open"     text
    velmora::platform::CommandLabel* saveTextLabel = nullptr;     // "Save"     text
    velmora::platform::CommandLabel* cipherLabel = nullptr;       // "Cipher"
    velmora::platform::CommandLabel* decodeLabel = nullptr;       // "Decode"
    velmora::platform::CommandLabel* allocateTextLabel = nullptr; // "Allocate" text
    velmora::platform::CommandLabel* hideTextLabel = nullptr;     // "Hide"     text
    velmora::platform::CommandLabel* showTextLabel = nullptr;     // "Show"     text
    velmora::platform::CommandLabel* clearTextLabel = nullptr;    // "Clear"    text
    velmora::platform::CommandLabel* openCodeLabel = nullptr;     // "Open"     code
    velmora::platform::CommandLabel* saveCodeLabel = nullptr;     // "Save"     code
    velmora::platform::CommandLabel* hideCodeLabel = nullptr;     // "Hide"     code
    velmora::platform::CommandLabel* showCodeLabel = nullptr;     // "Show"     code
    velmora::platform::CommandLabel* allocateCodeLabel = nullptr; // "Allocate" code
    velmora::platform::CommandLabel* clearCodeLabel = nullptr;    // "Clear"    code
    velmora::platform::CommandLabel* closeLabel = nullptr;        // "Close"

    QMenuBar* mainMenu = nullptr;
    QMenu* textMenu = nullptr; // " Text"
    QMenu* codeMenu = nullptr; // "Code"
    QMenu* helpMenu = nullptr; // "Help"
    QAction* openTextItem = nullptr;
    QAction* saveTextItem = nullptr;
    QAction* textFontItem = nullptr;
    QAction* textColorItem = nullptr;
    QAction* textCarryItem = nullptr;
    QAction* openCodeItem = nullptr;
    QAction* saveCodeItem = nullptr;
    QAction* codeFontItem = nullptr;
    QAction* codeColorItem = nullptr;
    QAction* codeCarryItem = nullptr;
    QAction* strongItem = nullptr;
    QAction* helpItem = nullptr;
    QAction* programSiteItem = nullptr;

    // What a label, menu item or shortcut runs: the core's command.
    void Run(velmora::core::Command command);
    // The command's menu item, or the window's action of a command that has
    // only a shortcut.
    QAction* Action(velmora::core::Command command) const;

    // True while "Cipher" works and lets the window process events.
    bool CipherRunning() const;

    // For tests: runs inside "Cipher" after each block's pending events.
    void SetBetweenBlocksHook(std::function<void()> hook);

    // Loads the first of the files dropped onto the window; dropEvent calls
    // it once the drag is over.
    void DropFiles(const QStringList& paths);
    // Where the drop reads the Ctrl key from (tests set their own).
    using KeyboardState = std::function<Qt::KeyboardModifiers()>;
    void SetKeyboardState(KeyboardState state);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    struct Core;

    void Build();
    void CreateComponents();
    void CreateFieldColumn();
    void CreateCommandColumn();
    void CreateMenu();
    void ConnectLabels();
    void ConnectCore();
    bool AcceptDrop(QDropEvent* event);

    std::unique_ptr<velmora::dialogs::Dialogs> ownDialogs_;
    velmora::dialogs::Dialogs& dialogs_;
    std::unique_ptr<Core> core_;
    velmora::platform::AnchorSet* panel1Anchors_ = nullptr;
    velmora::platform::AnchorSet* panel2Anchors_ = nullptr;
    velmora::qt::CommandMenus* menus_ = nullptr;
};

// The program's one main window.
extern MainWindow* theMainWindow;
