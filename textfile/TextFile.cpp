#include "TextFile.h"

#include "Platform.h"
#include "ReadSizes.h"
#include "StandardStreams.h"
#include "Unicode.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <system_error>

namespace velmora::textfile {

namespace fs = std::filesystem;

namespace {

void PutHex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += prefix;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        out += kHex[(value >> shift) & 15];
    }
}

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0.
std::size_t Utf8SequenceLength(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned lead = byte(0);
    std::size_t n = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (s.size() < n || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < n; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return n;
}

} // namespace

std::string Printable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const auto c = static_cast<unsigned char>(bytes[0]);
        std::size_t n = 1;
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            PutHex(out, "\\x", c, 2);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((n = Utf8SequenceLength(bytes)) == 0) {
            n = 1;
            PutHex(out, "\\x", c, 2);
        } else if (c == 0xC2 && static_cast<unsigned char>(bytes[1]) < 0xA0) {
            // U+0080 to U+009F: controls too, ESC's twin among them.
            PutHex(out, "\\u", static_cast<unsigned char>(bytes[1]), 4);
        } else {
            out.append(bytes.substr(0, n));
        }
        bytes.remove_prefix(n);
    }
    return out;
}

namespace {

std::string DisplayName(const fs::path& path) {
    const std::u8string name = path.u8string();
    return Printable(std::string(name.begin(), name.end()));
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

constexpr const char* kNoSafeNaming =
    "This folder's file system cannot give a finished file its name without the risk of "
    "replacing another file";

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
// not need a second copy of it as bytes. The caller finishes the file.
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
                          reason);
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
    return true;
}

std::string TooLarge() {
    return std::make_error_code(std::errc::file_too_large).message();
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
            const std::optional<std::size_t> grown = GrownRoom(buffer.size(), buffer.max_size());
            if (!grown) {
                reason = TooLarge();
                return -1;
            }
            buffer.resize(*grown);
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

// What is read may be the code: its bytes are not left in freed memory.
void WipeBytes(std::string& bytes) {
    WipeRead(bytes.data(), bytes.size());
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
        std::u16string units;
        const std::optional<std::size_t> room =
            ReadRoom(static_cast<std::uint64_t>(size - 2), 2, units.max_size());
        if (!room) {
            reason = TooLarge();
            return false;
        }
        units.resize(*room);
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
        const std::optional<std::size_t> room =
            ReadRoom(std::max(static_cast<std::uint64_t>(size), std::uint64_t{start.size()}), 1,
                     bytes.max_size());
        if (!room) {
            WipeBytes(bytes);
            reason = TooLarge();
            return false;
        }
        bytes.resize(*room);
        const long long total = ReadRest(reader, bytes, start.size(), reason);
        if (total < 0) {
            WipeBytes(bytes);
            return false;
        }
        bytes.resize(static_cast<std::size_t>(total));
    } else if (!ReadRestAppending(reader, bytes, reason)) {
        WipeBytes(bytes);
        return false;
    }
    text = DecodeText(bytes);
    WipeBytes(bytes);
    return true;
}

} // namespace

std::u16string DecodeText(std::string_view bytes) {
    return DecodeByMark(bytes, platform::DecodeEightBit);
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

WriteResult CheckNewFile(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (fs::is_directory(status)) {
        return Fail(path, std::make_error_code(std::errc::is_a_directory).message());
    }
    if (fs::exists(status)) {
        return {WriteStatus::Exists, {}};
    }
    // The folder must be there, and be one (the file itself need not).
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const fs::file_status where = fs::status(folder, ec);
    if (!fs::exists(where)) {
        return Fail(path, std::make_error_code(std::errc::no_such_file_or_directory).message());
    }
    if (!fs::is_directory(where)) {
#ifdef _WIN32
        // Windows itself reports a path through a file as not found, and a
        // read of the same path says so: the early check says the same.
        return Fail(path, std::make_error_code(std::errc::no_such_file_or_directory).message());
#else
        return Fail(path, std::make_error_code(std::errc::not_a_directory).message());
#endif
    }
    return {WriteStatus::Written, {}};
}

WriteResult WriteNewTextFile(const fs::path& path, std::u16string_view text) {
    // Refuse early, before any work; the naming below still refuses if the
    // name is taken in the meantime.
    if (WriteResult checked = CheckNewFile(path); checked.status != WriteStatus::Written) {
        return checked;
    }
    std::string reason;

    // Where the system can, the bytes go to a file without a name, which
    // nothing (not even a KILL) can leave behind half-written.
    {
        platform::NewFile file;
        switch (file.CreateUnnamed(path.parent_path(), reason)) {
        case platform::CreateResult::Created:
            if (!WriteEncoded(file, text, reason)) {
                return Fail(path, reason);
            }
            switch (file.FinishAs(path, reason)) {
            case platform::MoveResult::Moved:
                return {WriteStatus::Written, {}};
            case platform::MoveResult::Exists:
                return {WriteStatus::Exists, {}};
            case platform::MoveResult::Failed:
                return Fail(path, reason);
            case platform::MoveResult::Unsupported:
                break; // then a named temporary file, below
            }
            break;
        case platform::CreateResult::Failed:
            return Fail(path, reason);
        case platform::CreateResult::Exists:
        case platform::CreateResult::Unsupported:
            break;
        }
    }

    // Else a named hidden temporary file, which the signal handlers remove.
    platform::NewFile file;
    fs::path temporary;
    platform::CreateResult created = platform::CreateResult::Exists;
    for (int attempt = 0; attempt < 100 && created == platform::CreateResult::Exists; ++attempt) {
        temporary = TemporaryName(path);
        created = file.Create(temporary, reason);
    }
    if (created == platform::CreateResult::Exists) {
        return Fail(path, std::make_error_code(std::errc::file_exists).message());
    }
    if (created != platform::CreateResult::Created) {
        return Fail(path, reason);
    }
    if (!WriteEncoded(file, text, reason) || !file.Finish(reason)) {
        return Fail(path, reason);
    }
    const platform::MoveResult moved = platform::MoveNoReplace(temporary, path, reason);
    if (moved == platform::MoveResult::Moved) {
        return {WriteStatus::Written, {}};
    }
    std::error_code ec;
    fs::remove(temporary, ec);
    switch (moved) {
    case platform::MoveResult::Exists:
        return {WriteStatus::Exists, {}};
    case platform::MoveResult::Unsupported:
        // Writing under the final name itself would show a partial file
        // for as long as the save runs, and leave it behind if cut off.
        return Fail(path, kNoSafeNaming);
    default:
        return Fail(path, reason);
    }
}

void PrepareProcess() {
    platform::PrepareProcess();
}

} // namespace velmora::textfile
