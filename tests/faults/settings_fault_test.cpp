// The settings file when the disk or the rights get in the way: a write that
// fails part-way, a read-only file, a file or folder that vanished after
// start-up. The old file stays whole, nothing is left behind, and the
// failure carries the system's reason for the message.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "TestFiles.h"
#include "core/DisplaySettings.h"

namespace {

namespace fs = std::filesystem;
using namespace velmora::settings;
using velmora::test::ReadBytes;
using velmora::test::RunInChild;
using velmora::test::TempFolder;
using velmora::test::WriteBytes;

const char* const kUnableToWrite = "Unable to write to %s";

// Files may grow to 20 bytes in the child: every new version of the settings
// file is longer, so its write fails part-way.
constexpr rlim_t SizeLimit = 20;

const std::string OldFile = "; kept by hand\n[fon1]\nab1=10\nab3=Courier New\n"
                            "; the end\n";

class SettingsFaults : public ::testing::Test {
  protected:
    TempFolder folder;
    fs::path path = SettingsPath(folder.path());

    std::set<std::string> Names() const { return folder.Entries(); }
};

// The error's message as the child saw it, or why it could not try.
std::string ChildWrite(const fs::path& path, bool limitSize, bool asNobody) {
    if (limitSize && !velmora::test::LimitFileSize(SizeLimit)) {
        return "no limit";
    }
    if (asNobody && !velmora::test::BecomeNobody()) {
        return "no user change";
    }
    const WriteResult result = WriteFontKeys(path, Field::Code, {12, 255, 2, "DejaVu Sans"});
    return result.ok() ? "ok" : result.error.message();
}

TEST_F(SettingsFaults, AWriteThatFailsPartWayKeepsTheOldFileAndLeavesNothing) {
    const std::string tooLarge = std::make_error_code(std::errc::file_too_large).message();
    struct Case {
        const char* name;
        bool fileThere;
    };
    for (const Case c : {Case{"replacing a file", true}, Case{"creating the file", false}}) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        if (c.fileThere) {
            WriteBytes(path, OldFile);
        }
        const auto child = RunInChild([&] { return ChildWrite(path, true, false); });
        ASSERT_TRUE(child.exited);
        EXPECT_EQ(child.output, tooLarge);
        if (c.fileThere) {
            EXPECT_EQ(ReadBytes(path), OldFile);
            EXPECT_EQ(Names(), std::set<std::string>{"Velmora Font.ini"});
        } else {
            EXPECT_TRUE(Names().empty());
        }
    }
}

TEST_F(SettingsFaults, AReadOnlyFileIsRefusedAndKept) {
    fs::permissions(folder.path(), fs::perms::all); // only the file's own bits may stop a write
    WriteBytes(path, OldFile);

    fs::permissions(path, fs::perms::all);
    const auto control = RunInChild([&] { return ChildWrite(path, false, true); });
    ASSERT_TRUE(control.exited);
    if (control.output == "no user change") {
        GTEST_SKIP() << "cannot change to an unprivileged user here";
    }
    ASSERT_EQ(control.output, "ok") << "a writable file must take the write";

    WriteBytes(path, OldFile);
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(path, readOnly);
    const auto child = RunInChild([&] { return ChildWrite(path, false, true); });
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.output, std::make_error_code(std::errc::permission_denied).message());
    EXPECT_EQ(ReadBytes(path), OldFile);
    EXPECT_EQ(fs::status(path).permissions(), readOnly);
    EXPECT_EQ(Names(), std::set<std::string>{"Velmora Font.ini"});
}

// A folder that the user may not write in, holding a settings file the user
// may write: no temporary file can be made beside it, so the file is
// rewritten in its place. Run as an unprivileged user, whom the folder's
// bits stop; under a file size limit that the new bytes run into.
TEST_F(SettingsFaults, AWritableFileInAReadOnlyFolderIsRewrittenInPlace) {
    const std::string written = "; kept by hand\n[fon1]\nab1=10\nab3=Courier New\n"
                                "kab1=12\nkab2=255\nkab4=2\nkab3=DejaVu Sans\n; the end\n";
    const std::string tooLarge = std::make_error_code(std::errc::file_too_large).message();
    struct Case {
        const char* name;
        rlim_t limit; // 0: none
        const char* outcome;
        const std::string& after;
    };
    const Case cases[] = {
        {"the write succeeds", 0, "ok", written},
        {"it fails, the old bytes go back", OldFile.size(), "failed, old contents kept", OldFile},
        // The file is grown before any old byte is overwritten: a limit below
        // even the old length finds the old bytes all there.
        {"it fails under a limit below the old length", SizeLimit, "failed, old contents kept",
         OldFile},
    };
    const bool root = geteuid() == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(folder.path(), fs::perms::all);
        fs::remove(path);
        WriteBytes(path, OldFile);
        fs::permissions(path, fs::perms::all);
        if (root) { // the user's own file, for the replacement to be allowed at all
            ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
        }
        fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                           fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec);

        const auto child = RunInChild([&]() -> std::string {
            if (c.limit != 0 && !velmora::test::LimitFileSize(c.limit)) {
                return "no limit";
            }
            if (root && !velmora::test::BecomeNobody()) {
                return "no user change";
            }
            const WriteResult result =
                WriteFontKeys(path, Field::Code, {12, 255, 2, "DejaVu Sans"});
            switch (result.inPlace) {
            case InPlaceFailure::None:
                return result.ok() ? "ok" : FormatWriteFailure(kUnableToWrite, result);
            case InPlaceFailure::OldContentsKept:
                return "failed, old contents kept\n" + FormatWriteFailure(kUnableToWrite, result);
            case InPlaceFailure::OldContentsLost:
                return "failed, old contents lost\n" + FormatWriteFailure(kUnableToWrite, result);
            }
            return "?";
        });
        ASSERT_TRUE(child.exited);
        if (child.output == "no user change") {
            GTEST_SKIP() << "cannot change to an unprivileged user here";
        }
        const std::string first = child.output.substr(0, child.output.find('\n'));
        EXPECT_EQ(first, c.outcome) << child.output;
        if (c.limit != 0) {
            EXPECT_NE(child.output.find("Unable to write to " + PathText(path) +
                                        "\n\nRewriting the file in its place failed: " + tooLarge +
                                        "."),
                      std::string::npos)
                << child.output;
        }
        EXPECT_EQ(ReadBytes(path), c.after);
        EXPECT_EQ(Names(), std::set<std::string>{"Velmora Font.ini"});
    }
    fs::permissions(folder.path(), fs::perms::all);
}

// The settings were read at start-up; then the file, or its folder, went
// away or changed before the user chose "Color".
TEST_F(SettingsFaults, WhatVanishedAfterStartUp) {
    struct Case {
        const char* name;
        void (*vanish)(const fs::path& folder, const fs::path& file);
        bool written;
        std::errc reason;
    };
    const Case cases[] = {
        {"the file was deleted: it is made again with the one key",
         [](const fs::path&, const fs::path& file) { fs::remove(file); },
         true,
         {}},
        {"the folder was deleted",
         [](const fs::path& dir, const fs::path&) { fs::remove_all(dir); }, false,
         std::errc::no_such_file_or_directory},
        {"a folder took the file's name",
         [](const fs::path&, const fs::path& file) {
             fs::remove(file);
             fs::create_directory(file);
         },
         false, std::errc::is_a_directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder start;
        const fs::path file = SettingsPath(start.path());
        WriteBytes(file, OldFile);
        const auto settings = LoadDisplaySettings(file);
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->text.size, 10);

        c.vanish(start.path(), file);
        const WriteResult result = WriteBackground(file, Field::Text, 255);
        EXPECT_EQ(result.path, file);
        if (c.written) {
            EXPECT_TRUE(result.ok()) << result.error.message();
            EXPECT_EQ(ReadBytes(file), "[fon1]\nab5=255\n");
        } else {
            EXPECT_EQ(result.error, c.reason);
            EXPECT_EQ(FormatPathMessage("Unable to write to %s", result.path),
                      "Unable to write to " + PathText(file));
            EXPECT_FALSE(fs::is_regular_file(file));
        }
    }
}

} // namespace
