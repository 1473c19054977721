// Runs the built velmora-cli in a folder of its own, with the given bytes on
// standard input, and collects its standard output, error and exit status.
#pragma once

#include "TestFiles.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

struct ToolRun {
    int status = -1; // the exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

class Tool {
  public:
    // stdoutPath: where standard output goes instead of being collected.
    ToolRun Run(const std::vector<std::string>& arguments, std::string_view input,
                const char* stdoutPath = nullptr) const;

    test::TempFolder folder; // the tool's working folder

  private:
    test::TempFolder streams_; // kept apart so that folder lists only the tool's files
};

} // namespace velmora::cli
