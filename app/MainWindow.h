// The main window: the text field, the code field, the column of command
// labels, the "Lines" check box and the menu. Every command is the core's
// (core/Window.h); this class builds the widgets and forwards to it.
#pragma once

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
    QAction* helpItem = nullptr;
    QAction* programSiteItem = nullptr;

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

  public slots:
    void OpenText();        // open a text file
    void SaveText();        // save the text
    void Cipher();          // "Cipher"
    void Decode();          // "Decode"
    void ShowText();        // show the text field
    void HideText();        // hide the text field
    void ClearText();       // clear the text field
    void OpenCode();        // open a code file
    void SaveCode();        // save the code
    void ShowCode();        // show the code field
    void HideCode();        // hide the code field
    void ClearCode();       // clear the code field
    void CloseWindow();     // close
    void AllocateText();    // select the whole text field
    void AllocateCode();    // select the whole code field
    void ChooseTextFont();  // font of the text field
    void ChooseTextColor(); // background colour of the text field
    void SwitchTextCarry(); // wrapping of the text field
    void ChooseCodeFont();  // font of the code field
    void ChooseCodeColor(); // background colour of the code field
    void SwitchCodeCarry(); // wrapping of the code field
    void ShowHelp();        // help window
    void OpenProgramSite(); // program site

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
    void ConnectCommands();
    void ConnectCore();
    bool TakesDrop(const QDropEvent* event) const;

    std::unique_ptr<velmora::dialogs::Dialogs> ownDialogs_;
    velmora::dialogs::Dialogs& dialogs_;
    std::unique_ptr<Core> core_;
    velmora::platform::AnchorSet* panel1Anchors_ = nullptr;
    velmora::platform::AnchorSet* panel2Anchors_ = nullptr;
};

// The program's one main window.
extern MainWindow* theMainWindow;
