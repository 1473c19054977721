/*
 * Builds a fixed-size dialog that holds one read-only field with the help text. The constructor
 * sets the look of the window, then creates the field and fills it once from HelpLines. Showing
 * the dialog centres it on the primary screen, so a place the user dragged it to is not kept for
 * the next time.
 */
#include "Unit2.h"

#include "core/ProgramInfo.h"
#include "platform/Fonts.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

TForm2* Form2 = nullptr;

namespace {

const QColor kAqua{0, 255, 255};

} // namespace

// Each list item is one line of the text; a literal split over two source lines still makes one
// item. The author line fills both its places in a single arg call, so a "%2" inside the first
// value would stay as it is. The empty item at the end makes the joined text finish with a line
// break.
QStringList TForm2::HelpLines() {
    const QString program = QString::fromLatin1(velmora::kProgramName);
    return {
        QStringLiteral("Program \"%1\" reliably ciphers the text, change of anyone").arg(program),
        QStringLiteral("Symbol of a code, does not possible decoding of the text."),
        QStringLiteral("To cipher the text it is necessary in a field the text in a message the "
                       "text. In a"),
        QStringLiteral(
            "field a code In a message a code which will consist of any text, or any set"),
        QStringLiteral("Symbols. The code can be any size."),
        QStringLiteral("If to include a tag of \"line\" which is located in left bottom"),
        QStringLiteral("To corner of a window the ciphered text will be displayed by a column of"),
        QStringLiteral("figures."),
        QStringLiteral("Then to press the button to cipher. To decode the text it is necessary in"),
        QStringLiteral("Field the text in a message the ciphered text. In a field a code in a "
                       "message"),
        QStringLiteral("a code and To click by the button to decode."),
        QStringLiteral("For that that the code is not seen on the screen of the monitor it would "
                       "be"),
        QStringLiteral("necessary to click  By the button to hide."),
        QStringLiteral("To show a code, to click by the button to show."),
        QStringLiteral("In the ciphered text it is possible in a message the explanatory text, in "
                       "it(him)"),
        QStringLiteral("not"),
        QStringLiteral("At the request of the user I can make the same program, but"),
        QStringLiteral("Already with other internal coding, the program will be individual."),
        QStringLiteral("Author of the program: %1. Version %2")
            .arg(QString::fromLatin1(velmora::kMaintainers),
                 QString::fromLatin1(velmora::kVersion)),
        QString::fromLatin1(velmora::kEmailAddress),
        QString::fromLatin1(velmora::kWebAddress),
        QString::fromLatin1(velmora::kSourceAddress),
        QString(),
    };
}

// CustomizeWindowHint drops the default title bar hints, so just those named after it are asked
// for: no minimise or maximise button.
TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Help"));
    setWindowIcon(QIcon(QStringLiteral(":/velmora.svg")));
    setFixedSize(491, 380);
    setFont(velmora::platform::DesignFont(11));
    setCursor(Qt::PointingHandCursor);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kAqua);
    setPalette(palette);
    setAutoFillBackground(true);

    Memo1 = new velmora::platform::MemoField(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(10, 10, 473, 358);
    Memo1->setFont(velmora::platform::DesignFont(13));
    Memo1->SetBackgroundColor(kAqua);
    Memo1->SetScrollBars(velmora::platform::ScrollBars::Vertical);
    Memo1->SetReadOnly(true);
    Memo1->SetAccessibleName(QStringLiteral("Help"));
    Memo1->SetText(HelpLines().join(QStringLiteral("\r\n")).toStdU16String());
}

void TForm2::showEvent(QShowEvent* event) {
    // On an available area of 1920 by 1040 at the origin, its centre (959, 519) less the dialog's
    // own (245, 189) gives (714, 330) as the top left corner. Without a screen the position is
    // left alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
