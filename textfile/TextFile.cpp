#include "TextFile.h"

#include "Platform.h"
#include "Unicode.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <system_error>

namespace velmora::textfile {

namespace fs = std::filesystem;

namespace {

std::string DisplayName(const fs::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

std::string FileMessage(const char* what, const fs::path& path, const std::string& reason) {
    return std::string(what) + " \"" + DisplayName(path) + "\". " + reason;
}

std::string CannotCreate(const fs::path& path, const std::string& reason) {
    return FileMessage("Cannot create file", path, reason);
}

// A name no one else is likely to pick, hidden on POSIX systems. Short and
// fixed in length, so that a long target name cannot make it too long.
fs::path TemporaryName(const fs::path& target) {
    static std::atomic<std::uint64_t> counter{0};
    static const std::uint64_t seed = [] {
        std::random_device device;
        return (std::uint64_t{device()} << 32) ^ device() ^
               static_cast<std::uint64_t>(
                   std::chrono::steady_clock::now().time_since_epoch().count());
    }();
    std::uint64_t value = seed + 0x9E3779B97F4A7C15ull * ++counter;
    value ^= value >> 31;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = ".velmora-";
    for (int i = 0; i < 16; ++i, value >>= 4) {
        name.push_back(kHex[value & 15]);
    }
    name += ".tmp";
    return target.parent_path() / name;
}

WriteResult Fail(const fs::path& path, const std::string& reason) {
    return {WriteStatus::Failed, CannotCreate(path, reason)};
}

void PutUtf16Le(std::u16string_view text, char* out) {
    for (const char16_t c : text) {
        *out++ = static_cast<char>(c & 0xFF);
        *out++ = static_cast<char>(c >> 8);
    }
}

// Writes what EncodeText gives, a piece at a time: saving a large text must
// not need a second copy of it as bytes.
bool WriteEncoded(platform::NewFile& file, std::u16string_view text, std::string& reason) {
    constexpr std::size_t kPieceUnits = std::size_t{1} << 19;
    if (!file.Write("\xFF\xFE", reason)) {
        return false;
    }
    std::string piece;
    for (std::size_t at = 0; at < text.size(); at += kPieceUnits) {
        const std::u16string_view part = text.substr(at, kPieceUnits);
        piece.resize(2 * part.size());
        PutUtf16Le(part, piece.data());
        if (!file.Write(piece, reason)) {
            return false;
        }
    }
    return file.Finish(reason);
}

// Makes `path` exclusively and writes the text into it.
platform::CreateResult CreateWithText(const fs::path& path, std::u16string_view text,
                                      std::string& reason) {
    platform::NewFile file;
    const platform::CreateResult created = file.Create(path, reason);
    if (created != platform::CreateResult::Created) {
        return created;
    }
    return WriteEncoded(file, text, reason) ? created : platform::CreateResult::Failed;
}

} // namespace

std::u16string DecodeText(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) {
        return DecodeUtf16(bytes.substr(2), false, true);
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return DecodeUtf16(bytes.substr(2), true, true);
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return DecodeUtf8(bytes.substr(3), true);
    }
    return platform::DecodeEightBit(bytes);
}

std::string EncodeText(std::u16string_view text) {
    std::string bytes(2 + 2 * text.size(), '\0');
    bytes[0] = '\xFF';
    bytes[1] = '\xFE';
    PutUtf16Le(text, bytes.data() + 2);
    return bytes;
}

ReadResult ReadTextFile(const fs::path& path) {
    std::string bytes;
    std::string reason;
    if (!platform::ReadWholeFile(path, bytes, reason)) {
        return {false, {}, FileMessage("Cannot open file", path, reason)};
    }
    return {true, DecodeText(bytes), {}};
}

WriteResult WriteNewTextFile(const fs::path& path, std::u16string_view text) {
    // Refuse early, before any work; the move below still refuses if the
    // name is taken in the meantime.
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (fs::is_directory(status)) {
        return Fail(path, std::make_error_code(std::errc::is_a_directory).message());
    }
    if (fs::exists(status)) {
        return {WriteStatus::Exists, {}};
    }

    std::string reason;
    fs::path temporary;
    platform::CreateResult created = platform::CreateResult::Exists;
    for (int attempt = 0; attempt < 100 && created == platform::CreateResult::Exists; ++attempt) {
        temporary = TemporaryName(path);
        created = CreateWithText(temporary, text, reason);
    }
    if (created == platform::CreateResult::Failed) {
        return Fail(path, reason);
    }
    if (created == platform::CreateResult::Exists) {
        return Fail(path, std::make_error_code(std::errc::file_exists).message());
    }

    const platform::MoveResult moved = platform::MoveNoReplace(temporary, path, reason);
    if (moved == platform::MoveResult::Moved) {
        return {WriteStatus::Written, {}};
    }
    fs::remove(temporary, ec);
    switch (moved) {
    case platform::MoveResult::Exists:
        return {WriteStatus::Exists, {}};
    case platform::MoveResult::Unsupported:
        // No move that refuses to replace here: make the file itself,
        // exclusively, which still never replaces and cleans up on failure.
        switch (CreateWithText(path, text, reason)) {
        case platform::CreateResult::Created:
            return {WriteStatus::Written, {}};
        case platform::CreateResult::Exists:
            return {WriteStatus::Exists, {}};
        case platform::CreateResult::Failed:
            break;
        }
        return Fail(path, reason);
    default:
        return Fail(path, reason);
    }
}

} // namespace velmora::textfile
