// The main window's commands: each click, menu item, shortcut and close goes
// to the core, which decides what happens.
#include "CommandMenus.h"
#include "HelpWindow.h"
#include "MainWindowCore.h"

#include <QCloseEvent>

// The members are initialised in the order the struct declares them: the adapters first, then the
// platform, then the window, whose initialiser uses all of those. A member moved below window
// would be passed on before it is built.
MainWindow::Core::Core(MainWindow& owner, velmora::dialogs::Dialogs& dialogs)
    : textAdapter(owner.textField), codeAdapter(owner.codeField), textCaption(owner.textCaption),
      textLatent(owner.textLatentCaption), textHide(owner.hideTextLabel),
      textShow(owner.showTextLabel), codeCaption(owner.codeCaption),
      codeLatent(owner.codeLatentCaption), codeHide(owner.hideCodeLabel),
      codeShow(owner.showCodeLabel), lines(owner.linesBox),
      platform(
          &owner, dialogs,
          [] {
              // Looked up at each call, so the help window may be created after the main one. exec
              // returns once the dialog is closed.
              if (theHelpWindow != nullptr)
                  theHelpWindow->exec();
          },
          [&owner](velmora::core::Command command, bool checked) {
              // menus_ is there already, since CreateMenu runs before the core is made.
              owner.menus_->SetChecked(command, checked);
              if (command == velmora::core::Command::Strong)
                  owner.strongCaption->setVisible(checked);
          }),
      window({{textAdapter, textCaption, textLatent, textHide, textShow},
              {codeAdapter, codeCaption, codeLatent, codeHide, codeShow},
              lines},
             platform) {}

// The constructor reads the widget pointers from this window, which are null until
// CreateComponents has run.
void MainWindow::ConnectCore() {
    core_ = std::make_unique<Core>(*this, dialogs_);
}

bool MainWindow::CipherRunning() const {
    return core_->window.CipherRunning();
}

void MainWindow::SetBetweenBlocksHook(std::function<void()> hook) {
    core_->window.SetBetweenBlocksHook(std::move(hook));
}

void MainWindow::SetKeyboardState(KeyboardState state) {
    core_->platform.SetKeyboardState(std::move(state));
}

// The core is asked first; an ignored close event leaves the window open.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!core_->window.MayClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::Run(velmora::core::Command command) {
    core_->window.Run(command);
}
