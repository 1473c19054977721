// Starts the program: the main window, the hidden help window, and the event
// loop until the main window is closed.
#include "HelpWindow.h"
#include "MainWindow.h"
#include "TextFile.h"
#include "core/Messages.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <clocale>
#include <cstdio>
#include <exception>
#include <string>

namespace {

int Run() {
    // The main window is the one top-level window without an owner, so it
    // alone stands on the task bar; the help window is owned by it.
    MainWindow form1;
    theMainWindow = &form1;
    HelpWindow form2(&form1);
    theHelpWindow = &form2;

    form1.show();
    const int result = QApplication::exec();
    theHelpWindow = nullptr;
    theMainWindow = nullptr;
    return result;
}

} // namespace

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

    // Each command and the start catch their own errors; anything else that
    // gets this far (the windows could not even be made) is said, not
    // left to end the program without a word.
    try {
        return Run();
    } catch (...) {
        theHelpWindow = nullptr;
        theMainWindow = nullptr;
        const std::string text = velmora::core::ErrorText(std::current_exception());
        try {
            QMessageBox::critical(nullptr, QStringLiteral("Velmora"), QString::fromStdString(text));
        } catch (...) {
            std::fprintf(stderr, "velmora: %s\n", text.c_str());
        }
        return 1;
    }
}
