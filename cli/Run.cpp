#include "Run.h"

#include "Cipher.h"
#include "StandardStreams.h"
#include "TextFile.h"
#include "core/CipherFlow.h"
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

// The flow as velmora-cli runs it: the code from its file, built into a
// fresh table each run, and wiped the moment the table stands; messages to
// standard error. No events to let run and no progress to show.
class ToolFlow final : public core::FlowHooks {
  public:
    explicit ToolFlow(CodeText& code) : code_(code) {}

    bool CodeChanged() override { return true; }
    std::u16string Code() override { return core::HandOver(code_.value); }
    void Refuse(std::string_view message) override { refused = message; }

    std::string_view refused;

  private:
    CodeText& code_;
};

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

    // The flow frees the text as soon as it is ciphered: for a large text
    // the laid-out figures are the bulk of the memory, and the engine
    // ciphers straight into their buffer.
    CodeTable table;
    ToolFlow flow(code);
    const core::FlowResult result =
        options.command == Command::Cipher
            ? core::CipherFlow(table, std::move(text), options.cipher, flow)
            : core::DecodeFlow(table, std::move(text), flow);
    switch (result.end) {
    case core::FlowResult::End::Done:
        return Output(options, result.text);
    case core::FlowResult::End::Nothing:
        // The window leaves an empty text as it is; here that is an empty
        // result.
        return Output(options, u"");
    case core::FlowResult::End::Refused:
        return Fail(flow.refused);
    }
    return kExitFailed;
}

} // namespace velmora::cli
