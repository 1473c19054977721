#include "Run.h"

#include "Cipher.h"
#include "StandardStreams.h"
#include "TextFile.h"
#include "core/Messages.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace velmora::cli {

namespace {

int Fail(std::string_view message) {
    std::fputs((std::string(message) + "\n").c_str(), stderr);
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

// Builds the table as the window's commands do, and wipes the code's text
// at once: from here on only the table holds the key. The message when
// there is no table, else nothing.
std::optional<std::string_view> BuildTable(CodeTable& table, CodeText& code) {
    BuildCodeDigits(table, code.value);
    SecureWipe(code.value.data(), code.value.size() * sizeof(char16_t));
    std::u16string().swap(code.value);
    if (table.CodeTooLong) {
        return core::kCodeTooLong;
    }
    if (table.CodeMissing || !table.Built()) {
        return core::kNoCode;
    }
    return std::nullopt;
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
            return Fail(core::kNameTaken);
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
    // Refuse before reading and ciphering what may be a large text (a name
    // taken, a folder of that name, a missing folder); the save itself
    // refuses again should the name be taken meanwhile.
    if (options.output) {
        const textfile::WriteResult checked =
            textfile::CheckNewFile(textfile::PathFromArgument(*options.output));
        if (checked.status == textfile::WriteStatus::Exists) {
            return Fail(core::kNameTaken);
        }
        if (checked.status == textfile::WriteStatus::Failed) {
            return Fail(checked.error);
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
        if (const std::optional<std::string_view> refused = BuildTable(table, code)) {
            return Fail(*refused);
        }
        return Output(options, CipherAndLayOut(table, std::move(text), options.lines));
    }

    if (const std::optional<std::string_view> refused = core::CheckCipheredText(text)) {
        return Fail(*refused);
    }
    if (const std::optional<std::string_view> refused = BuildTable(table, code)) {
        return Fail(*refused);
    }
    // The engine gathers and reorders the figures inside the text's own
    // memory and frees it when done.
    const std::optional<std::u16string> decoded = DecodeCipheredText(table, std::move(text));
    if (!decoded) {
        return Fail(core::kNotDecoded);
    }
    return Output(options, *decoded);
}

} // namespace velmora::cli
