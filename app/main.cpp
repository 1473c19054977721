// Starts the program: the main window, the hidden help window, and the event
// loop until the main window is closed.
#include "TextFile.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QApplication>
#include <QIcon>

#include <clocale>

int main(int argc, char* argv[]) {
    // No core dump holding the code; a file size limit fails a save instead
    // of ending the program; an interrupted save leaves no temporary file.
    velmora::textfile::PrepareProcess();
    // Files without a byte-order mark are read in the locale's encoding.
    std::setlocale(LC_ALL, "");

    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/velmora.svg")));
    // The desktop matches the running window to velmora.desktop by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora"));

    // The main window is the one top-level window without an owner, so it
    // alone stands on the task bar; the help window is owned by it.
    TForm1 form1;
    Form1 = &form1;
    TForm2 form2(&form1);
    Form2 = &form2;

    form1.show();
    const int result = QApplication::exec();
    Form2 = nullptr;
    Form1 = nullptr;
    return result;
}
