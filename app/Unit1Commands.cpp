// The main window's commands that act on the fields directly, the help
// window and the program site.
#include "Unit1.h"
#include "Unit2.h"

#include "core/ProgramInfo.h"
#include "platform/ErrorHandler.h"

#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

void TForm1::Command(const std::function<void()>& body) {
    // "Cipher" lets events run between its blocks; a click that arrives
    // then is dropped, so nothing can change what it reads or rebuild the
    // code table under it.
    if (cipherRunning_)
        return;
    velmora::platform::RunCommand(body);
}

void TForm1::Label10Click() {
    Command([this] {
        Memo1->hide();
        Label3->hide();
        Label4->show();
        Label9->show();
        Label10->hide();
    });
}

void TForm1::Label9Click() {
    Command([this] {
        Memo1->show();
        Label4->hide();
        Label3->show();
        Label9->hide();
        Label10->show();
    });
}

void TForm1::Label16Click() {
    Command([this] {
        memo2->hide();
        Label2->hide();
        Label1->show();
        Label15->show();
        Label16->hide();
    });
}

void TForm1::Label15Click() {
    Command([this] {
        memo2->show();
        Label1->hide();
        Label2->show();
        Label15->hide();
        Label16->show();
    });
}

void TForm1::Label23Click() {
    Command([this] {
        Memo1->TakeFocus();
        Memo1->SelectAll();
    });
}

void TForm1::Label25Click() {
    Command([this] {
        memo2->TakeFocus();
        memo2->SelectAll();
    });
}

void TForm1::Label11Click() {
    Command([this] { Memo1->Clear(); });
}

void TForm1::Label17Click() {
    Command([this] {
        memo2->Clear();
        // The table on hand belongs to a code that is no longer on the
        // screen: the next "Cipher" or "Decode" must not use it silently.
        memo2->SetModified(true);
    });
}

void TForm1::Label18Click() {
    Command([this] { close(); });
}

void TForm1::men4Click() {
    Command([] {
        if (Form2 != nullptr)
            Form2->exec();
    });
}

void TForm1::men5Click() {
    // Whether a browser opens is the desktop's business; a failure is not
    // reported.
    Command([] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(velmora::kWebAddress))); });
}
