// The disk side of IniFile.h: reading a file whole, and replacing it whole
// through a temporary file so that a failed write never damages it.
#include "IniFile.h"

#include <cerrno>
#include <chrono>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace velmora::settings {
namespace {

// The reason of the last failed library call, or `fallback` when the library
// left none.
std::error_code LastError(std::errc fallback) {
    const int code = errno;
    return code != 0 ? std::error_code(code, std::generic_category())
                     : std::make_error_code(fallback);
}

bool ReadAll(std::istream& in, std::string& bytes) {
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    return !in.bad();
}

// A name in `folder` that nothing uses yet, for the new version of `target`.
fs::path TemporaryPath(const fs::path& target) {
    static std::mt19937_64 random{
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    const fs::path folder = target.parent_path();
    for (;;) {
        fs::path name = target.filename();
        name += "." + std::to_string(random() % 1000000000u) + ".tmp";
        fs::path candidate = folder / name;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec))) {
            return candidate;
        }
    }
}

// Writes `bytes` to a new file at `path`, giving it `permissions` if set.
std::error_code WriteNewFile(const fs::path& path, const std::string& bytes,
                             std::optional<fs::perms> permissions) {
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return LastError(std::errc::io_error);
    }
    std::error_code ec;
    if (permissions) { // before the bytes go in, so that no one reads them meanwhile
        fs::permissions(path, *permissions, fs::perm_options::replace, ec);
        if (ec) {
            return ec;
        }
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        return LastError(std::errc::io_error);
    }
    return {};
}

// The file that a write must replace: the path itself, or the file that a
// link at the path points to (replacing the link would cut it).
std::error_code ResolveTarget(const fs::path& path, fs::path& target) {
    std::error_code ec; // a path that is not there is no error here
    target = path;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        target = fs::weakly_canonical(path, ec);
        return ec;
    }
    return {};
}

} // namespace

bool IniFile::Exists() const {
    std::error_code ec;
    return fs::is_regular_file(path_, ec);
}

IniText IniFile::Load() const {
    std::string bytes;
    if (Exists()) {
        std::ifstream in(path_, std::ios::binary);
        if (!in || !ReadAll(in, bytes)) {
            bytes.clear();
        }
    }
    return IniText(std::move(bytes));
}

WriteResult IniFile::Write(std::string_view section, std::span<const IniEntry> entries) const {
    WriteResult result{path_, {}};
    fs::path target;
    if ((result.error = ResolveTarget(path_, target))) {
        return result;
    }

    std::string bytes;
    std::optional<fs::perms> permissions;
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (ec && status.type() != fs::file_type::not_found) {
        result.error = ec; // cannot even tell whether a file is there
        return result;
    }
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) {
            result.error = std::make_error_code(
                fs::is_directory(status) ? std::errc::is_a_directory : std::errc::invalid_argument);
            return result;
        }
        // Opened for writing as well, so that a read-only file is refused even
        // though renaming over it would succeed.
        errno = 0;
        std::fstream old(target, std::ios::in | std::ios::out | std::ios::binary);
        if (!old || !ReadAll(old, bytes)) {
            result.error = LastError(std::errc::permission_denied);
            return result;
        }
        permissions = status.permissions();
    }

    IniText text(std::move(bytes));
    for (const IniEntry& entry : entries) {
        if (!text.Write(section, entry.key, entry.value)) {
            result.error = std::make_error_code(std::errc::invalid_argument);
            return result;
        }
    }

    const fs::path temporary = TemporaryPath(target);
    result.error = WriteNewFile(temporary, text.Bytes(), permissions);
    if (!result.error) {
        fs::rename(temporary, target, result.error);
    }
    if (result.error) {
        fs::remove(temporary, ec);
    }
    return result;
}

WriteResult IniFile::WriteString(std::string_view section, std::string_view key,
                                 std::string_view value) const {
    const IniEntry entry{key, std::string(value)};
    return Write(section, std::span(&entry, 1));
}

WriteResult IniFile::WriteInteger(std::string_view section, std::string_view key,
                                  std::int32_t value) const {
    return WriteString(section, key, std::to_string(value));
}

std::string PathText(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string FormatPathMessage(std::string_view format, const fs::path& path) {
    std::string message(format);
    const std::size_t at = message.find("%s");
    if (at != std::string::npos) {
        message.replace(at, 2, PathText(path));
    }
    return message;
}

} // namespace velmora::settings
