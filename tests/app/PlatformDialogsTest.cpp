// The window as the program makes it, with the platform's own dialogs,
// answered as a person would: the seam's real side is wired to the commands.
#include "QtTestApp.h"
#include "TestFiles.h"
#include "Unit1.h"
#include "platform/Messages.h"

#include <QDialog>
#include <QFileDialog>
#include <QTest>

#include <gtest/gtest.h>

using velmora::test::ReadBytes;
using velmora::testing::WhenDialogShows;

namespace {

class PlatformDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previousSink_ = velmora::platform::SetMessageSink(
            [this](const QString& text) { messages.push_back(text); });
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder.path());
        form = std::make_unique<TForm1>();
        form->show();
    }
    void TearDown() override {
        form.reset();
        std::filesystem::current_path(previousFolder_);
        velmora::platform::SetMessageSink(previousSink_);
    }

    velmora::test::TempFolder folder;
    std::unique_ptr<TForm1> form;
    std::vector<QString> messages;

  private:
    velmora::platform::MessageSink previousSink_;
    std::filesystem::path previousFolder_;
};

TEST_F(PlatformDialogsTest, AFontDialogAcceptedUntouchedKeepsTheDesignedFont) {
    WhenDialogShows([](QWidget* shown) { qobject_cast<QDialog*>(shown)->accept(); });
    form->met8->trigger();
    EXPECT_EQ(ReadBytes(folder / "Velmora Font.ini"),
              "[fon1]\nkab1=10\nkab2=-16777208\nkab4=1\nkab3=MS Sans Serif\n");
    EXPECT_EQ(form->memo2->font().pixelSize(), 13);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PlatformDialogsTest, SavesThroughTheFileDialog) {
    form->Memo1->SetText(u"hi");
    const QString name = QString::fromStdString((folder / "saved").string());
    WhenDialogShows([name](QWidget* shown) {
        auto* dialog = qobject_cast<QFileDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(name);
        static_cast<QDialog*>(dialog)->accept();
    });
    form->met2->trigger();
    EXPECT_EQ(ReadBytes(folder / "saved.txt"), std::string("\xFF\xFE"
                                                           "h\0i\0",
                                                           6));
    EXPECT_TRUE(messages.empty());
}

} // namespace
