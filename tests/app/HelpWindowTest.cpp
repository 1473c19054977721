// The help window and "Program site".
#include "WindowFixture.h"
#include "core/HelpText.h"
#include "core/ProgramInfo.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

// Checks the help window's text, size and buttons, shows it twice from the menu, and catches the
// address that "Program site" opens. The catcher stands in for the browser: Qt calls its slot by
// name, which is why it needs Q_OBJECT and the moc include at the end.
class UrlCatcher : public QObject {
    Q_OBJECT

  public:
    QList<QUrl> urls;

  public slots:
    void Open(const QUrl& url) { urls << url; }
};

class HelpWindowTest : public WindowFixture {};

TEST_F(HelpWindowTest, HoldsTheHelpTextWithItsLineBreaks) {
    EXPECT_EQ(theHelpWindow->helpText->Text(), velmora::core::HelpText());
    EXPECT_EQ(theHelpWindow->helpText->Text().substr(0, 9), u"Program \"");
}

TEST_F(HelpWindowTest, IsFixedInSizeAndItsTextCannotBeChanged) {
    // Equal minimum and maximum sizes are what keeps the window from being resized.
    EXPECT_EQ(theHelpWindow->minimumSize(), QSize(491, 380));
    EXPECT_EQ(theHelpWindow->maximumSize(), QSize(491, 380));
    const Qt::WindowFlags flags = theHelpWindow->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_EQ(theHelpWindow->windowTitle(), QStringLiteral("Help"));
    EXPECT_TRUE(theHelpWindow->helpText->ReadOnly());
}

TEST_F(HelpWindowTest, HelpShowsTheSameWindowModallyEachTime) {
    const std::u16string before = theHelpWindow->helpText->Text();
    std::vector<bool> modal;
    for (int showing = 0; showing < 2; ++showing) {
        // trigger() returns only once the modal window closes, so the checks are queued beforehand
        // and run inside its event loop. They must end with close(), or the test would hang.
        QTimer::singleShot(0, [&] {
            modal.push_back(QApplication::activeModalWidget() == theHelpWindow &&
                            theHelpWindow->isVisible());
            // The keys below go to the focused widget, so the window has to be active first.
            EXPECT_TRUE(QTest::qWaitForWindowActive(theHelpWindow));
            theHelpWindow->helpText->TakeFocus();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
            theHelpWindow->close();
        });
        form->helpItem->trigger();
        EXPECT_FALSE(theHelpWindow->isVisible());
    }
    EXPECT_EQ(modal, (std::vector<bool>{true, true}));
    EXPECT_EQ(theHelpWindow->helpText->Text(), before);
    EXPECT_TRUE(messages.empty());
}

TEST_F(HelpWindowTest, ProgramSiteHandsTheAddressToTheDesktop) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    form->programSiteItem->trigger();
    // Qt keeps a pointer to the catcher, so the handler is removed before the catcher goes out of
    // scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl(QString::fromLatin1(velmora::kWebAddress))});
    EXPECT_TRUE(messages.empty());
}

} // namespace

#include "HelpWindowTest.moc"
