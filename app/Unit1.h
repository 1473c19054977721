// The main window: the text field, the code field, the column of command
// labels, the "Lines" check box and the menu. Every command is the core's
// (core/Window.h); this class builds the widgets, draws the menus and
// shortcuts from the core's command table, and forwards each as a Command.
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

class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    // With the platform's own dialogs.
    explicit TForm1(QWidget* parent = nullptr);
    // With the given dialogs (tests answer them from a script).
    explicit TForm1(velmora::dialogs::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label1 = nullptr;                      // "THE CODE IS LATENT"
    QLabel* Label2 = nullptr;                      // "CODE"
    QLabel* Label3 = nullptr;                      // "THE TEXT"
    QLabel* Label4 = nullptr;                      // "THE TEXT IS LATENT"
    velmora::platform::MemoField* Memo1 = nullptr; // the text field
    velmora::platform::MemoField* memo2 = nullptr; // the code field
    QCheckBox* CheckBox1 = nullptr;                // "Lines"

    velmora::platform::CommandLabel* Label5 = nullptr;  // "Open"     text
    velmora::platform::CommandLabel* Label6 = nullptr;  // "Save"     text
    velmora::platform::CommandLabel* Label7 = nullptr;  // "Cipher"
    velmora::platform::CommandLabel* Label8 = nullptr;  // "Decode"
    velmora::platform::CommandLabel* Label23 = nullptr; // "Allocate" text
    velmora::platform::CommandLabel* Label10 = nullptr; // "Hide"     text
    velmora::platform::CommandLabel* Label9 = nullptr;  // "Show"     text
    velmora::platform::CommandLabel* Label11 = nullptr; // "Clear"    text
    velmora::platform::CommandLabel* Label13 = nullptr; // "Open"     code
    velmora::platform::CommandLabel* Label14 = nullptr; // "Save"     code
    velmora::platform::CommandLabel* Label16 = nullptr; // "Hide"     code
    velmora::platform::CommandLabel* Label15 = nullptr; // "Show"     code
    velmora::platform::CommandLabel* Label25 = nullptr; // "Allocate" code
    velmora::platform::CommandLabel* Label17 = nullptr; // "Clear"    code
    velmora::platform::CommandLabel* Label18 = nullptr; // "Close"

    QMenuBar* MainMenu1 = nullptr;
    QMenu* men1 = nullptr; // " Text"
    QMenu* men2 = nullptr; // "Code"
    QMenu* men3 = nullptr; // "Help"
    QAction* met1 = nullptr;
    QAction* met2 = nullptr;
    QAction* met3 = nullptr;
    QAction* met4 = nullptr;
    QAction* met5 = nullptr;
    QAction* met6 = nullptr;
    QAction* met7 = nullptr;
    QAction* met8 = nullptr;
    QAction* met9 = nullptr;
    QAction* met10 = nullptr;
    QAction* men4 = nullptr;
    QAction* men5 = nullptr;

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
    bool TakesDrop(const QDropEvent* event) const;

    std::unique_ptr<velmora::dialogs::Dialogs> ownDialogs_;
    velmora::dialogs::Dialogs& dialogs_;
    std::unique_ptr<Core> core_;
    velmora::platform::AnchorSet* panel1Anchors_ = nullptr;
    velmora::platform::AnchorSet* panel2Anchors_ = nullptr;
    velmora::qt::CommandMenus* menus_ = nullptr;
};

// The program's one main window.
extern TForm1* Form1;
