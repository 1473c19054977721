// The main window: the text field, the code field, the column of command
// labels, the "Lines" check box and the menu.
#pragma once

#include "Cipher.h"
#include "core/DisplaySettings.h"
#include "platform/CommandLabel.h"
#include "platform/Dialogs.h"
#include "platform/MemoField.h"

#include <QMainWindow>
#include <QStringList>

#include <filesystem>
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

    // True while "Cipher" works and lets the window process events.
    bool CipherRunning() const { return cipherRunning_; }

    // For tests: runs inside "Cipher" after each block's pending events.
    void SetBetweenBlocksHook(std::function<void()> hook) { betweenBlocksHook_ = std::move(hook); }

    // Loads the first of the files dropped onto the window; dropEvent calls
    // it once the drag is over.
    void DropFiles(const QStringList& paths);
    // Where the drop reads the Ctrl key from (tests set their own).
    using KeyboardState = std::function<Qt::KeyboardModifiers()>;
    void SetKeyboardState(KeyboardState state) { keyboardState_ = std::move(state); }

  public slots:
    void Label5Click();  // open a text file
    void Label6Click();  // save the text
    void Label7Click();  // "Cipher"
    void Label8Click();  // "Decode"
    void Label9Click();  // show the text field
    void Label10Click(); // hide the text field
    void Label11Click(); // clear the text field
    void Label13Click(); // open a code file
    void Label14Click(); // save the code
    void Label15Click(); // show the code field
    void Label16Click(); // hide the code field
    void Label17Click(); // clear the code field
    void Label18Click(); // close
    void Label23Click(); // select the whole text field
    void Label25Click(); // select the whole code field
    void met3Click();    // font of the text field
    void met4Click();    // background colour of the text field
    void met5Click();    // wrapping of the text field
    void met8Click();    // font of the code field
    void met9Click();    // background colour of the code field
    void met10Click();   // wrapping of the code field
    void men4Click();    // help window
    void men5Click();    // program site

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void Build();
    void CreateComponents();
    void CreateFieldColumn();
    void CreateCommandColumn();
    void CreateMenu();
    void ConnectCommands();
    void FormCreate();
    void ApplySettings();
    void AcceptDroppedFiles();

    // Every command runs through here: none starts while "Cipher" works,
    // and an error escaping one goes to the default error handler.
    void Command(const std::function<void()>& body);

    bool ApplyTableRule();
    void Cipher();
    void Decode();
    void CipherBetweenBlocks();

    // Files (Unit1Files.cpp).
    void OpenFile(velmora::platform::MemoField* field, velmora::dialogs::FileRole role);
    void SaveFile(const velmora::platform::MemoField* field, velmora::dialogs::FileRole role);
    void LoadFile(velmora::platform::MemoField* field, const QString& name);
    bool TakesDrop(const QDropEvent* event) const;

    // Display settings (Unit1Settings.cpp).
    std::filesystem::path SettingsFile() const;
    velmora::platform::MemoField* FieldOf(velmora::settings::Field field) const;
    std::int32_t& CarryOf(velmora::settings::Field field);
    void ApplyFieldSettings(velmora::settings::Field field,
                            const velmora::settings::FieldSettings& values);
    void ChooseFont(velmora::settings::Field field);
    void ChooseBackground(velmora::settings::Field field);
    void SwitchCarry(velmora::settings::Field field);

    std::unique_ptr<velmora::dialogs::Dialogs> ownDialogs_;
    velmora::dialogs::Dialogs& dialogs_;
    KeyboardState keyboardState_;

    velmora::CodeTable codeTable_;
    std::filesystem::path SettingsDir;
    std::int32_t TextCarry = velmora::settings::kTextCarryStart;
    std::int32_t CodeCarry = velmora::settings::kCodeCarryStart;
    // The colour values the settings file gets, per field (text, code): the
    // dialogs start from them, and a field in its designed look has the
    // system colours.
    velmora::settings::ColorValue fontColor_[2] = {velmora::settings::kWindowTextColor,
                                                   velmora::settings::kWindowTextColor};
    velmora::settings::ColorValue background_[2] = {
        velmora::settings::SystemColor(velmora::settings::kSystemWindow),
        velmora::settings::SystemColor(velmora::settings::kSystemWindow)};
    bool cipherRunning_ = false;
    std::function<void()> betweenBlocksHook_;
    velmora::platform::AnchorSet* panel1Anchors_ = nullptr;
    velmora::platform::AnchorSet* panel2Anchors_ = nullptr;
};

// The program's one main window.
extern TForm1* Form1;
