// Shows the main window with a sample text and code typed in and saves a
// picture of it, and of the help window if a second file is named:
// velmora_screenshot WINDOW.png [HELP.png] (see scripts/screenshot).
#include "MainWindow.h"
#include "HelpWindow.h"

#include <QApplication>
#include <QIcon>
#include <QTest>

#include <cstdio>

namespace {

void TypeInto(velmora::platform::MemoField* field, const QString& text) {
    field->TakeFocus();
    QTest::keyClicks(QApplication::focusWidget(), text);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: velmora_screenshot WINDOW.png [HELP.png]\n");
        return 2;
    }
    MainWindow form1;
    theMainWindow = &form1;
    HelpWindow form2(&form1);
    theHelpWindow = &form2;
    form1.show();
    form1.activateWindow();
    if (!QTest::qWaitForWindowActive(&form1))
        std::fprintf(stderr, "the window did not become active; typing anyway\n");

    TypeInto(form1.textField, QStringLiteral("Meet me at the old bridge at nine."));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    TypeInto(form1.textField, QStringLiteral("Bring the letters."));
    TypeInto(form1.codeField, QStringLiteral("grey heron over still water"));
    QTest::qWait(200);

    if (!form1.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    if (argc == 3) {
        form2.show();
        QTest::qWait(200);
        if (!form2.grab().save(QString::fromLocal8Bit(argv[2]))) {
            std::fprintf(stderr, "could not write %s\n", argv[2]);
            return 1;
        }
    }
    theHelpWindow = nullptr;
    theMainWindow = nullptr;
    return 0;
}
