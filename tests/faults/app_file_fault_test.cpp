// The window's files when the disk or the rights get in the way: a save cut
// off part-way by the file size limit, a settings file that is read-only,
// and a settings file or its folder gone between start-up and "Font". Each
// time: the platform's message, nothing half-written or left behind, the
// field as it was, and a window that goes on working.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "WindowFixture.h"

#include <QAction>

namespace {

namespace fs = std::filesystem;
using velmora::dialogs::ScriptedDialogs;
using velmora::test::ReadBytes;
using velmora::test::WriteBytes;

QString Name(const fs::path& path) {
    return QString::fromStdString(path.string());
}

QString Reason(std::errc error) {
    return QString::fromStdString(std::make_error_code(error).message());
}

// Files may grow to `bytes` while it lives. The signal is left as the
// program's start-up set it (the test main starts as the window's does): a
// write beyond must fail with EFBIG rather than end the process. Only the
// soft limit moves, so it can be raised again afterwards.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        const rlimit limit{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
};

// The file system sees the user "nobody" while it lives, whom permission
// bits stop (the tests run as root, whom they do not). The saved user id
// stays root, so root comes back at the end.
class AsNobody {
  public:
    AsNobody() : ok_(setegid(65534) == 0 && seteuid(65534) == 0) {}
    ~AsNobody() {
        [[maybe_unused]] const int user = seteuid(0);
        [[maybe_unused]] const int group = setegid(0);
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_;
};

class WindowFileFaults : public WindowFixture {
  protected:
    fs::path Settings() const { return folder / "Velmora Font.ini"; }

    void ChooseFontForText() {
        dialogs.fontAnswers.push_back(
            ScriptedDialogs::FontAnswer{QFont(QStringLiteral("DejaVu Sans"), 14), 255});
        form->textFontItem->trigger();
    }
};

TEST_F(WindowFileFaults, ASaveCutOffByTheFileSizeLimitLeavesNothingAndKeepsTheText) {
    const std::u16string text(5000, u'x'); // 10 KB on disk
    form->textField->SetText(text);
    const fs::path path = folder / "letter.txt";
    dialogs.fileAnswers.push_back(Name(path));
    {
        const FileSizeLimit limit(4096);
        Click(form->saveTextLabel);
    }
    EXPECT_EQ(MessageTexts(),
              std::vector<QString>{QStringLiteral("Cannot create file \"%1\". %2")
                                       .arg(Name(path), Reason(std::errc::file_too_large))});
    EXPECT_TRUE(folder.Entries().empty()) << "no file and no temporary file";
    EXPECT_TRUE(form->textField->Text() == text);
    EXPECT_FALSE(WaitCursorShown());

    messages.clear();
    dialogs.fileAnswers.push_back(Name(path));
    Click(form->saveTextLabel);
    EXPECT_EQ(MessageTexts(), std::vector<QString>{});
    EXPECT_EQ(ReadBytes(path).size(), 2 + 2 * text.size());
}

TEST_F(WindowFileFaults, AReadOnlySettingsFileGivesTheMessageAndTheProgramGoesOn) {
    fs::permissions(folder.path(), fs::perms::all); // only the file's own bits may stop a write
    const std::string old = "[fon1]\nab1=12\n";
    WriteBytes(Settings(), old);
    fs::permissions(Settings(), fs::perms::all);
    {
        const AsNobody nobody;
        if (!nobody.ok()) {
            GTEST_SKIP() << "cannot act as an unprivileged user here";
        }
        ChooseFontForText(); // control: a writable file takes the write
    }
    ASSERT_EQ(MessageTexts(), std::vector<QString>{});
    ASSERT_NE(ReadBytes(Settings()), old);

    WriteBytes(Settings(), old);
    fs::permissions(Settings(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const QFont font = form->textField->font();
    {
        const AsNobody nobody;
        ChooseFontForText();
    }
    EXPECT_EQ(MessageTexts(),
              std::vector<QString>{QStringLiteral("Unable to write to ") + Name(Settings())});
    EXPECT_EQ(ReadBytes(Settings()), old);
    EXPECT_EQ(form->textField->font(), font);
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"Velmora Font.ini"});

    messages.clear();
    form->textField->SetText(u"still working");
    SetCode(u"code");
    Click(form->cipherLabel);
    EXPECT_EQ(form->textField->Text(), Ciphered(u"code", u"still working", false));
}

TEST_F(WindowFileFaults, TheSettingsFileGoneBeforeFontIsMadeAgain) {
    WriteBytes(Settings(), "[fon1]\nab5=255\n");
    Restart(); // reads it at start-up
    fs::remove(Settings());
    ChooseFontForText();
    EXPECT_EQ(MessageTexts(), std::vector<QString>{});
    EXPECT_EQ(ReadBytes(Settings()), "[fon1]\nab1=14\nab2=255\nab4=1\nab3=DejaVu Sans\n");
}

TEST_F(WindowFileFaults, TheFolderGoneBeforeFontGivesTheMessageAndTheProgramGoesOn) {
    WriteBytes(Settings(), "[fon1]\nab5=255\n");
    Restart();
    const QFont font = form->textField->font();
    fs::remove_all(folder.path());
    ChooseFontForText();
    EXPECT_EQ(MessageTexts(),
              std::vector<QString>{QStringLiteral("Unable to write to ") + Name(Settings())});
    EXPECT_EQ(form->textField->font(), font);
    EXPECT_FALSE(fs::exists(folder.path())) << "nothing made in its place";

    messages.clear();
    form->textCarryItem->trigger(); // "Carry" switches, though it cannot store the flag either
    EXPECT_EQ(MessageTexts().size(), 1U);
    form->textField->SetText(u"still working");
    SetCode(u"code");
    Click(form->cipherLabel);
    EXPECT_EQ(form->textField->Text(), Ciphered(u"code", u"still working", false));
}

} // namespace
