/*
 * Turns the argument list into a Parsed and lays out the help text. Parsing has two stages: a loop
 * sorts the arguments into switches, option values and positional words, then checks on the whole
 * line settle the command and the input and refuse combinations that do not fit. The first mistake
 * ends the parse with its message, and a request for help or the version ends it at once. File
 * names are only passed on here; nothing is opened.
 */
#include "Options.h"

#include "TextFile.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace velmora::cli {

namespace {

// The parser's switch has no default: a value added here needs a row in kOptionRows to be
// recognised and a case in the switch to have an effect.
enum class Flag { CodeFile, Lines, Strong, Output, Help, Version, EndOfOptions };

// A non-empty `value` lets Find accept "--name=VALUE", but whether the next argument is consumed
// depends on the flag's case in ParseArguments, so the two must agree.
struct OptionRow {
    Flag flag;
    std::string_view shortName; // empty for none
    std::string_view longName;
    std::string_view value;     // what it takes, for the usage text; empty: nothing
    std::string_view valueName; // for "needs ...": what the value is
    std::string_view help;      // lines after the first are indented
};

// The usage text lists them in this order.
constexpr std::array kOptionRows{
    OptionRow{Flag::CodeFile, "", "--code-file", "CODE", "the name of the code file",
              "take the code from the file CODE (read like INPUT; the\n"
              "code is never taken from the command line)"},
    OptionRow{Flag::Lines, "", "--lines", "", "", "cipher: put the figures in lines of 70"},
    OptionRow{Flag::Strong, "", "--strong", "", "",
              "cipher: the strong cipher, which nobody reads or alters\n"
              "without the code; different figures every time"},
    OptionRow{Flag::Output, "-o", "--output", "OUTPUT", "the name of the output file",
              "write a new file OUTPUT as the window's Save does\n"
              "(UTF-16 little-endian with a byte-order mark); an\n"
              "existing file is never replaced. \"-\": standard output"},
    OptionRow{Flag::Help, "-h", "--help", "", "", "show this help"},
    OptionRow{Flag::Version, "", "--version", "", "", "show the version"},
    OptionRow{Flag::EndOfOptions, "", "--", "", "",
              "end the options: every later argument is the command\n"
              "or INPUT, even one starting with \"-\""},
};

// Where the descriptions of the usage text start.
constexpr std::size_t kHelpColumn = 22;

// Starts from a fresh Parsed, so options read before the mistake do not reach the caller.
Parsed Usage(std::string error) {
    Parsed parsed;
    parsed.action = Action::UsageError;
    parsed.error = std::move(error);
    return parsed;
}

// The name that messages give an option: its short one if it has one.
std::string_view Name(const OptionRow& row) {
    return row.shortName.empty() ? row.longName : row.shortName;
}

// The row that an argument names, with `inlineValue` set for a long option
// that takes a value given as "--name=VALUE"; nullptr for none.
const OptionRow* Find(std::string_view argument, std::optional<std::string>& inlineValue) {
    for (const OptionRow& row : kOptionRows) {
        // Only whole names match: "-oFILE" and "--out" find no row.
        if (argument == row.longName || (!row.shortName.empty() && argument == row.shortName)) {
            return &row;
        }
        // The '=' must follow the name directly: "--output=a" gives "a", while "--outputs" matches
        // nothing. Rows that take no value are left out, so "--lines=1" is an unknown option.
        if (!row.value.empty() && argument.size() > row.longName.size() &&
            argument.starts_with(row.longName) && argument[row.longName.size()] == '=') {
            inlineValue = std::string(argument.substr(row.longName.size() + 1));
            return &row;
        }
    }
    return nullptr;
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
        // The size test comes before argument[0] is read, and it makes an empty argument
        // positional too.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            positional.push_back(argument); // "-" too: standard input
            continue;
        }
        std::optional<std::string> value;
        const OptionRow* row = Find(argument, value);
        if (row == nullptr) {
            return Usage("unknown option '" + textfile::Printable(argument) + "'");
        }
        // Points at the variable that receives this option's value; it stays null for options that
        // take none.
        std::optional<std::string>* taken = nullptr;
        switch (row->flag) {
        case Flag::EndOfOptions:
            optionsEnded = true;
            break;
        case Flag::Help:
            // Returns without looking further: "--help --bogus" shows the help, while "--bogus
            // --help" is a usage error.
            parsed.action = Action::Help;
            return parsed;
        case Flag::Version:
            parsed.action = Action::Version;
            return parsed;
        case Flag::Lines:
            parsed.options.cipher.lines = true;
            break;
        case Flag::Strong:
            parsed.options.cipher.strong = true;
            break;
        case Flag::CodeFile:
            taken = &codeFile;
            break;
        case Flag::Output:
            taken = &output;
            break;
        }
        if (taken == nullptr) {
            continue;
        }
        // Tested before a value is fetched, so a second "-o" at the very end is reported as a
        // repeat, not as lacking its value. Repeating --lines or --strong merely sets the same
        // switch again.
        if (*taken) {
            return Usage(std::string(Name(*row)) + " is given twice");
        }
        // Without an inline value the next argument is taken whatever it looks like: "-o --lines"
        // names the output "--lines". Advancing i keeps the loop from reading it again as an
        // option.
        if (!value) {
            if (i + 1 >= arguments.size()) {
                return Usage(std::string(Name(*row)) + " needs " + std::string(row->valueName));
            }
            value = arguments[++i];
        }
        *taken = std::move(value);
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
    // The first positional word is the command, so two are the most allowed.
    if (positional.size() > 2) {
        return Usage("only one input file may be given");
    }
    if (positional.size() == 2) {
        parsed.options.input = positional[1];
    }
    if (!codeFile) {
        return Usage("the code file is missing: --code-file CODE");
    }
    // This has to wait until the loop is over, because options may stand before the command, as in
    // "--lines decode".
    if (parsed.options.cipher.lines && parsed.options.command == Command::Decode) {
        return Usage("--lines belongs to cipher");
    }
    if (parsed.options.cipher.strong && parsed.options.command == Command::Decode) {
        return Usage("--strong belongs to cipher: decode takes either form");
    }
    parsed.options.codeFile = *codeFile;
    // "-" leaves the output unset, which is how Options expresses standard output.
    if (output && *output != "-") {
        parsed.options.output = *output;
    }
    parsed.action = Action::Run;
    return parsed;
}

std::string HelpText() {
    std::string text =
        R"(Usage: velmora-cli cipher [--lines] [--strong] --code-file CODE [INPUT] [-o OUTPUT]
       velmora-cli decode --code-file CODE [INPUT] [-o OUTPUT]
       velmora-cli --help | --version

Ciphers a text with a code into figures 1 to 9, and decodes them back.

Commands:
  cipher              an empty line, then 8 figures for every UTF-16 code
                      unit of the text; with --strong, the strong figures
  decode              the text back from the figures 1 to 9 of INPUT, of
                      either cipher; every other character is ignored

Options:
)";
    for (const OptionRow& row : kOptionRows) {
        std::string names = "  ";
        if (!row.shortName.empty()) {
            names += std::string(row.shortName) + ", ";
        }
        names += row.longName;
        if (!row.value.empty()) {
            names += " " + std::string(row.value);
        }
        // Pads to the description column but never cuts a name, and keeps at least one space after
        // it. "  -o, --output OUTPUT" is 21 characters, so it just fits the column at 22; a longer
        // one would push its first description line to the right.
        names.resize(std::max(names.size() + 1, kHelpColumn), ' ');
        text += names;
        // Each line break inside the description is followed by the indent, so a help string must
        // not end in one, or a line of spaces would follow.
        for (const char c : row.help) {
            text += c;
            if (c == '\n') {
                text.append(kHelpColumn, ' ');
            }
        }
        text += '\n';
    }
    // INPUT is no option and has no row, so its line is aligned by hand, like the commands above;
    // changing kHelpColumn means changing both.
    text += R"(  INPUT               the text to read; absent or "-": standard input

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
    return text;
}

} // namespace velmora::cli
