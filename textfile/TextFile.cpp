#include "TextFile.h"

#include "Platform.h"
#include "StandardStreams.h"
#include "Unicode.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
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
    if constexpr (std::endian::native == std::endian::little) {
        // Already in that order: a plain copy, many times faster for a
        // large ciphered text.
        std::memcpy(out, text.data(), text.size() * sizeof(char16_t));
        return;
    }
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
    if constexpr (std::endian::native == std::endian::little) {
        // The text already stands in memory as UTF-16 little-endian: no
        // copy at all, which matters for a large ciphered text.
        return file.Write(std::string_view(reinterpret_cast<const char*>(text.data()),
                                           text.size() * sizeof(char16_t)),
                          reason) &&
               file.Finish(reason);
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

// Reads the rest of a file of known size into `buffer`, after the `have`
// bytes it already holds; grows it should the file have grown meanwhile.
// Gives the number of bytes, or -1.
template <typename String>
long long ReadRest(platform::Reader& reader, String& buffer, std::size_t have,
                   std::string& reason) {
    constexpr std::size_t kUnit = sizeof(typename String::value_type);
    for (;;) {
        if (have == buffer.size() * kUnit) {
            buffer.resize(2 * buffer.size() + 1);
        }
        char* raw = reinterpret_cast<char*>(buffer.data());
        const std::size_t room = buffer.size() * kUnit - have;
        const long long got = reader.ReadFully(raw + have, room, reason);
        if (got < 0) {
            return -1;
        }
        have += static_cast<std::size_t>(got);
        if (static_cast<std::size_t>(got) < room) {
            return static_cast<long long>(have);
        }
    }
}

// Reads the rest of a source of unknown size (a pipe) onto `bytes` piece by
// piece, so that memory grows with what arrives and not ahead of it.
bool ReadRestAppending(platform::Reader& reader, std::string& bytes, std::string& reason) {
    std::string piece(std::size_t{1} << 20, '\0');
    for (;;) {
        const long long got = reader.ReadFully(piece.data(), piece.size(), reason);
        if (got < 0) {
            return false;
        }
        bytes.append(piece.data(), static_cast<std::size_t>(got));
        if (static_cast<std::size_t>(got) < piece.size()) {
            return true;
        }
    }
}

// Reads the whole source and decodes it as DecodeText does. A file saved by
// this program (FF FE) goes straight into the text's own memory where the
// machine is little-endian: a large ciphered text is then never held twice,
// as bytes and as text.
bool ReadAndDecode(platform::Reader& reader, std::u16string& text, std::string& reason) {
    char head[3];
    const long long got = reader.ReadFully(head, sizeof head, reason);
    if (got < 0) {
        return false;
    }
    const std::string_view start(head, static_cast<std::size_t>(got));
    const long long size = reader.Size();
    if (size >= 2 && std::endian::native == std::endian::little && start.starts_with("\xFF\xFE")) {
        // One unit more than the size, so that the end is seen at once.
        std::u16string units(static_cast<std::size_t>(size - 2) / 2 + 1, u'\0');
        const std::size_t have = start.size() - 2;
        std::memcpy(units.data(), head + 2, have);
        const long long bytes = ReadRest(reader, units, have, reason);
        if (bytes < 0) {
            return false;
        }
        units.resize(static_cast<std::size_t>(bytes) / 2);
        if (bytes % 2 != 0) {
            units.push_back(kReplacement);
        }
        text = NormalizeLineBreaks(std::move(units));
        return true;
    }
    std::string bytes(start);
    if (size >= 0) {
        // A file that grew since its size was taken must not lose its head.
        bytes.resize(std::max(static_cast<std::size_t>(size), start.size()) + 1);
        const long long total = ReadRest(reader, bytes, start.size(), reason);
        if (total < 0) {
            return false;
        }
        bytes.resize(static_cast<std::size_t>(total));
    } else if (!ReadRestAppending(reader, bytes, reason)) {
        return false;
    }
    text = DecodeText(bytes);
    return true;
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

ReadResult ReadTextFile(const fs::path& path, Accept accept) {
    platform::Reader reader;
    ReadResult result;
    std::string reason;
    const bool opened = accept == Accept::RegularOnly ? reader.OpenRegular(path, reason)
                                                      : reader.Open(path, reason);
    result.ok = opened && ReadAndDecode(reader, result.text, reason);
    if (!result.ok) {
        result.text.clear();
        result.error = FileMessage("Cannot open file", path, reason);
    }
    return result;
}

// Declared in StandardStreams.h; it shares the reading with ReadTextFile.
ReadResult ReadStandardInput() {
    platform::Reader reader;
    reader.OpenStandardInput();
    ReadResult result;
    std::string reason;
    result.ok = ReadAndDecode(reader, result.text, reason);
    if (!result.ok) {
        result.text.clear();
        result.error = "Cannot read standard input. " + reason;
    }
    return result;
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
