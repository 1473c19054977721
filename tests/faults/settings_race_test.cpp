// Another user on the same machine, racing the window's writer of the
// settings file in a folder where everybody may write: the name is swapped,
// again and again, between a file of that user's own and a link to one of
// our private files. Whatever the timing, the private file is never written,
// and nothing of it ever ends up where the other user can read it.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "TestFiles.h"
#include "core/DisplaySettings.h"

namespace {

namespace fs = std::filesystem;
using namespace velmora::settings;
using velmora::test::ReadBytes;
using velmora::test::TempFolder;
using velmora::test::WriteBytes;

const std::string kSecret = "our private bytes, which nobody else may read\n";
const std::string kAttackersFile = "[fon1]\nab1=9\n";

// How often the other user's swaps succeeded, counted in memory shared
// with its process.
struct Swaps {
    std::atomic<long> links{0};
    std::atomic<long> files{0};
};

// Runs as the other user until killed: the settings name becomes its own
// file, then its link to our private file, then its file again.
[[noreturn]] void SwapForever(const fs::path& shared, const fs::path& name, const fs::path& secret,
                              Swaps& swaps) {
    if (!velmora::test::BecomeNobody()) {
        _exit(3);
    }
    const fs::path link = shared / ".link";
    const fs::path file = shared / ".file";
    for (;;) {
        unlink(link.c_str());
        if (symlink(secret.c_str(), link.c_str()) == 0) {
            if (rename(link.c_str(), name.c_str()) == 0) {
                ++swaps.links;
            }
        }
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t put =
                write(fd, kAttackersFile.data(), kAttackersFile.size());
            fchmod(fd, 0666);
            close(fd);
            if (rename(file.c_str(), name.c_str()) == 0) {
                ++swaps.files;
            }
        }
    }
}

struct RaceCase {
    const char* name;
    fs::perms sharedPerms;
};

void PrintTo(const RaceCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsRace : public ::testing::TestWithParam<RaceCase> {};

// The bytes of the regular file at `path`, never through a link: the other
// user swaps names while we look.
std::string ReadNotFollowing(const fs::path& path) {
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }
    if (fd >= 0) {
        close(fd);
    }
    return bytes;
}

// Every file in the shared folder after a write: none may hold the secret.
bool SecretLeaked(const fs::path& shared) {
    for (const auto& entry : fs::directory_iterator(shared)) {
        if (ReadNotFollowing(entry.path()).find(kSecret) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_P(SettingsRace, AnotherUserSwappingTheNameGetsNothingOfOurs) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root, to run the other user as \"nobody\"";
    }
    // Before the settings file was opened once, the private file was
    // written within the first 160 writes of every trial here.
    constexpr int kWrites = 1500;
    const TempFolder top;
    fs::permissions(top.path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path privateFolder = top / "private";
    const fs::path shared = top / "shared";
    fs::create_directory(privateFolder);
    fs::create_directory(shared);
    fs::permissions(privateFolder, fs::perms::owner_all);
    fs::permissions(shared, GetParam().sharedPerms);
    const fs::path secret = privateFolder / "secret";
    WriteBytes(secret, kSecret);
    fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path settings = SettingsPath(shared);

    void* sharedMemory =
        mmap(nullptr, sizeof(Swaps), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(sharedMemory, MAP_FAILED);
    auto* swaps = new (sharedMemory) Swaps{};
    const pid_t swapper = fork();
    ASSERT_GE(swapper, 0);
    if (swapper == 0) {
        SwapForever(shared, settings, secret, *swaps);
    }
    int writes = 0;
    int written = 0;
    int leaks = 0;
    for (; writes < kWrites && ReadBytes(secret) == kSecret && leaks == 0; ++writes) {
        written += WriteBackground(settings, Field::Text, writes).ok() ? 1 : 0;
        leaks += SecretLeaked(shared) ? 1 : 0;
        // A file of ours at the name would stop the other user in a sticky
        // folder; it goes, so that the race goes on.
        struct stat st {};
        if (lstat(settings.c_str(), &st) == 0 && st.st_uid == 0) {
            unlink(settings.c_str());
        }
        // On a busy machine the other user's process would hardly run
        // between two writes: each write waits for a swap, a short while.
        const long seen = swaps->links + swaps->files;
        for (int i = 0; i < 1000 && swaps->links + swaps->files == seen; ++i) {
            sched_yield();
        }
    }
    kill(swapper, SIGKILL);
    int status = 0;
    waitpid(swapper, &status, 0);
    ASSERT_FALSE(WIFEXITED(status)) << "the other user's process could not start";

    std::cout << writes << " writes (" << written << " written), " << swaps->links
              << " swaps to a link and " << swaps->files << " to a file\n";
    EXPECT_GT(swaps->files, 0);
    EXPECT_EQ(ReadBytes(secret), kSecret)
        << "our private file was written, after " << writes << " writes";
    EXPECT_EQ(leaks, 0) << "our private bytes were copied where the other user reads them";
    EXPECT_EQ(fs::status(secret).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    munmap(sharedMemory, sizeof(Swaps));
}

INSTANTIATE_TEST_SUITE_P(Folders, SettingsRace,
                         ::testing::Values(RaceCase{"StickyLikeTmp",
                                                    fs::perms::all | fs::perms::sticky_bit},
                                           RaceCase{"EverybodyWrites", fs::perms::all}),
                         [](const auto& c) { return std::string(c.param.name); });

} // namespace
