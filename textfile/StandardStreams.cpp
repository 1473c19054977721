#include "StandardStreams.h"

#include "Platform.h"
#include "Unicode.h"

namespace velmora::textfile {

ReadResult ReadStandardInput() {
    std::string bytes;
    std::string reason;
    if (!platform::ReadWholeStandardInput(bytes, reason)) {
        return {false, {}, "Cannot read standard input. " + reason};
    }
    return {true, DecodeText(bytes), {}};
}

std::string EncodeForStandardOutput(std::u16string_view text) {
    return EncodeUtf8(text, platform::kCrLfLineBreaks);
}

bool WriteStandardOutput(std::string_view bytes, std::string& error) {
    std::string reason;
    if (!platform::WriteStandardOutput(bytes, reason)) {
        error = "Cannot write to standard output. " + reason;
        return false;
    }
    return true;
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return platform::CommandLineArguments(argc, argv);
}

std::filesystem::path PathFromArgument(std::string_view argument) {
    // UTF-8 on Windows is converted to the wide name; elsewhere the bytes
    // are the name as they stand.
    return std::filesystem::path(std::u8string(argument.begin(), argument.end()));
}

} // namespace velmora::textfile
