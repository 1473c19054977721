// Reading and saving real files: what lands on disk, what never does, and
// the messages that name the file.
#include "Platform.h"
#include "TestFiles.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#ifndef _WIN32
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace velmora::textfile {
namespace {

using namespace std::string_literals;
using test::ReadBytes;
using test::WriteBytes;
namespace fs = std::filesystem;

// Runs ReadTextFile, WriteNewTextFile and the platform's file calls against real files and
// compares results, messages, bytes and folder listings. A test lays out its files with
// WriteBytes, makes the call, then looks at the disk again through ReadBytes or folder.Entries(),
// so a stray or changed file shows as well as a wrong status. GoogleTest builds a new fixture
// object for each test, so each has its own folder and fixed names such as "out.txt" cannot meet.
// The parameterized suites derive from this fixture and add a table of cases.
class TextFileTest : public testing::Test {
  protected:
    test::TempFolder folder;
};

TEST_F(TextFileTest, ReadsAndDecodesTheWholeFile) {
    // The literal is split because a hex escape takes every hex digit that follows: "\xFEa" would
    // be one escape. After the mark come the units a, LF, NUL and b, low byte first; the LF is
    // read as CR LF and the NUL stays in the text.
    WriteBytes(folder / "a.txt", "\xFF\xFE"
                                 "a\0\n\0\0\0b\0"s);
    const ReadResult read = ReadTextFile(folder / "a.txt");
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.text, u"a\r\n\0b"s);
}

// Well past any buffer size, with characters of every UTF-8 length, so that
// a piece boundary falls inside a character somewhere.
TEST_F(TextFileTest, LargeFileReadsAndSavesExactly) {
    const std::string unit8 = "ab\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n"; // 14 bytes
    // The same characters as read: the emoji takes two units and the LF becomes CR LF, so one
    // round is 8 units.
    const std::u16string unit16 = u"ab\u00E9\u20AC\U0001F600\r\n";
#ifdef _WIN32
    std::string bytes = "\xEF\xBB\xBF"; // without it Windows reads the ANSI code page
#else
    std::string bytes;
#endif
    std::u16string expected;
    // Whole rounds are appended to both strings in step, so the file never ends inside a
    // character, and it stops at the first size of at least 17 MiB.
    while (bytes.size() < (std::size_t{17} << 20)) {
        bytes += unit8;
        expected += unit16;
    }
    WriteBytes(folder / "big.txt", bytes);

    const ReadResult read = ReadTextFile(folder / "big.txt");
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_TRUE(read.text == expected); // not EXPECT_EQ: no 17 MiB failure print

    const WriteResult written = WriteNewTextFile(folder / "saved.txt", read.text);
    ASSERT_EQ(written.status, WriteStatus::Written) << written.error;
    // The saved bytes are compared with the encoding made in one go, so a fault at a piece
    // boundary while writing would show even if reading back hid it.
    EXPECT_TRUE(ReadBytes(folder / "saved.txt") == EncodeText(expected));
    EXPECT_TRUE(ReadTextFile(folder / "saved.txt").text == expected);
}

// Windows finds no such path where a file stands for a folder.
#ifdef _WIN32
constexpr const char* kThroughAFile = "No such file or directory";
#else
constexpr const char* kThroughAFile = "Not a directory";
#endif

// One path that cannot be read; file is relative to the test's folder and reason is the end of the
// expected message.
struct ReadFailure {
    const char* name;
    const char* file;
    const char* reason;
};

void PrintTo(const ReadFailure& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface rather than TestWithParam, since the latter brings its own testing::Test base
// and TextFileTest already has one.
class ReadFailureTest : public TextFileTest,
                        public testing::WithParamInterface<std::tuple<ReadFailure, Accept>> {};

TEST_P(ReadFailureTest, NamesTheFileAndTheReason) {
    const auto [failure, accept] = GetParam();
    // Both obstacles are made for every case; the case's path picks the one it runs into, or
    // neither for missing.txt.
    WriteBytes(folder / "plain.txt", "x");
    fs::create_directory(folder / "folder");
    const fs::path path = folder / failure.file;
    const ReadResult read = ReadTextFile(path, accept);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.text.empty());
    EXPECT_EQ(read.error, "Cannot open file \"" + path.string() + "\". " + failure.reason);
}

// Three failures times two Accept values give six tests: the message must not depend on how the
// file is opened.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFailureTest,
    testing::Combine(
        testing::Values(ReadFailure{"Missing", "missing.txt", "No such file or directory"},
                        ReadFailure{"Folder", "folder", "Is a directory"},
                        ReadFailure{"ParentIsAFile", "plain.txt/a.txt", kThroughAFile}),
        testing::Values(Accept::AnyFile, Accept::RegularOnly)),
    [](const auto& c) {
        // Both parts are needed, as test names must be unique within a suite: "MissingAnyFile" and
        // "MissingRegularOnly".
        return std::string(std::get<0>(c.param).name) +
               (std::get<1>(c.param) == Accept::AnyFile ? "AnyFile" : "RegularOnly");
    });

#ifndef _WIN32
// What the window must not open: each of these would block its read (or
// never end) until another program acts. None may make the test wait.
struct SpecialFile {
    const char* name;
    // A plain function pointer; the lambdas in the table convert to it because they capture
    // nothing.
    void (*make)(const fs::path& path);
    const char* reason; // nullptr: read as a file
};

void MakeFifo(const fs::path& path) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
}

// Binding creates the socket's file; nothing ever listens on it.
void MakeSocket(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a small fixed array. Strictly less leaves room for the terminating NUL that
    // strcpy writes, so a very long temporary path fails here instead of overrunning it.
    ASSERT_LT(path.native().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd); // the socket file stays
}

// The links show that the file a link leads to decides, not the link itself. Their targets are
// relative and so resolve in the link's own folder. The device is reached by a link because making
// a device node takes special rights.
const SpecialFile kSpecialFiles[] = {
    {"RegularFile", [](const fs::path& path) { WriteBytes(path, "text"); }, nullptr},
    {"LinkToRegularFile",
     [](const fs::path& path) {
         WriteBytes(path.parent_path() / "target", "text");
         fs::create_symlink("target", path);
     },
     nullptr},
    {"NamedPipe", MakeFifo, "Is a named pipe"},
    {"LinkToNamedPipe",
     [](const fs::path& path) {
         MakeFifo(path.parent_path() / "fifo");
         fs::create_symlink("fifo", path);
     },
     "Is a named pipe"},
    {"Device", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }, "Is a device"},
    {"Socket", MakeSocket, "Is a socket"},
};

void PrintTo(const SpecialFile& c, std::ostream* os) {
    *os << c.name;
}

class RegularOnlyTest : public TextFileTest, public testing::WithParamInterface<SpecialFile> {};

TEST_P(RegularOnlyTest, RefusesWhatIsNoRegularFile) {
    const fs::path path = folder / "x.txt";
    GetParam().make(path);
    const ReadResult read = ReadTextFile(path, Accept::RegularOnly);
    // The accepted cases guard against a check that refuses too much, such as every symbolic link.
    if (GetParam().reason == nullptr) {
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.text, u"text");
    } else {
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error, "Cannot open file \"" + path.string() + "\". " + GetParam().reason);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RegularOnlyTest, testing::ValuesIn(kSpecialFiles),
                         [](const auto& c) { return std::string(c.param.name); });

// The tool reads a named pipe as before: `--code-file <(...)` relies on it.
TEST_F(TextFileTest, AnyFileStillReadsANamedPipe) {
    const fs::path path = folder / "fifo";
    MakeFifo(path);
    // Opening a pipe for writing waits for a reader and the other way round, so the two ends need
    // separate threads. Closing this end gives the reader its end of file.
    std::thread writer([&] {
        const int fd = open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(write(fd, "piped", 5), 5);
        close(fd);
    });
    const ReadResult read = ReadTextFile(path);
    // Joined before any ASSERT: a failed one returns at once, and destroying a thread that is
    // still joinable ends the whole program.
    writer.join();
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.text, u"piped");
}
#endif

TEST_F(TextFileTest, SavesMarkAndTextAndNothingElse) {
    const fs::path path = folder / "out.txt";
    // The s suffix keeps the length, so the text goes on past its NUL; without it the string would
    // stop after the first line.
    const WriteResult written = WriteNewTextFile(path, u"line\r\n\0end\r\n"s);
    ASSERT_EQ(written.status, WriteStatus::Written) << written.error;
    // Each unit is stored low byte first after the mark, and the CR LF pairs are written as they
    // are, with no CR added.
    EXPECT_EQ(ReadBytes(path), "\xFF\xFE"
                               "l\0i\0n\0e\0\r\0\n\0\0\0e\0n\0d\0\r\0\n\0"s);
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"out.txt"}); // no temporary file
    EXPECT_EQ(ReadTextFile(path).text, u"line\r\n\0end\r\n"s);
}

TEST_F(TextFileTest, EmptyTextSavesAsMarkAlone) {
    ASSERT_EQ(WriteNewTextFile(folder / "empty.txt", u"").status, WriteStatus::Written);
    EXPECT_EQ(ReadBytes(folder / "empty.txt"), "\xFF\xFE");
}

#ifndef _WIN32
TEST_F(TextFileTest, SavedFileGetsTheUsualPermissions) {
    // The umask decides the mode of new files and varies between users, so it is fixed here: 0666
    // less 022 is the expected 0644. It belongs to the whole process, hence it is put back before
    // the check.
    const mode_t old = umask(022);
    ASSERT_EQ(WriteNewTextFile(folder / "out.txt", u"x").status, WriteStatus::Written);
    umask(old);
    EXPECT_EQ(fs::status(folder / "out.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}
#endif

// Whatever already has the name, it is left exactly as it was.
enum class Occupant { File, EmptyFile, LinkToFile, DanglingLink };

class ExistingNameTest : public TextFileTest, public testing::WithParamInterface<Occupant> {};

TEST_P(ExistingNameTest, IsNeverReplaced) {
    const fs::path path = folder / "taken.txt";
    WriteBytes(folder / "other.txt", "other");
    // Only the link cases can set this. The overloads taking an error code do not throw, so a
    // system that cannot make links skips the test instead of failing it.
    std::error_code linkError;
    switch (GetParam()) {
    case Occupant::File:
        WriteBytes(path, "old content");
        break;
    case Occupant::EmptyFile:
        WriteBytes(path, "");
        break;
    case Occupant::LinkToFile:
        fs::create_symlink("other.txt", path, linkError);
        break;
    case Occupant::DanglingLink:
        fs::create_symlink("nowhere.txt", path, linkError);
        break;
    }
    if (linkError) { // Windows without the right to make links, and wine
        GTEST_SKIP() << "cannot make a symbolic link here: " << linkError.message();
    }
    const auto before = folder.Entries();
    // fs::exists follows links, so a dangling link counts as absent and has no content to compare.
    const std::string content = fs::exists(path) ? ReadBytes(path) : "";

    const WriteResult written = WriteNewTextFile(path, u"new");
    EXPECT_EQ(written.status, WriteStatus::Exists);
    EXPECT_EQ(folder.Entries(), before);
    if (fs::exists(path)) {
        EXPECT_EQ(ReadBytes(path), content);
    }
    // Writing through a link would leave the name itself unchanged: it would alter other.txt for
    // LinkToFile, or create nowhere.txt for DanglingLink.
    EXPECT_EQ(ReadBytes(folder / "other.txt"), "other");
    EXPECT_FALSE(fs::exists(folder / "nowhere.txt"));
}

void PrintTo(Occupant occupant, std::ostream* os) {
    // Indexed by the enum's value, so the order must match Occupant. The strings also become test
    // names and may hold only letters and digits.
    static const char* const names[] = {"File", "EmptyFile", "LinkToFile", "DanglingLink"};
    *os << names[static_cast<int>(occupant)];
}

INSTANTIATE_TEST_SUITE_P(Occupants, ExistingNameTest,
                         testing::Values(Occupant::File, Occupant::EmptyFile, Occupant::LinkToFile,
                                         Occupant::DanglingLink),
                         [](const auto& c) { return testing::PrintToString(c.param); });

struct WriteFailure {
    const char* name;
    const char* file;
    const char* reason;
};

void PrintTo(const WriteFailure& c, std::ostream* os) {
    *os << c.name;
}

class WriteFailureTest : public TextFileTest, public testing::WithParamInterface<WriteFailure> {};

// Paths that even root cannot write to.
TEST_P(WriteFailureTest, NamesTheFileAndLeavesNothing) {
    WriteBytes(folder / "plain.txt", "x");
    fs::create_directory(folder / "folder");
    // Taken after the setup, so that anything the failed save adds to the folder makes the two
    // listings differ.
    const auto before = folder.Entries();
    const fs::path path = folder / GetParam().file;

    const WriteResult written = WriteNewTextFile(path, u"text");
    EXPECT_EQ(written.status, WriteStatus::Failed);
    EXPECT_EQ(written.error, "Cannot create file \"" + path.string() + "\". " + GetParam().reason);
    EXPECT_EQ(folder.Entries(), before);
    // Looks inside the folder as well, where a save to the name "folder" could have left a file.
    EXPECT_TRUE(fs::is_empty(folder / "folder"));
    EXPECT_EQ(ReadBytes(folder / "plain.txt"), "x");
}

// A folder holding the name is reported as Failed with a reason, unlike the files and links above,
// which give Exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteFailureTest,
    testing::Values(WriteFailure{"ParentIsAFile", "plain.txt/out.txt", kThroughAFile},
                    WriteFailure{"NoSuchFolder", "nofolder/out.txt", "No such file or directory"},
                    WriteFailure{"NameIsAFolder", "folder", "Is a directory"}),
    [](const auto& c) { return std::string(c.param.name); });

#ifndef _WIN32
// Runs in a child process: the file size limit binds root too, and only
// the child should have it.
[[noreturn]] void SaveUnderSizeLimit(const fs::path& path) {
    // By default this signal kills the process at the limit; ignored, the write fails with an
    // error that the code under test can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    // 100000 units are 200000 bytes, far past the limit of 4096, so the failure comes with part of
    // the text possibly on disk.
    const WriteResult written = WriteNewTextFile(path, std::u16string(100000, u'x'));
    // EXPECT_EXIT matches its pattern against what the child prints to standard error, so the
    // message has to go there.
    std::fputs(written.error.c_str(), stderr);
    std::exit(written.status == WriteStatus::Failed ? 0 : 1);
}

// The temporary file is written and then the write fails: it must go.
TEST_F(TextFileTest, FailedWriteRemovesTheTemporaryFile) {
    EXPECT_EXIT(SaveUnderSizeLimit(folder / "out.txt"), testing::ExitedWithCode(0),
                "Cannot create file \".*out.txt\"\\. File too large");
    // Checked in the parent: the child worked in the same folder, so whatever it left behind would
    // be listed here.
    EXPECT_TRUE(folder.Entries().empty());
}
#endif

TEST_F(TextFileTest, MoveRefusesToReplace) {
    WriteBytes(folder / "from", "new");
    WriteBytes(folder / "to", "old");
    std::string reason;
    EXPECT_EQ(platform::MoveNoReplace(folder / "from", folder / "to", reason),
              platform::MoveResult::Exists);
    // The refused move must leave its source in place too; the second move below uses it again.
    EXPECT_EQ(ReadBytes(folder / "from"), "new");
    EXPECT_EQ(ReadBytes(folder / "to"), "old");

    EXPECT_EQ(platform::MoveNoReplace(folder / "from", folder / "free", reason),
              platform::MoveResult::Moved);
    EXPECT_EQ(ReadBytes(folder / "free"), "new");
    EXPECT_FALSE(fs::exists(folder / "from"));
}

TEST_F(TextFileTest, NewFileRefusesAnExistingFile) {
    WriteBytes(folder / "to", "old");
    std::string reason;
    {
        // The inner block makes the destructor run before the check. An object whose Create was
        // refused must not remove the file that was already there.
        platform::NewFile file;
        EXPECT_EQ(file.Create(folder / "to", reason), platform::CreateResult::Exists);
    }
    EXPECT_EQ(ReadBytes(folder / "to"), "old");
}

TEST_F(TextFileTest, UnfinishedNewFileIsRemoved) {
    std::string reason;
    {
        platform::NewFile file;
        ASSERT_EQ(file.Create(folder / "new", reason), platform::CreateResult::Created);
        // No further call completes the file, so leaving the block with "partial" written must
        // delete it.
        ASSERT_TRUE(file.Write("partial", reason));
    }
    EXPECT_TRUE(folder.Entries().empty());
}

} // namespace
} // namespace velmora::textfile
