// The settings file on disk: created by the first write, replaced whole and
// never damaged by a failed write, read as missing when it cannot be read.
#include "core/IniFile.h"
#include "SettingsFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace velmora::settings {
namespace {

using velmora::test::ReadBytes;
using velmora::test::TempFolder;
using velmora::test::WithSystemLineBreaks;
using velmora::test::WriteBytes;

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
    EXPECT_EQ(ReadBytes(path), WithSystemLineBreaks("[fon1]\nkab5=-16777208\n"));
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"Velmora Font.ini"});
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
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"Velmora Font.ini"});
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
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"Velmora Font.ini", "plain"}));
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
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"Velmora Font.ini"});
}

TEST_F(IniFileTest, PermissionsAreKept) {
    WriteBytes(path, "[fon1]\n");
    const fs::perms perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(path, perms);
    const fs::perms before = fs::status(path).permissions(); // Windows knows read-only only
    ASSERT_TRUE(IniFile(path).WriteInteger("fon1", "ab6", 1).ok());
    EXPECT_EQ(fs::status(path).permissions(), before);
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

// A file with a second name is rewritten in its place, so that both names
// keep showing the same settings: growing, where the new bytes go in after
// the file has grown, and shrinking, where it is cut last.
TEST_F(IniFileTest, AHardLinkedFileIsRewrittenInPlaceWhetherItGrowsOrShrinks) {
    const std::string before = "; mine\n[fon1]\nab3=Courier New\nab1=1\n";
    WriteBytes(path, before);
    fs::create_hard_link(path, folder / "second name.ini");
    struct Step {
        const char* face;
        std::string after;
    };
    const Step steps[] = {
        {"A much longer face name", "; mine\n[fon1]\nab3=A much longer face name\nab1=1\n"},
        {"X", "; mine\n[fon1]\nab3=X\nab1=1\n"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.face);
        ASSERT_TRUE(IniFile(path).WriteString("fon1", "ab3", step.face).ok());
        EXPECT_EQ(ReadBytes(path), step.after);
        EXPECT_EQ(ReadBytes(folder / "second name.ini"), step.after);
    }
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"Velmora Font.ini", "second name.ini"}));
}

// A settings file over the limit is read as none and never rewritten; one
// at the limit is an ordinary file. Sparse beyond its first line, so that
// the test costs no disk.
TEST_F(IniFileTest, AFileOverTheSizeLimitIsLeftAlone) {
    const std::string start = "[fon1]\nab6=0\n";
    for (const std::uintmax_t size : {std::uintmax_t{textfile::kSettingsFileLimit},
                                      std::uintmax_t{textfile::kSettingsFileLimit} + 1}) {
        SCOPED_TRACE(size);
        const bool over = size > textfile::kSettingsFileLimit;
        WriteBytes(path, start);
        fs::resize_file(path, size);
        const IniFile file(path);
        EXPECT_EQ(file.ReadInteger("fon1", "ab6", 5), over ? 5 : 0);
        const WriteResult result = file.WriteInteger("fon1", "ab6", 1);
        EXPECT_EQ(result.ok(), !over) << result.error.message();
        EXPECT_EQ(result.tooLarge, over);
        EXPECT_EQ(fs::file_size(path), size);
        EXPECT_EQ(ReadBytes(path).substr(0, start.size()), over ? start : "[fon1]\nab6=1\n");
        EXPECT_EQ(folder.Entries(), std::set<std::string>{"Velmora Font.ini"});
    }
}

#ifndef _WIN32
// Which file a write left at the path: the same one (rewritten in place) or
// a new one (the safe replacement), and its owner.
struct Identity {
    ino_t inode = 0;
    uid_t owner = 0;
};

Identity IdentityOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return {st.st_ino, st.st_uid};
}

constexpr uid_t kOtherUser = 65534; // "nobody"

struct ReplaceCase {
    const char* name;
    bool hardLink;
    bool otherOwner; // needs root to set up
    bool inPlace;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) {
    *os << c.name;
}

class SameFileTest : public IniFileTest, public ::testing::WithParamInterface<ReplaceCase> {};

// A new file in the old one's place would leave a hard link's other name with
// the old settings, and give another user's file to us.
TEST_P(SameFileTest, OnlyAPlainFileOfOursIsReplaced) {
    const ReplaceCase& c = GetParam();
    WriteBytes(path, "; mine\n[fon1]\nab1=1\n");
    if (c.hardLink) {
        fs::create_hard_link(path, folder / "other name.ini");
    }
    if (c.otherOwner && chown(path.c_str(), kOtherUser, kOtherUser) != 0) {
        GTEST_SKIP() << "cannot give a file to another user here";
    }
    const Identity before = IdentityOf(path);

    ASSERT_TRUE(IniFile(path).WriteInteger("fon1", "ab1", 25).ok());
    const std::string expected = "; mine\n[fon1]\nab1=25\n";
    EXPECT_EQ(ReadBytes(path), expected);
    const Identity after = IdentityOf(path);
    EXPECT_EQ(after.inode == before.inode, c.inPlace);
    EXPECT_EQ(after.owner, c.otherOwner ? kOtherUser : geteuid());
    if (c.hardLink) {
        EXPECT_EQ(ReadBytes(folder / "other name.ini"), expected);
        EXPECT_EQ(fs::hard_link_count(path), 2u);
    }
    EXPECT_EQ(folder.Entries().size(), c.hardLink ? 2u : 1u) << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(Cases, SameFileTest,
                         ::testing::Values(ReplaceCase{"PlainFileOfOurs", false, false, false},
                                           ReplaceCase{"HardLinked", true, false, true},
                                           ReplaceCase{"AnotherUsersFile", false, true, true},
                                           ReplaceCase{"AnotherUsersHardLinkedFile", true, true,
                                                       true}),
                         [](const auto& c) { return std::string(c.param.name); });

// A link at the settings path in a folder where everybody may write is
// followed only when it is ours: someone else's may have been planted to make
// the program read or write a file of its choice.
struct LinkCase {
    const char* name;
    fs::perms folderPerms;
    bool othersLink;
    bool followed;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class PlantedLinkTest : public IniFileTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(PlantedLinkTest, IsFollowedOnlyWhenSafe) {
    const LinkCase& c = GetParam();
    const TempFolder elsewhere;
    const fs::path victim = elsewhere / "victim.ini";
    WriteBytes(victim, "[fon1]\nab6=0\n");
    fs::create_symlink(victim, path);
    if (c.othersLink && lchown(path.c_str(), kOtherUser, kOtherUser) != 0) {
        GTEST_SKIP() << "cannot give a link to another user here";
    }
    fs::permissions(folder.path(), c.folderPerms);

    // Nor is such a link read: at start it is no settings file.
    EXPECT_EQ(IniFile(path).Exists(), c.followed);
    EXPECT_EQ(IniFile(path).ReadInteger("fon1", "ab6", 5), c.followed ? 0 : 5);
    const WriteResult result = IniFile(path).WriteInteger("fon1", "ab6", 1);
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_TRUE(fs::is_symlink(path));
    if (c.followed) {
        EXPECT_TRUE(result.ok()) << result.error.message();
        EXPECT_EQ(ReadBytes(victim), "[fon1]\nab6=1\n");
    } else {
        EXPECT_EQ(result.error, std::errc::permission_denied);
        EXPECT_EQ(FormatWriteFailure("Unable to write to %s", result),
                  "Unable to write to " + PathText(path));
        EXPECT_EQ(ReadBytes(victim), "[fon1]\nab6=0\n");
    }
}

constexpr fs::perms kShared = fs::perms::all | fs::perms::sticky_bit; // like /tmp
constexpr fs::perms kSharedNoSticky = fs::perms::all;
constexpr fs::perms kOwn = fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read;

INSTANTIATE_TEST_SUITE_P(Cases, PlantedLinkTest,
                         ::testing::Values(LinkCase{"OthersLinkInSharedFolder", kShared, true,
                                                    false},
                                           LinkCase{"OthersLinkInSharedFolderWithoutStickyBit",
                                                    kSharedNoSticky, true, false},
                                           LinkCase{"OwnLinkInSharedFolder", kShared, false, true},
                                           LinkCase{"OthersLinkInOwnFolder", kOwn, true, true}),
                         [](const auto& c) { return std::string(c.param.name); });

// Our own link to a link that someone else planted is no way round the rule.
TEST_F(IniFileTest, PlantedLinkFurtherOnIsRefusedToo) {
    const TempFolder shared;
    const TempFolder elsewhere;
    const fs::path victim = elsewhere / "victim.ini";
    WriteBytes(victim, "x=1\n");
    fs::create_symlink(victim, shared / "planted");
    if (lchown((shared / "planted").c_str(), kOtherUser, kOtherUser) != 0) {
        GTEST_SKIP() << "cannot give a link to another user here";
    }
    fs::permissions(shared.path(), kShared);
    fs::create_symlink(shared / "planted", path);

    const WriteResult result = IniFile(path).WriteInteger("fon1", "ab6", 1);
    fs::permissions(shared.path(), fs::perms::owner_all);
    EXPECT_EQ(result.error, std::errc::permission_denied);
    EXPECT_EQ(ReadBytes(victim), "x=1\n");
}
#endif

TEST(WriteMessage, NamesTheSettingsPath) {
    EXPECT_EQ(FormatPathMessage("Unable to write to %s", "/home/u/Velmora Font.ini"),
              "Unable to write to /home/u/Velmora Font.ini");
    EXPECT_EQ(FormatPathMessage("no place", "/x"), "no place");
    EXPECT_EQ(PathText(fs::path(u8"/t\u00e9/a.ini")), "/t\xC3\xA9/a.ini");
}

} // namespace
} // namespace velmora::settings
