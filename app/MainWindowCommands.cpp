// The main window's commands: each click, menu item and close goes to the
// core, which decides what happens.
#include "HelpWindow.h"
#include "MainWindowCore.h"

#include <QCloseEvent>

using velmora::core::FieldId;

MainWindow::Core::Core(MainWindow& owner, velmora::dialogs::Dialogs& dialogs)
    : textAdapter(owner.textField), codeAdapter(owner.codeField), textCaption(owner.textCaption),
      textLatent(owner.textLatentCaption), textHide(owner.hideTextLabel),
      textShow(owner.showTextLabel), codeCaption(owner.codeCaption),
      codeLatent(owner.codeLatentCaption), codeHide(owner.hideCodeLabel),
      codeShow(owner.showCodeLabel), lines(owner.linesBox),
      platform(&owner, dialogs,
               [] {
                   if (theHelpWindow != nullptr)
                       theHelpWindow->exec();
               }),
      window({{textAdapter, textCaption, textLatent, textHide, textShow},
              {codeAdapter, codeCaption, codeLatent, codeHide, codeShow},
              lines},
             platform) {}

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

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!core_->window.MayClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::OpenText() {
    core_->window.Open(FieldId::Text);
}

void MainWindow::SaveText() {
    core_->window.Save(FieldId::Text);
}

void MainWindow::Cipher() {
    core_->window.Cipher();
}

void MainWindow::Decode() {
    core_->window.Decode();
}

void MainWindow::ShowText() {
    core_->window.Show(FieldId::Text);
}

void MainWindow::HideText() {
    core_->window.Hide(FieldId::Text);
}

void MainWindow::ClearText() {
    core_->window.Clear(FieldId::Text);
}

void MainWindow::OpenCode() {
    core_->window.Open(FieldId::Code);
}

void MainWindow::SaveCode() {
    core_->window.Save(FieldId::Code);
}

void MainWindow::ShowCode() {
    core_->window.Show(FieldId::Code);
}

void MainWindow::HideCode() {
    core_->window.Hide(FieldId::Code);
}

void MainWindow::ClearCode() {
    core_->window.Clear(FieldId::Code);
}

void MainWindow::CloseWindow() {
    core_->window.Close();
}

void MainWindow::AllocateText() {
    core_->window.Allocate(FieldId::Text);
}

void MainWindow::AllocateCode() {
    core_->window.Allocate(FieldId::Code);
}

void MainWindow::ChooseTextFont() {
    core_->window.ChooseFont(FieldId::Text);
}

void MainWindow::ChooseTextColor() {
    core_->window.ChooseColor(FieldId::Text);
}

void MainWindow::SwitchTextCarry() {
    core_->window.SwitchCarry(FieldId::Text);
}

void MainWindow::ChooseCodeFont() {
    core_->window.ChooseFont(FieldId::Code);
}

void MainWindow::ChooseCodeColor() {
    core_->window.ChooseColor(FieldId::Code);
}

void MainWindow::SwitchCodeCarry() {
    core_->window.SwitchCarry(FieldId::Code);
}

void MainWindow::ShowHelp() {
    core_->window.Help();
}

void MainWindow::OpenProgramSite() {
    core_->window.ProgramSite();
}
