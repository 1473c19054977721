#include "StandardStreams.h"

#include "Platform.h"
#include "Unicode.h"

#include <algorithm>
#include <memory>

namespace velmora::textfile {

std::string EncodeForStandardOutput(std::u16string_view text) {
    return EncodeUtf8(text, platform::kCrLfLineBreaks);
}

bool EncodeForStandardOutputInPieces(std::u16string_view text, std::size_t pieceUnits,
                                     const std::function<bool(std::string_view)>& write) {
    pieceUnits = std::max<std::size_t>(pieceUnits, 1);
    // One buffer for every piece: a piece may run one unit long.
    const std::size_t room = kUtf8BytesPerUnit * (std::min(pieceUnits, text.size()) + 1);
    const auto buffer = std::make_unique_for_overwrite<char[]>(room);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = Utf8PieceEnd(text, at + std::min(pieceUnits, text.size() - at));
        const char* filled =
            EncodeUtf8Into(text.substr(at, end - at), platform::kCrLfLineBreaks, buffer.get());
        if (!write(
                std::string_view(buffer.get(), static_cast<std::size_t>(filled - buffer.get())))) {
            return false;
        }
        at = end;
    }
    return true;
}

bool WriteTextToStandardOutput(std::u16string_view text, std::string& error) {
    // Large pieces, so that the system is called rarely; small enough that
    // a huge text needs no second copy.
    constexpr std::size_t kPieceUnits = std::size_t{1} << 20;
    std::string reason;
    if (!EncodeForStandardOutputInPieces(text, kPieceUnits, [&](std::string_view bytes) {
            return platform::WriteStandardOutput(bytes, reason);
        })) {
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
