// The window holds the code in its code field and in the engine's table, and
// must put it nowhere else: not in a log or on the standard streams, not in
// a message, not on the clipboard or the selection, not in the settings file
// or any other file of the folder the program started in, not in the
// temporary folder; only in a code file the user saves. A user works through
// every command with a code that no program writes by chance, and then each
// of those places is searched.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Secret.h"
#include "TestFiles.h"
#include "WindowFixture.h"

namespace {

namespace fs = std::filesystem;
using velmora::test::FilesHoldingSecret;
using velmora::test::HoldsSecret;
using velmora::test::SecretCode;

std::vector<QString> qtLog;

void KeepMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    qtLog.push_back(text);
}

// Standard output and error go to a file while it lives.
class CapturedStreams {
  public:
    explicit CapturedStreams(const fs::path& file) : file_(file) {
        std::fflush(nullptr);
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        for (int stream : {1, 2}) {
            saved_.push_back(dup(stream));
            dup2(fd, stream);
        }
        close(fd);
    }
    ~CapturedStreams() { Stop(); }
    CapturedStreams(const CapturedStreams&) = delete;
    CapturedStreams& operator=(const CapturedStreams&) = delete;

    // Puts the streams back and gives what was written to them.
    std::string Stop() {
        std::fflush(nullptr);
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            dup2(saved_[i], static_cast<int>(i + 1));
            close(saved_[i]);
        }
        saved_.clear();
        return velmora::test::ReadBytes(file_);
    }

  private:
    fs::path file_;
    std::vector<int> saved_;
};

class CodeStaysInTheWindow : public WindowFixture {
  protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        oldTmp_ = tmp != nullptr ? std::optional<std::string>(tmp) : std::nullopt;
        setenv("TMPDIR", tmpFolder.path().c_str(), 1);
        qtLog.clear();
        oldHandler_ = qInstallMessageHandler(KeepMessage);
        WindowFixture::SetUp(); // starts in `folder`, where the settings file goes
    }
    void TearDown() override {
        WindowFixture::TearDown();
        qInstallMessageHandler(oldHandler_);
        if (oldTmp_) {
            setenv("TMPDIR", oldTmp_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

    QString Name(const char* file) const {
        return QString::fromStdString((folder / file).string());
    }

    velmora::test::TempFolder tmpFolder;
    velmora::test::TempFolder streamsFolder;

  private:
    std::optional<std::string> oldTmp_;
    QtMessageHandler oldHandler_ = nullptr;
};

TEST_F(CodeStaysInTheWindow, NoCommandPutsTheCodeAnywhere) {
    CapturedStreams streams(streamsFolder / "streams");
    Type(form->codeField, QString::fromStdU16String(std::u16string(SecretCode)));
    Type(form->textField, QStringLiteral("Meet at noon"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Type(form->textField, QStringLiteral("by the bridge"));
    const std::u16string text = form->textField->Text();
    Click(form->cipherLabel); // "Cipher"
    const std::u16string ciphered = form->textField->Text();
    Click(form->decodeLabel); // "Decode"
    const std::u16string decoded = form->textField->Text();
    Click(form->cipherLabel);
    Type(form->codeField, QStringLiteral("!")); // now a wrong code
    Click(form->decodeLabel);
    Click(form->hideCodeLabel);     // hide the code
    Click(form->showCodeLabel);     // show it
    Click(form->allocateCodeLabel); // select all of it
    // Every display setting of both fields goes to the settings file.
    for (QAction* font : {form->textFontItem, form->codeFontItem}) {
        dialogs.fontAnswers.push_back(velmora::dialogs::ScriptedDialogs::FontAnswer{
            QFont(QStringLiteral("DejaVu Sans"), 11), 255});
        font->trigger();
    }
    for (QAction* color : {form->textColorItem, form->codeColorItem}) {
        dialogs.colorAnswers.push_back(65280);
        color->trigger();
    }
    form->textCarryItem->trigger();
    form->codeCarryItem->trigger();
    // The user saves the text, saves the code where they chose (the one
    // file that may hold it) and opens it again.
    dialogs.fileAnswers.push_back(Name("text.txt"));
    Click(form->saveTextLabel);
    dialogs.fileAnswers.push_back(Name("my code.txt"));
    Click(form->saveCodeLabel);
    dialogs.fileAnswers.push_back(Name("my code.txt"));
    Click(form->openCodeLabel);
    Click(form->cipherLabel);
    Click(form->clearCodeLabel); // clear the code
    Click(form->cipherLabel);
    const std::string written = streams.Stop();

    EXPECT_NE(ciphered, text);
    EXPECT_EQ(decoded, text);
    EXPECT_EQ(MessageTexts(),
              (std::vector<QString>{QStringLiteral("With this code the text will not be decoded"),
                                    QStringLiteral("There is no code")}));
    EXPECT_FALSE(HoldsSecret(written)) << written;
    for (const QString& line : qtLog) {
        EXPECT_FALSE(HoldsSecret(line.toStdString())) << "log: " << line.toStdString();
    }
    const QClipboard* clipboard = QGuiApplication::clipboard();
    EXPECT_FALSE(HoldsSecret(clipboard->text(QClipboard::Clipboard).toStdString()));
    if (clipboard->supportsSelection()) {
        EXPECT_FALSE(HoldsSecret(clipboard->text(QClipboard::Selection).toStdString()));
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "Velmora Font.ini"));
    EXPECT_EQ(FilesHoldingSecret(folder.path(), {"my code.txt"}), std::vector<std::string>{});
    EXPECT_EQ(FilesHoldingSecret(tmpFolder.path()), std::vector<std::string>{});
}

} // namespace
