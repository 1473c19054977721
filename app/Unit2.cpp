#include "Unit2.h"

#include "core/HelpText.h"
#include "platform/Fonts.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

TForm2* Form2 = nullptr;

namespace {

const QColor kAqua{0, 255, 255};

} // namespace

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
    Memo1->SetText(velmora::core::HelpText());
}

void TForm2::showEvent(QShowEvent* event) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
