/*
 * Builds a fixed-size dialog around one read-only field with the core's help text, and centres it
 * on the primary screen when it is shown.
 */
#include "HelpWindow.h"

#include "core/HelpText.h"
#include "platform/Fonts.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

HelpWindow* theHelpWindow = nullptr;

namespace {

const QColor kAqua{0, 255, 255};

} // namespace

HelpWindow::HelpWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Help"));
    setWindowIcon(QIcon(QStringLiteral(":/velmora.svg")));
    // The size cannot change, so the field needs no layout: it ends at 483 by 368, inside 491 by
    // 380.
    setFixedSize(491, 380);
    setFont(velmora::platform::DesignFont(11));
    setCursor(Qt::PointingHandCursor);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kAqua);
    setPalette(palette);
    setAutoFillBackground(true);

    // The dialog is the parent and deletes the field with itself.
    helpText = new velmora::platform::MemoField(this);
    helpText->setObjectName(QStringLiteral("helpText"));
    helpText->setGeometry(10, 10, 473, 358);
    helpText->setFont(velmora::platform::DesignFont(13));
    helpText->SetBackgroundColor(kAqua);
    helpText->SetScrollBars(velmora::platform::ScrollBars::Vertical);
    helpText->SetReadOnly(true);
    helpText->SetAccessibleName(QStringLiteral("Help"));
    helpText->SetText(velmora::core::HelpText());
}

// Centring here and not in the constructor brings a dialog that was dragged away back to the
// middle at its next showing. Without a screen it stays where it is.
void HelpWindow::showEvent(QShowEvent* event) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
