// The settings file rewritten in its place on a full disk, while another
// program takes every page that comes free: the old bytes must never be
// given up before the new ones have their room. A small tmpfs of its own,
// mounted in a mount namespace of the child process, is the disk.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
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

// A disk of its own for this process and its children, gone with them.
bool MountSmallDisk(const fs::path& where) {
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", where.c_str(), "tmpfs", 0, "size=64k") == 0;
}

// The other program: writes page after page until killed, taking each page
// the moment it comes free, on a processor of its own.
[[noreturn]] void TakeEveryFreePage(const fs::path& file) {
    velmora::test::RunAheadOfOthers();
    velmora::test::StayOnProcessor(1);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const std::string page(4096, 'x');
    for (;;) {
        [[maybe_unused]] const ssize_t put = write(fd, page.data(), page.size());
    }
}

// Nearly one page of settings, that each write keeps within that page.
std::string SettingsText() {
    std::string text = "[fon1]\nab5=0\n";
    while (text.size() < 4000) {
        text += "; a line kept by hand, one of many\n";
    }
    return text;
}

// In the child: the number of writes that left the file without its lines
// kept by hand, out of `runs`.
std::string RaceOnAFullDisk(const fs::path& disk, int runs) {
    if (!MountSmallDisk(disk)) {
        return "no tmpfs";
    }
    const fs::path path = SettingsPath(disk);
    const std::string text = SettingsText();
    WriteBytes(path, text);
    // A second name: a replacement would not be the same file, so the file
    // is rewritten in its place.
    fs::create_hard_link(path, disk / "second name.ini");
    velmora::test::StayOnProcessor(0);
    const pid_t other = fork();
    if (other == 0) {
        TakeEveryFreePage(disk / "other program's file");
    }
    while (fs::space(disk).available >= 4096) {
        sched_yield();
    }
    int damaged = 0;
    int written = 0;
    for (int run = 0; run < runs; ++run) {
        written += WriteBackground(path, Field::Text, run % 2 == 0 ? 16777215 : 7).ok() ? 1 : 0;
        const std::string now = ReadBytes(path);
        if (now.size() < text.size() ||
            now.compare(now.size() - 35, 35, text, text.size() - 35) != 0) {
            ++damaged;
        }
    }
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
    return std::to_string(damaged) + " damaged, " + std::to_string(written) + " written";
}

// When the rewrite emptied the file first and then wrote it, 132 to all 300
// writes of each of 13 trials here left it without its old lines.
TEST(SettingsOnAFullDisk, ARewriteInPlaceNeverGivesUpTheOldBytes) {
    constexpr int kRuns = 300;
    const TempFolder disk;
    const auto child = RunInChild([&] { return RaceOnAFullDisk(disk.path(), kRuns); });
    ASSERT_TRUE(child.exited);
    if (child.output == "no tmpfs") {
        GTEST_SKIP() << "cannot mount a tmpfs here (needs a mount namespace)";
    }
    std::cout << kRuns << " writes: " << child.output << "\n";
    EXPECT_EQ(child.output, "0 damaged, " + std::to_string(kRuns) + " written");
}

} // namespace
