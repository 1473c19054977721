// The main window's commands: each click, menu item, shortcut and close goes
// to the core, which decides what happens.
#include "CommandMenus.h"
#include "Unit1Core.h"
#include "Unit2.h"

#include <QCloseEvent>

// Wraps widgets that must already exist, since their pointers are copied now. Members are built in
// the order the struct declares them, so window has to stay last: it is given the views and the
// platform.
TForm1::Core::Core(TForm1& form, velmora::dialogs::Dialogs& dialogs)
    : textField(form.Memo1), codeField(form.memo2), textCaption(form.Label3),
      textLatent(form.Label4), textHide(form.Label10), textShow(form.Label9),
      codeCaption(form.Label2), codeLatent(form.Label1), codeHide(form.Label16),
      codeShow(form.Label15), lines(form.CheckBox1),
      platform(
          &form, dialogs,
          [] {
              // Without a help window the request does nothing; exec otherwise blocks until that
              // window is closed.
              if (Form2 != nullptr)
                  Form2->exec();
          },
          [&form](velmora::core::Command command, bool checked) {
              // menus_ is read through the form at each call.
              form.menus_->SetChecked(command, checked);
          }),
      window({{textField, textCaption, textLatent, textHide, textShow},
              {codeField, codeCaption, codeLatent, codeHide, codeShow},
              lines},
             platform) {}

void TForm1::ConnectCore() {
    core_ = std::make_unique<Core>(*this, dialogs_);
}

bool TForm1::CipherRunning() const {
    return core_->window.CipherRunning();
}

void TForm1::SetBetweenBlocksHook(std::function<void()> hook) {
    core_->window.SetBetweenBlocksHook(std::move(hook));
}

void TForm1::SetKeyboardState(KeyboardState state) {
    core_->platform.SetKeyboardState(std::move(state));
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open, whether the user or the core's own CloseWindow
    // asked.
    if (!core_->window.MayClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// Needs the core, so it may be called only after ConnectCore.
void TForm1::Run(velmora::core::Command command) {
    core_->window.Run(command);
}
