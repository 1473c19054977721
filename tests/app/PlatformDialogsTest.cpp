// The window as the program makes it, with the platform's own dialogs,
// answered as a person would: the seam's real side is wired to the commands.
#include "MainWindow.h"
#include "QtTestApp.h"
#include "TestFiles.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"

#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QTest>

#include <gtest/gtest.h>

using velmora::test::ReadBytes;
using velmora::testing::WhenDialogShows;

namespace {

// Runs the main window with real dialogs and checks the files its commands leave in a temporary
// folder. The fixture collects messages in a list and makes the folder current before it builds
// the window. A command does not return until its dialog is closed, so a test first gives
// WhenDialogShows a callback that answers the dialog, then triggers the command, and then looks at
// the results.
class PlatformDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previousSink_ = velmora::platform::SetMessageSink(
            [this](const QString& text) { messages.push_back(text); });
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder.path());
        form = std::make_unique<MainWindow>();
        form->show();
    }
    void TearDown() override {
        // The window goes first, while the sink and the folder are still the test's. The sink has
        // to be replaced before the fixture dies, because it captures this and writes to messages.
        form.reset();
        std::filesystem::current_path(previousFolder_);
        velmora::platform::SetMessageSink(previousSink_);
    }

    velmora::test::TempFolder folder;
    std::unique_ptr<MainWindow> form;
    std::vector<QString> messages;

  private:
    velmora::platform::MessageSink previousSink_;
    std::filesystem::path previousFolder_;
};

TEST_F(PlatformDialogsTest, AFontDialogAcceptedUntouchedKeepsTheDesignedFont) {
    WhenDialogShows([](QWidget* shown) { qobject_cast<QDialog*>(shown)->accept(); });
    form->codeFontItem->trigger();
    EXPECT_EQ(ReadBytes(folder / "Velmora Font.ini"),
              "[fon1]\nkab1=10\nkab2=-16777208\nkab4=1\nkab3=MS Sans Serif\n");
    // The 10 points in the file and these 13 pixels are one size at 96 dots per inch: 10 * 96 / 72
    // is 13.3.
    EXPECT_EQ(form->codeField->font().pixelSize(), 13);
    EXPECT_TRUE(messages.empty());
}

// "MS Sans Serif" is drawn with a substitute; the chooser starts on that face
// so that its bold is there to choose without first picking another face.
TEST_F(PlatformDialogsTest, AFontDialogOnTheDesignedLookOffersTheStylesOfTheFaceInUse) {
    // QFontInfo tells the face really drawn, where QFont::family() would repeat the name asked
    // for.
    const QString inUse = QFontInfo(form->codeField->font()).family();
    ASSERT_NE(inUse, QStringLiteral("MS Sans Serif")) << "the design face is installed here";
    QString startFamily;
    WhenDialogShows([&](QWidget* shown) {
        auto* dialog = dynamic_cast<velmora::dialogs::FontColorDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        startFamily = dialog->FontChooser()->currentFont().family();
        QFont bold = dialog->FontChooser()->currentFont();
        bold.setBold(true);
        // A style name such as "Regular" outweighs the weight when Qt matches a font, so it is
        // emptied for the bold to count.
        bold.setStyleName(QString());
        dialog->FontChooser()->setCurrentFont(bold);
        dialog->accept();
    });
    form->codeFontItem->trigger();
    EXPECT_EQ(startFamily, inUse);
    EXPECT_TRUE(form->codeField->font().bold());
    EXPECT_EQ(ReadBytes(folder / "Velmora Font.ini"),
              "[fon1]\nkab1=10\nkab2=-16777208\nkab4=2\nkab3=" + inUse.toStdString() + "\n");
    EXPECT_TRUE(messages.empty());
}

TEST_F(PlatformDialogsTest, SavesThroughTheFileDialog) {
    form->textField->SetText(u"hi");
    const QString name = QString::fromStdString((folder / "saved").string());
    WhenDialogShows([name](QWidget* shown) {
        auto* dialog = qobject_cast<QFileDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(name);
        // QFileDialog makes accept() protected, while it is public in QDialog. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    form->saveTextItem->trigger();
    // The explicit length keeps the zero bytes, at which a plain literal would end: two bytes of
    // byte order mark, then two each for "h" and "i".
    EXPECT_EQ(ReadBytes(folder / "saved.txt"), std::string("\xFF\xFE"
                                                           "h\0i\0",
                                                           6));
    EXPECT_TRUE(messages.empty());
}

} // namespace
