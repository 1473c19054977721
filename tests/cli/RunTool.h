// Runs the built velmora-cli in a folder of its own, with the given bytes on
// standard input, and collects its standard output, error and exit status.
// In a cross build whose tests run under an emulator, the tool runs under
// the same emulator (VELMORA_CLI_EMULATOR).
// The tool starts as from a shell: every signal at its default action and
// none blocked, whatever the test process does with them.
#pragma once

#include "TestFiles.h"

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

struct ToolRun {
    int status = -1;  // the exit status, or -1 when it did not exit normally
    int signal = 0;   // the signal that ended it, if one did
    long peakKiB = 0; // its largest resident memory
    std::string out;
    std::string err;
};

// How the tool is started; the defaults are what a plain run needs.
struct Launch {
    const char* stdoutPath = nullptr; // where standard output goes instead of being collected
    const char* stdinPath = nullptr;  // a file to read as standard input instead of `input`
    bool inputFromPipe = false;       // else standard input is a regular file
    bool slowOutputPipe = false;      // a non-blocking pipe, read only after a pause
    std::optional<rlim_t> fileSizeLimit;
    std::optional<rlim_t> addressSpaceLimit;
    bool asNobody = false; // the unprivileged user "nobody" (the tests run as root)
};

class Tool {
  public:
    ToolRun Run(const std::vector<std::string>& arguments, std::string_view input,
                const char* stdoutPath = nullptr) const;
    ToolRun Run(const std::vector<std::string>& arguments, std::string_view input,
                const Launch& launch) const;

    // Starts the tool and returns at once; Finish collects it.
    pid_t Start(const std::vector<std::string>& arguments, std::string_view input,
                const Launch& launch = {}) const;
    ToolRun Finish(pid_t pid, const Launch& launch = {}) const;

    // Starts a run that saves into the folder and returns once it is caught
    // writing the file, or nothing if every try ended first. On a busy
    // machine a save can end between two looks: such a run is collected,
    // `output` (its result) removed, and the run started again.
    std::optional<pid_t> StartCaughtSaving(const std::vector<std::string>& arguments,
                                           std::string_view input, const Launch& launch,
                                           const std::filesystem::path& output) const;

    test::TempFolder folder; // the tool's working folder

  private:
    test::TempFolder streams_; // kept apart so that folder lists only the tool's files
    mutable int outputPipe_ = -1;
};

// Whether a running process has a file in `folder` open for writing: the
// file a save is writing, named or not (Linux: an unnamed one shows as
// "FOLDER/#N (deleted)").
bool WritesInto(pid_t pid, const std::filesystem::path& folder);

} // namespace velmora::cli
