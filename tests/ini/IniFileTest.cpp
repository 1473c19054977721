// The settings file on disk: created by the first write, replaced whole and
// never damaged by a failed write, read as missing when it cannot be read.
#include "core/IniFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace velmora::settings {
namespace {

using velmora::testing::ReadBytes;
using velmora::testing::TempFolder;
using velmora::testing::WriteBytes;

class IniFileTest : public ::testing::Test {
  protected:
    TempFolder folder;
    fs::path path = folder / "Velmora Font.ini";
};

TEST_F(IniFileTest, MissingFileReadsAsMissingKeysAndFirstWriteCreatesIt) {
    const IniFile file(path);
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(file.ReadInteger("fon1", "ab1", 42), 42);
    EXPECT_EQ(file.ReadString("fon1", "ab3"), std::nullopt);

    const WriteResult result = file.WriteInteger("fon1", "kab5", -16777208);
    ASSERT_TRUE(result.ok()) << result.error.message();
    EXPECT_TRUE(file.Exists());
    EXPECT_EQ(ReadBytes(path), "[fon1]\nkab5=-16777208\n");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"Velmora Font.ini"});
}

TEST_F(IniFileTest, WriteKeepsTheRestOfTheFileByteForByte) {
    const std::string before = "; mine\r\n[Fon1]\r\nAb1=3\r\n\r\n[other]\r\nz=1";
    WriteBytes(path, before);
    const IniFile file(path);
    ASSERT_TRUE(file.WriteInteger("fon1", "ab1", 14).ok());
    ASSERT_TRUE(file.WriteString("fon1", "ab3", "Courier New").ok());
    EXPECT_EQ(ReadBytes(path),
              "; mine\r\n[Fon1]\r\nAb1=14\r\nab3=Courier New\r\n\r\n[other]\r\nz=1");
    EXPECT_EQ(file.ReadInteger("FON1", "AB1", 0), 14);
}

TEST_F(IniFileTest, SeveralEntriesGoInOneReplacementOrNotAtAll) {
    WriteBytes(path, "[fon1]\nab2=1\n");
    const IniFile file(path);
    const IniEntry good[] = {{"ab1", "10"}, {"ab2", "20"}, {"ab4", "2"}, {"ab3", "Serif"}};
    ASSERT_TRUE(file.Write("fon1", good).ok());
    EXPECT_EQ(ReadBytes(path), "[fon1]\nab2=20\nab1=10\nab4=2\nab3=Serif\n");

    const IniEntry bad[] = {{"ab1", "11"}, {"ab3", "two\nlines"}};
    const WriteResult result = file.Write("fon1", bad);
    EXPECT_EQ(result.error, std::errc::invalid_argument);
    EXPECT_EQ(ReadBytes(path), "[fon1]\nab2=20\nab1=10\nab4=2\nab3=Serif\n");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"Velmora Font.ini"});
}

// Places where no settings file can be written. Tests run as root, which no
// permission bit stops, so these use what stops everybody.
TEST_F(IniFileTest, UnwritablePlacesFailAndLeaveNothingBehind) {
    fs::create_directory(path); // a folder of the file's name
    WriteBytes(folder / "plain", "x");
    const fs::path places[] = {
        path,
        folder / "plain" / "Velmora Font.ini", // under a regular file
        folder / "missing" / "Velmora Font.ini",
    };
    for (const fs::path& place : places) {
        const IniFile file(place);
        EXPECT_FALSE(file.Exists()) << place;
        EXPECT_EQ(file.ReadInteger("fon1", "ab1", 5), 5) << place;
        const WriteResult result = file.WriteInteger("fon1", "ab1", 1);
        EXPECT_FALSE(result.ok()) << place;
        EXPECT_TRUE(result.error) << place;
        EXPECT_EQ(result.path, place);
    }
    EXPECT_TRUE(fs::is_empty(path));
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"Velmora Font.ini", "plain"}));
    EXPECT_EQ(ReadBytes(folder / "plain"), "x");
}

// Only meaningful where permission bits hold, i.e. not as root: skipped when
// the read-only file can still be opened for writing.
TEST_F(IniFileTest, ReadOnlyFileIsNotReplaced) {
    WriteBytes(path, "[fon1]\nab1=1\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    if (std::ofstream(path, std::ios::app)) {
        GTEST_SKIP() << "running with rights that ignore permission bits";
    }
    const WriteResult result = IniFile(path).WriteInteger("fon1", "ab1", 2);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(ReadBytes(path), "[fon1]\nab1=1\n");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"Velmora Font.ini"});
}

TEST_F(IniFileTest, PermissionsAreKept) {
    WriteBytes(path, "[fon1]\n");
    const fs::perms perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(path, perms);
    ASSERT_TRUE(IniFile(path).WriteInteger("fon1", "ab6", 1).ok());
    EXPECT_EQ(fs::status(path).permissions(), perms);
}

TEST_F(IniFileTest, LinkIsFollowedAndKept) {
    const fs::path real = folder / "real.ini";
    WriteBytes(real, "[fon1]\nab6=0\n");
    std::error_code ec;
    fs::create_symlink(real, path, ec);
    if (ec) {
        GTEST_SKIP() << "no symbolic links here: " << ec.message();
    }
    ASSERT_TRUE(IniFile(path).WriteInteger("fon1", "ab6", 1).ok());
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(ReadBytes(real), "[fon1]\nab6=1\n");
}

TEST(WriteMessage, NamesTheSettingsPath) {
    EXPECT_EQ(FormatPathMessage("Unable to write to %s", "/home/u/Velmora Font.ini"),
              "Unable to write to /home/u/Velmora Font.ini");
    EXPECT_EQ(FormatPathMessage("no place", "/x"), "no place");
    EXPECT_EQ(PathText(fs::path(u8"/t\u00e9/a.ini")), "/t\xC3\xA9/a.ini");
}

} // namespace
} // namespace velmora::settings
