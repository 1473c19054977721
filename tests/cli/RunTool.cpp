#include "RunTool.h"

#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>

extern char** environ;

namespace velmora::cli {

ToolRun Tool::Run(const std::vector<std::string>& arguments, std::string_view input,
                  const char* stdoutPath) const {
    const std::string in = (streams_ / "in").string();
    const std::string out = stdoutPath != nullptr ? stdoutPath : (streams_ / "out").string();
    const std::string err = (streams_ / "err").string();
    test::WriteBytes(in, input);

    std::vector<std::string> words = {VELMORA_CLI};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    // The same locale wherever the tests run: UTF-8 files without a mark,
    // and the system's messages in English.
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::strncmp(*variable, "LC_", 3) != 0 && std::strncmp(*variable, "LANG", 4) != 0) {
            variables.emplace_back(*variable);
        }
    }
    variables.emplace_back("LC_ALL=C.UTF-8");
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, VELMORA_CLI, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error(std::string("cannot start " VELMORA_CLI ": ") +
                                 std::strerror(spawned));
    }
    int wait = 0;
    waitpid(pid, &wait, 0);

    ToolRun run;
    run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    run.out = stdoutPath != nullptr ? "" : test::ReadBytes(out);
    run.err = test::ReadBytes(err);
    return run;
}

} // namespace velmora::cli
