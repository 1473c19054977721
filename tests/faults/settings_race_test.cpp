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
#include <stdio.h> // renameat2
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

// Makes the other user's own file at `name`, where nothing is.
void PlantOwnFile(const fs::path& name) {
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t put =
            write(fd, kAttackersFile.data(), kAttackersFile.size());
        fchmod(fd, 0666);
        close(fd);
    }
}

// Runs as the other user until killed, swapping the settings name between
// its own file and its link to our private file: each swap one atomic
// exchange with a spare name, as fast as the machine allows. `swaps`, in
// memory shared with the test, counts them.
[[noreturn]] void SwapForever(const fs::path& shared, const fs::path& name, const fs::path& secret,
                              std::atomic<long>& swaps) {
    velmora::test::RunAheadOfOthers();
    if (!velmora::test::BecomeNobody()) {
        _exit(3);
    }
    const fs::path spare = shared / ".spare";
    for (long mine = 0;; ++mine) {
        // After an even number of swaps the link is the spare: should it
        // not be (a file of ours went meanwhile), it is made again.
        struct stat st {};
        if (mine % 256 == 0 && lstat(spare.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
            unlink(spare.c_str());
        }
        if (renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, spare.c_str(), RENAME_EXCHANGE) == 0 &&
            renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, spare.c_str(), RENAME_EXCHANGE) == 0) {
            swaps += 2;
            continue;
        }
        // A name is missing (the first time; or a file of ours went), or
        // ours stands at it, which a sticky folder keeps until the test
        // removes it.
        if (lstat(spare.c_str(), &st) != 0) {
            [[maybe_unused]] const int linked = symlink(secret.c_str(), spare.c_str());
        }
        if (lstat(name.c_str(), &st) != 0) {
            PlantOwnFile(name);
        }
        sched_yield();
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
    // written, or copied where the other user could read it, within the
    // first 1,400 writes of each of 16 trials here.
    constexpr int kWrites = 5000;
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

    void* sharedMemory = mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(sharedMemory, MAP_FAILED);
    auto* swaps = new (sharedMemory) std::atomic<long>{0};
    const pid_t swapper = fork();
    ASSERT_GE(swapper, 0);
    if (swapper == 0) {
        SwapForever(shared, settings, secret, *swaps);
    }
    // Under way before the first write, unless it could not start at all.
    while (swaps->load() == 0 && waitpid(swapper, nullptr, WNOHANG) == 0) {
        sched_yield();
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
    }
    kill(swapper, SIGKILL);
    waitpid(swapper, nullptr, 0);
    ASSERT_GT(swaps->load(), 0) << "the other user's process did not run";

    std::cout << writes << " writes (" << written << " written), " << swaps->load()
              << " swaps\n";
    EXPECT_EQ(ReadBytes(secret), kSecret)
        << "our private file was written, after " << writes << " writes";
    EXPECT_EQ(leaks, 0) << "our private bytes were copied where the other user reads them";
    EXPECT_EQ(fs::status(secret).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    munmap(sharedMemory, sizeof(std::atomic<long>));
}

INSTANTIATE_TEST_SUITE_P(Folders, SettingsRace,
                         ::testing::Values(RaceCase{"StickyLikeTmp",
                                                    fs::perms::all | fs::perms::sticky_bit},
                                           RaceCase{"EverybodyWrites", fs::perms::all}),
                         [](const auto& c) { return std::string(c.param.name); });

} // namespace
