/*
 * Runs the tool in two halves that share streams_ and outputPipe_. Start writes the input to a
 * file, prepares arguments and environment, opens the streams and forks; the child goes through
 * Become, which turns it into the tool. Finish drains the slow pipe if there is one, waits for the
 * child and reads back what it wrote. A Start overwrites the files and the pipe of the one before,
 * so each needs its Finish, with the same Launch, before the next.
 */
#include "RunTool.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace velmora::cli {

namespace {

// The same locale wherever the tests run: UTF-8 files without a mark, and
// the system's messages in English.
std::vector<std::string> Environment() {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        // Comparing four letters of "LANG" drops LANGUAGE too. An inherited LC_ALL must go as
        // well, or the list would hold two and the first might win.
        if (std::strncmp(*variable, "LC_", 3) != 0 && std::strncmp(*variable, "LANG", 4) != 0) {
            variables.emplace_back(*variable);
        }
    }
    variables.emplace_back("LC_ALL=C.UTF-8");
    return variables;
}

// The pointers lead into the strings' own buffers: `words` must outlive them and stay unchanged
// until execve. The null at the end is how execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void Become(int in, int out, int err, const char* folder, const Launch& launch,
                         char** argv, char** envp) {
    // An ignored signal stays ignored across exec, so each is reset here. SIGKILL and SIGSTOP
    // cannot be set, and that failure does no harm.
    for (int s = 1; s < NSIG; ++s) {
        signal(s, SIG_DFL);
    }
    sigset_t none;
    // The blocked mask outlives exec too.
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // A dup2 copy does not inherit close-on-exec, so 0, 1 and 2 reach the tool while the files
    // opened with O_CLOEXEC vanish. On failure _exit leaves without running the exit handlers or
    // flushing the buffers copied from the test process.
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(folder) != 0) {
        _exit(127);
    }
    if (launch.slowOutputPipe) {
        // The flag belongs to the write end alone: the tool gets EAGAIN from a full pipe, while
        // the test's reads still block.
        fcntl(1, F_SETFL, fcntl(1, F_GETFL) | O_NONBLOCK);
    }
    if (launch.fileSizeLimit) {
        const rlimit limit{*launch.fileSizeLimit, *launch.fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (launch.addressSpaceLimit) {
        const rlimit limit{*launch.addressSpaceLimit, *launch.addressSpaceLimit};
        setrlimit(RLIMIT_AS, &limit);
    }
    // The group goes first, since setgid is refused once the user is no longer root. By now the
    // folder is entered and the streams are open, both with the rights of the tests.
    if (launch.asNobody && (setgid(65534) != 0 || setuid(65534) != 0)) {
        _exit(127);
    }
    execve(argv[0], argv, envp);
    // Reached only when execve failed.
    _exit(127);
}

} // namespace

bool WritesInto(pid_t pid, const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    // With an error code, a process that is already gone gives an empty listing instead of an
    // exception.
    std::error_code ec;
    const std::string proc = "/proc/" + std::to_string(pid);
    // The slash keeps a folder "/tmp/a" from matching a file in "/tmp/ab".
    const std::string prefix = folder.string() + "/";
    for (const auto& entry : fs::directory_iterator(proc + "/fd", ec)) {
        const fs::path target = fs::read_symlink(entry.path(), ec);
        if (ec || !target.string().starts_with(prefix)) {
            continue;
        }
        // Open for writing, not one of the files it reads.
        std::ifstream info(proc + "/fdinfo/" + entry.path().filename().string());
        for (std::string line; std::getline(info, line);) {
            // The flags are octal: "flags: 0100001" gives 1 under O_ACCMODE, which is O_WRONLY, so
            // the file counts.
            if (line.starts_with("flags:") &&
                (std::stoul(line.substr(6), nullptr, 8) & O_ACCMODE) != O_RDONLY) {
                return true;
            }
        }
    }
    return false;
}

std::optional<pid_t> Tool::StartCaughtSaving(const std::vector<std::string>& arguments,
                                             std::string_view input, const Launch& launch,
                                             const std::filesystem::path& output) const {
    constexpr int kTries = 10;
    for (int i = 0; i < kTries; ++i) {
        const pid_t pid = Start(arguments, input, launch);
        // Looks whether it ended without collecting it: Finish does that.
        for (siginfo_t ended{};
             waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
             ended.si_pid == 0;) {
            // The process returned here is still uncollected, so the caller owes it a Finish.
            if (WritesInto(pid, folder.path())) {
                return pid;
            }
        }
        Finish(pid, launch);
        std::filesystem::remove(output);
    }
    return std::nullopt;
}

ToolRun Tool::Run(const std::vector<std::string>& arguments, std::string_view input,
                  const char* stdoutPath) const {
    Launch launch;
    launch.stdoutPath = stdoutPath;
    return Run(arguments, input, launch);
}

ToolRun Tool::Run(const std::vector<std::string>& arguments, std::string_view input,
                  const Launch& launch) const {
    return Finish(Start(arguments, input, launch), launch);
}

pid_t Tool::Start(const std::vector<std::string>& arguments, std::string_view input,
                  const Launch& launch) const {
    const std::string inPath = (streams_ / "in").string();
    const std::string outPath =
        launch.stdoutPath != nullptr ? launch.stdoutPath : (streams_ / "out").string();
    const std::string errPath = (streams_ / "err").string();
    test::WriteBytes(inPath, input);

    std::vector<std::string> words = {VELMORA_CLI};
#ifdef VELMORA_CLI_EMULATOR
    // The emulator becomes argv[0], the program execve starts, and the tool its first argument.
    words.insert(words.begin(), VELMORA_CLI_EMULATOR);
#endif
    words.insert(words.end(), arguments.begin(), arguments.end());
    // All memory is taken before the fork, because the child may not allocate. `words` must not
    // change from here on.
    std::vector<char*> argv = Pointers(words);
    std::vector<std::string> variables = Environment();
    std::vector<char*> envp = Pointers(variables);
    const std::string where = folder.path().string();

    int inPipe[2] = {-1, -1};
    int outPipe[2] = {-1, -1};
    if ((launch.inputFromPipe && pipe(inPipe) != 0) ||
        (launch.slowOutputPipe && pipe(outPipe) != 0)) {
        throw std::runtime_error("cannot make a pipe");
    }
    const char* inFile = launch.stdinPath != nullptr ? launch.stdinPath : inPath.c_str();
    const int in = launch.inputFromPipe ? inPipe[0] : open(inFile, O_RDONLY | O_CLOEXEC);
    const int out = launch.slowOutputPipe
                        ? outPipe[1]
                        : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = fork();
    if (pid == 0) {
        if (launch.inputFromPipe) {
            // With its own copy of the write end open, the tool would never see its input end.
            close(inPipe[1]);
        }
        if (launch.slowOutputPipe) {
            close(outPipe[0]);
        }
        Become(in, out, err, where.c_str(), launch, argv.data(), envp.data());
    }
    close(in);
    // Finish reads until the last write end is closed, so the test process must not keep one.
    close(out);
    close(err);
    if (pid < 0) {
        throw std::runtime_error(std::string("cannot start " VELMORA_CLI ": ") +
                                 std::strerror(errno));
    }
    if (launch.inputFromPipe) {
        // A pipe takes only what it has room for, so one write may cover part of the input; `done`
        // carries on from there.
        for (std::size_t done = 0; done < input.size();) {
            const ssize_t n = write(inPipe[1], input.data() + done, input.size() - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        close(inPipe[1]);
    }
    outputPipe_ = launch.slowOutputPipe ? outPipe[0] : -1;
    return pid;
}

ToolRun Tool::Finish(pid_t pid, const Launch& launch) const {
    ToolRun run;
    if (outputPipe_ >= 0) {
        // Long enough for the tool to fill the pipe and find it full.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        char buffer[65536];
        // Read before the wait: a tool waiting for room in the pipe would otherwise never end. The
        // loop stops when the tool's end closes.
        for (ssize_t n; (n = read(outputPipe_, buffer, sizeof buffer)) > 0;) {
            run.out.append(buffer, static_cast<std::size_t>(n));
        }
        close(outputPipe_);
        outputPipe_ = -1;
    }
    int wait = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, where getrusage would mix in earlier runs.
    wait4(pid, &wait, 0, &usage);
    run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    run.signal = WIFSIGNALED(wait) ? WTERMSIG(wait) : 0;
    run.peakKiB = usage.ru_maxrss;
    if (!launch.slowOutputPipe) {
        run.out = launch.stdoutPath != nullptr ? "" : test::ReadBytes(streams_ / "out");
    }
    run.err = test::ReadBytes(streams_ / "err");
    return run;
}

} // namespace velmora::cli
