#include "Run.h"

#include "Cipher.h"
#include "StandardStreams.h"
#include "TextFile.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace velmora::cli {

namespace {

constexpr const char* kExists = "The file with such name already exists. Replace a name of a file";

int Fail(const std::string& message) {
    std::fputs((message + "\n").c_str(), stderr);
    return kExitFailed;
}

// The code is key material: its text is wiped however the run ends.
using CodeText = Wiped<std::u16string>;

// The code comes only from a named file: "-" is a file of that name.
bool ReadCode(const std::string& name, CodeText& code, std::string& error) {
    textfile::ReadResult read = textfile::ReadTextFile(textfile::PathFromArgument(name));
    code.value = std::move(read.text);
    error = std::move(read.error);
    return read.ok;
}

bool ReadInput(const std::string& name, std::u16string& text, std::string& error) {
    textfile::ReadResult read = name == "-"
                                    ? textfile::ReadStandardInput()
                                    : textfile::ReadTextFile(textfile::PathFromArgument(name));
    text = std::move(read.text);
    error = std::move(read.error);
    return read.ok;
}

// Builds the table as the window's commands do; false when the code has no
// usable character.
bool BuildTable(CodeTable& table, const CodeText& code) {
    BuildCodeDigits(table, code.value);
    return !table.CodeMissing && table.Built();
}

// For a large text the laid-out figures are the bulk of the memory: the
// engine ciphers straight into their buffer, and the text goes once it is
// ciphered.
std::u16string CipherAndLayOut(const CodeTable& table, std::u16string text, bool lines) {
    std::u16string form = CipherTextFormatted(table, text, lines);
    std::u16string().swap(text);
    return form;
}

int Output(const Options& options, std::u16string_view text) {
    std::string error;
    if (options.output) {
        const textfile::WriteResult written =
            textfile::WriteNewTextFile(textfile::PathFromArgument(*options.output), text);
        switch (written.status) {
        case textfile::WriteStatus::Written:
            return kExitDone;
        case textfile::WriteStatus::Exists:
            return Fail(kExists);
        case textfile::WriteStatus::Failed:
            return Fail(written.error);
        }
        return kExitFailed;
    }
    if (!textfile::WriteTextToStandardOutput(text, error)) {
        return Fail(error);
    }
    return kExitDone;
}

} // namespace

int Run(const Options& options) {
    // Refuse before reading and ciphering what may be a large text; the
    // save itself refuses again should the name be taken meanwhile (and
    // reports a folder of that name as what it is).
    if (options.output) {
        std::error_code ec;
        const auto status =
            std::filesystem::symlink_status(textfile::PathFromArgument(*options.output), ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
            return Fail(kExists);
        }
    }

    std::string error;
    CodeText code;
    if (!ReadCode(options.codeFile, code, error)) {
        return Fail(error);
    }
    std::u16string text;
    if (!ReadInput(options.input, text, error)) {
        return Fail(error);
    }

    CodeTable table;
    if (options.command == Command::Cipher) {
        // The window leaves an empty text as it is; here that is an empty result.
        if (text.empty()) {
            return Output(options, u"");
        }
        if (!BuildTable(table, code)) {
            return Fail("There is no code");
        }
        return Output(options, CipherAndLayOut(table, std::move(text), options.lines));
    }

    const std::size_t figures = CountFigures(text);
    if (figures == 0) {
        return Fail("There is no ciphered text");
    }
    if (figures < 8) {
        return Fail("Not enough the ciphered text.");
    }
    if (!BuildTable(table, code)) {
        return Fail("There is no code");
    }
    // The engine gathers and reorders the figures inside the text's own
    // memory and frees it when done.
    const std::optional<std::u16string> decoded = DecodeCipheredText(table, std::move(text));
    if (!decoded) {
        return Fail("With this code the text will not be decoded");
    }
    return Output(options, *decoded);
}

} // namespace velmora::cli
