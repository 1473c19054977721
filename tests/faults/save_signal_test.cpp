// A save with a named hidden temporary file (the way where the system has no
// file without a name) cut off by a signal: the handlers that
// PrepareProcess sets remove the file, and the process still ends by that
// signal. Each case is a child started with every signal at its default.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <set>
#include <string>

#include "Platform.h"
#include "TestFiles.h"
#include "TextFile.h"

namespace {

using velmora::textfile::platform::CreateResult;
using velmora::textfile::platform::NewFile;

struct Ending {
    int signal = 0; // what ended the child, or 0
    int status = -1;
};

// In a child: start-up as the programs do (with `ignored` ignored before,
// as nohup does), a temporary file half-written, then `signal`.
Ending SaveCutOffBy(const std::filesystem::path& temporary, int signal, int ignored = 0) {
    const pid_t pid = fork();
    if (pid == 0) {
        for (int s = 1; s < NSIG; ++s) {
            std::signal(s, SIG_DFL);
        }
        if (ignored != 0) {
            std::signal(ignored, SIG_IGN);
        }
        velmora::textfile::PrepareProcess();
        std::string reason;
        NewFile file;
        if (file.Create(temporary, reason) != CreateResult::Created ||
            !file.Write("half a save", reason)) {
            _exit(3);
        }
        raise(signal);
        _exit(0);
    }
    int wait = 0;
    waitpid(pid, &wait, 0);
    return {WIFSIGNALED(wait) ? WTERMSIG(wait) : 0, WIFEXITED(wait) ? WEXITSTATUS(wait) : -1};
}

TEST(SaveSignals, HiddenTemporaryFileIsRemovedAndTheSignalStillEndsTheProcess) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        velmora::test::TempFolder folder;
        const Ending ending = SaveCutOffBy(folder / ".velmora-0123456789abcdef.tmp", signal);
        EXPECT_EQ(ending.signal, signal);
        EXPECT_EQ(folder.Entries(), std::set<std::string>{});
    }
}

// A hang-up ignored on purpose (nohup) stays ignored: the save goes on.
TEST(SaveSignals, IgnoredSignalStaysIgnored) {
    velmora::test::TempFolder folder;
    const Ending ending = SaveCutOffBy(folder / ".velmora-0123456789abcdef.tmp", SIGHUP, SIGHUP);
    EXPECT_EQ(ending.signal, 0);
    EXPECT_EQ(ending.status, 0);
}

} // namespace
