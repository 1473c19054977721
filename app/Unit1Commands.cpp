// The main window's commands: each click, menu item and close goes to the
// core, which decides what happens.
#include "Unit1Core.h"
#include "Unit2.h"

#include <QCloseEvent>

using velmora::core::FieldId;

TForm1::Core::Core(TForm1& form, velmora::dialogs::Dialogs& dialogs)
    : textField(form.Memo1), codeField(form.memo2), textCaption(form.Label3),
      textLatent(form.Label4), textHide(form.Label10), textShow(form.Label9),
      codeCaption(form.Label2), codeLatent(form.Label1), codeHide(form.Label16),
      codeShow(form.Label15), lines(form.CheckBox1), platform(&form, dialogs,
                                                              [] {
                                                                  if (Form2 != nullptr)
                                                                      Form2->exec();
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
    if (!core_->window.MayClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TForm1::Label5Click() {
    core_->window.Open(FieldId::Text);
}

void TForm1::Label6Click() {
    core_->window.Save(FieldId::Text);
}

void TForm1::Label7Click() {
    core_->window.Cipher();
}

void TForm1::Label8Click() {
    core_->window.Decode();
}

void TForm1::Label9Click() {
    core_->window.Show(FieldId::Text);
}

void TForm1::Label10Click() {
    core_->window.Hide(FieldId::Text);
}

void TForm1::Label11Click() {
    core_->window.Clear(FieldId::Text);
}

void TForm1::Label13Click() {
    core_->window.Open(FieldId::Code);
}

void TForm1::Label14Click() {
    core_->window.Save(FieldId::Code);
}

void TForm1::Label15Click() {
    core_->window.Show(FieldId::Code);
}

void TForm1::Label16Click() {
    core_->window.Hide(FieldId::Code);
}

void TForm1::Label17Click() {
    core_->window.Clear(FieldId::Code);
}

void TForm1::Label18Click() {
    core_->window.Close();
}

void TForm1::Label23Click() {
    core_->window.Allocate(FieldId::Text);
}

void TForm1::Label25Click() {
    core_->window.Allocate(FieldId::Code);
}

void TForm1::met3Click() {
    core_->window.ChooseFont(FieldId::Text);
}

void TForm1::met4Click() {
    core_->window.ChooseColor(FieldId::Text);
}

void TForm1::met5Click() {
    core_->window.SwitchCarry(FieldId::Text);
}

void TForm1::met8Click() {
    core_->window.ChooseFont(FieldId::Code);
}

void TForm1::met9Click() {
    core_->window.ChooseColor(FieldId::Code);
}

void TForm1::met10Click() {
    core_->window.SwitchCarry(FieldId::Code);
}

void TForm1::men4Click() {
    core_->window.Help();
}

void TForm1::men5Click() {
    core_->window.ProgramSite();
}
