#include "Options.h"

#include "TextFile.h"

#include <cstddef>
#include <string_view>

namespace velmora::cli {

namespace {

Parsed Usage(std::string error) {
    Parsed parsed;
    parsed.action = Action::UsageError;
    parsed.error = std::move(error);
    return parsed;
}

// Takes the value of `name` either from "--name=VALUE" or from the next
// argument. Returns false when there is none.
bool TakeValue(const std::vector<std::string>& arguments, std::size_t& i, std::string_view name,
               std::optional<std::string>& value) {
    const std::string_view argument = arguments[i];
    if (argument.size() > name.size() && argument[name.size()] == '=') {
        value = std::string(argument.substr(name.size() + 1));
        return true;
    }
    if (i + 1 >= arguments.size()) {
        return false;
    }
    value = arguments[++i];
    return true;
}

bool Named(std::string_view argument, std::string_view name) {
    return argument == name || (argument.starts_with(name) && argument.size() > name.size() &&
                                argument[name.size()] == '=' && name.starts_with("--"));
}

} // namespace

Parsed ParseArguments(const std::vector<std::string>& arguments) {
    Parsed parsed;
    std::optional<std::string> codeFile;
    std::optional<std::string> output;
    std::vector<std::string> positional;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            positional.push_back(argument); // "-" too: standard input
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            parsed.action = Action::Help;
            return parsed;
        } else if (argument == "--version") {
            parsed.action = Action::Version;
            return parsed;
        } else if (argument == "--lines") {
            parsed.options.lines = true;
        } else if (Named(argument, "--code-file")) {
            if (codeFile) {
                return Usage("--code-file is given twice");
            }
            if (!TakeValue(arguments, i, "--code-file", codeFile)) {
                return Usage("--code-file needs the name of the code file");
            }
        } else if (Named(argument, "-o") || Named(argument, "--output")) {
            if (output) {
                return Usage("-o is given twice");
            }
            const std::string_view name = argument.starts_with("--") ? "--output" : "-o";
            if (!TakeValue(arguments, i, name, output)) {
                return Usage("-o needs the name of the output file");
            }
        } else {
            return Usage("unknown option '" + textfile::Printable(argument) + "'");
        }
    }

    if (positional.empty()) {
        return Usage("no command given: cipher or decode");
    }
    if (positional[0] == "cipher") {
        parsed.options.command = Command::Cipher;
    } else if (positional[0] == "decode") {
        parsed.options.command = Command::Decode;
    } else {
        return Usage("unknown command '" + textfile::Printable(positional[0]) +
                     "': cipher or decode");
    }
    if (positional.size() > 2) {
        return Usage("only one input file may be given");
    }
    if (positional.size() == 2) {
        parsed.options.input = positional[1];
    }
    if (!codeFile) {
        return Usage("the code file is missing: --code-file CODE");
    }
    if (parsed.options.lines && parsed.options.command == Command::Decode) {
        return Usage("--lines belongs to cipher");
    }
    parsed.options.codeFile = *codeFile;
    if (output && *output != "-") {
        parsed.options.output = *output;
    }
    parsed.action = Action::Run;
    return parsed;
}

const char* HelpText() {
    return R"(Usage: velmora-cli cipher [--lines] --code-file CODE [INPUT] [-o OUTPUT]
       velmora-cli decode --code-file CODE [INPUT] [-o OUTPUT]
       velmora-cli --help | --version

Ciphers a text with a code into figures 1 to 9, and decodes them back.

Commands:
  cipher              an empty line, then 8 figures for every UTF-16 code
                      unit of the text
  decode              the text back from the figures 1 to 9 of INPUT; every
                      other character in it is ignored

Options:
  --code-file CODE    take the code from the file CODE (read like INPUT; the
                      code is never taken from the command line)
  --lines             cipher: put the figures in lines of 70
  -o, --output OUTPUT write a new file OUTPUT as the window's Save does
                      (UTF-16 little-endian with a byte-order mark); an
                      existing file is never replaced. "-": standard output
  INPUT               the text to read; absent or "-": standard input
  -h, --help          show this help
  --version           show the version

Files and standard input are read as the window opens a file: a byte-order
mark (UTF-16 LE, UTF-16 BE, UTF-8) decides the encoding, otherwise the
locale's encoding; every line break becomes CR LF. Standard output gets UTF-8
with the system's line breaks.

An empty text ciphers to an empty result: nothing on standard output, or with
-o a file holding an empty text; the exit status is 0. Decoding that result
reports "There is no ciphered text".

Exit status: 0 done; 1 failed (the message is on standard error and nothing
is written); 2 the command line is wrong.
)";
}

} // namespace velmora::cli
