// Runs a piece of a test in a forked child process, for faults that must not
// touch the test process itself: a file size limit, another user's rights.
#pragma once

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <string>

namespace velmora::test {

struct ChildResult {
    bool exited = false; // normally, rather than by a signal
    int status = -1;     // the exit status
    std::string output;  // what `work` returned
};

// Forks; the child runs `work`, which returns a string for the parent, and
// exits 0. The parent waits for it.
template <class Work> ChildResult RunInChild(Work work) {
    ChildResult result;
    int fds[2];
    if (pipe(fds) != 0) {
        result.output = "pipe failed";
        return result;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string out = work();
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) {
                _exit(2);
            }
            done += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.exited = true;
        result.status = WEXITSTATUS(status);
    }
    return result;
}

// In the child: files may grow to `bytes` at most. A write beyond fails
// with EFBIG instead of ending the process with SIGXFSZ.
inline bool LimitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// In a child racing the test's own process: ahead of other programs' work
// for the processor, so that on a busy machine it runs while the test does.
// Only a privileged process may raise its priority; elsewhere it stays.
inline void RunAheadOfOthers() {
    setpriority(PRIO_PROCESS, 0, -10);
}

// In a child: runs on processor `cpu` only (where the machine has it), so
// that two racing processes run at the same time rather than in turn.
inline void StayOnProcessor(std::size_t cpu) {
    if (static_cast<long>(cpu) < sysconf(_SC_NPROCESSORS_ONLN)) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
    }
}

// In the child: become the unprivileged user "nobody", whom permission bits
// stop (the tests run as root, whom they do not).
inline bool BecomeNobody() {
    constexpr uid_t nobody = 65534;
    return setgid(nobody) == 0 && setuid(nobody) == 0;
}

} // namespace velmora::test
