// The command line of velmora-cli, parsed into what a run needs. Its options
// are named once, in a table that both the parser and the usage text read.
#pragma once

#include "core/CipherFlow.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora::cli {

enum class Command { Cipher, Decode };

struct Options {
    Command command = Command::Cipher;
    core::CipherOptions cipher;
    std::string codeFile;
    std::string input = "-";           // "-": standard input
    std::optional<std::string> output; // none: standard output
};

enum class Action { Run, Help, Version, UsageError };

struct Parsed {
    Action action = Action::UsageError;
    Options options;
    std::string error; // for UsageError
};

Parsed ParseArguments(const std::vector<std::string>& arguments);

// The text of --help.
std::string HelpText();

} // namespace velmora::cli
