#include "StandardStreams.h"

#include "Platform.h"
#include "Unicode.h"

#include <algorithm>

namespace velmora::textfile {

std::string EncodeForStandardOutput(std::u16string_view text) {
    return EncodeUtf8(text, platform::kCrLfLineBreaks);
}

bool WriteTextToStandardOutput(std::u16string_view text, std::string& error) {
    constexpr std::size_t kPieceUnits = std::size_t{1} << 20;
    std::string reason;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::min(text.size(), at + kPieceUnits);
        // Never cut a CR LF pair or a surrogate pair between two pieces.
        if (end < text.size() &&
            (text[end - 1] == u'\r' || (text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF))) {
            ++end;
        }
        if (!platform::WriteStandardOutput(EncodeForStandardOutput(text.substr(at, end - at)),
                                           reason)) {
            error = "Cannot write to standard output. " + reason;
            return false;
        }
        at = end;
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
