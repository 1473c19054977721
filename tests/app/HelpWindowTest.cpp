// The help window and "Program site".
#include "core/ProgramInfo.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

class UrlCatcher : public QObject {
    Q_OBJECT

  public:
    QList<QUrl> urls;

  public slots:
    void Open(const QUrl& url) { urls << url; }
};

class HelpWindowTest : public WindowFixture {};

TEST_F(HelpWindowTest, HoldsTheFixedHelpTextLineByLine) {
    const QStringList lines = TForm2::HelpLines();
    ASSERT_EQ(lines.size(), 23);
    EXPECT_EQ(lines[0],
              QStringLiteral("Program \"Velmora\" reliably ciphers the text, change of anyone"));
    EXPECT_EQ(lines[12], QStringLiteral("necessary to click  By the button to hide."));
    EXPECT_EQ(
        lines[17],
        QStringLiteral("Already with other internal coding, the program will be individual."));
    EXPECT_TRUE(lines[18].contains(QString::fromLatin1(velmora::kMaintainers)));
    // The same version as velmora-cli --version and the package.
    EXPECT_TRUE(lines[18].endsWith(QStringLiteral(" " VELMORA_VERSION)));
    EXPECT_EQ(lines[19], QString::fromLatin1(velmora::kEmailAddress));
    EXPECT_EQ(lines[20], QString::fromLatin1(velmora::kWebAddress));
    EXPECT_EQ(lines[21], QString::fromLatin1(velmora::kSourceAddress));
    EXPECT_TRUE(lines[22].isEmpty());
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << line.toStdString();
    EXPECT_EQ(QString::fromStdU16String(Form2->Memo1->Text()), lines.join(QStringLiteral("\r\n")));
}

TEST_F(HelpWindowTest, IsFixedInSizeAndItsTextCannotBeChanged) {
    EXPECT_EQ(Form2->minimumSize(), QSize(491, 380));
    EXPECT_EQ(Form2->maximumSize(), QSize(491, 380));
    const Qt::WindowFlags flags = Form2->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_EQ(Form2->windowTitle(), QStringLiteral("Help"));
    EXPECT_TRUE(Form2->Memo1->ReadOnly());
}

TEST_F(HelpWindowTest, HelpShowsTheSameWindowModallyEachTime) {
    const std::u16string before = Form2->Memo1->Text();
    std::vector<bool> modal;
    for (int showing = 0; showing < 2; ++showing) {
        QTimer::singleShot(0, [&] {
            modal.push_back(QApplication::activeModalWidget() == Form2 && Form2->isVisible());
            EXPECT_TRUE(QTest::qWaitForWindowActive(Form2));
            Form2->Memo1->TakeFocus();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
            Form2->close();
        });
        form->men4->trigger();
        EXPECT_FALSE(Form2->isVisible());
    }
    EXPECT_EQ(modal, (std::vector<bool>{true, true}));
    EXPECT_EQ(Form2->Memo1->Text(), before);
    EXPECT_TRUE(messages.empty());
}

TEST_F(HelpWindowTest, ProgramSiteHandsTheAddressToTheDesktop) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    form->men5->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl(QString::fromLatin1(velmora::kWebAddress))});
    EXPECT_TRUE(messages.empty());
}

} // namespace

#include "HelpWindowTest.moc"
