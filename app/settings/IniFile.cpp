// The disk side of IniFile.h: reading a file whole, and replacing it whole
// through a temporary file so that a failed write never damages it, or
// rewriting it in its place where a replacement would not be the same file.
#include "IniFile.h"

#include <cerrno>
#include <chrono>
#include <fstream>
#include <random>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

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

// Owners, which the standard library cannot tell. Windows gives no other
// user's links into a shared folder a say here, and files there keep their
// owner through a replacement.
#ifdef _WIN32
bool OwnedByUs(const fs::path&, bool) {
    return true;
}
#else
bool OwnedByUs(const fs::path& path, bool link) {
    struct stat st {};
    const int got = link ? lstat(path.c_str(), &st) : stat(path.c_str(), &st);
    return got == 0 && st.st_uid == geteuid();
}
#endif

// A link in a folder where everybody may write may have been planted by
// someone else to make us write elsewhere: it is followed only when it is our
// own (the rule of the kernel's protected-symlinks setting, stricter in that
// the sticky bit and the folder's owner do not matter).
bool MayFollow(const fs::path& link) {
    std::error_code ec;
    const fs::path folder = link.has_parent_path() ? link.parent_path() : fs::path(".");
    const fs::perms folderPerms = fs::status(folder, ec).permissions();
    const bool everybodyWrites = ec || (folderPerms & fs::perms::others_write) != fs::perms::none;
    return !everybodyWrites || OwnedByUs(link, true);
}

// The file that a write must change: the path itself, or the file that a
// link at the path leads to (replacing the link would cut it), one link at a
// time so that each is judged by MayFollow.
std::error_code ResolveTarget(const fs::path& path, fs::path& target) {
    constexpr int kMaxLinks = 40; // as the system's own resolution allows
    target = path;
    for (int links = 0;; ++links) {
        std::error_code ec; // a path that is not there is no error here
        if (!fs::is_symlink(fs::symlink_status(target, ec))) {
            return {};
        }
        if (links == kMaxLinks) {
            return std::make_error_code(std::errc::too_many_symbolic_link_levels);
        }
        if (!MayFollow(target)) {
            return std::make_error_code(std::errc::permission_denied);
        }
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) {
            return ec;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

// A replacement by a new file is the same to everybody only for a regular
// file of ours with one name. Another name (a hard link) would keep the old
// contents, and another owner would lose the file.
bool Replaceable(const fs::path& target) {
    std::error_code ec;
    return fs::hard_link_count(target, ec) == 1 && !ec && OwnedByUs(target, false);
}

// Truncates the file and writes `contents` into it. `opened` tells whether
// the file was opened (and so truncated) at all.
std::error_code Overwrite(const fs::path& target, const std::string& contents, bool& opened) {
    errno = 0;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    opened = out.is_open();
    if (!opened) {
        return LastError(std::errc::io_error);
    }
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    out.flush();
    out.close();
    return out ? std::error_code{} : LastError(std::errc::io_error);
}

// Rewrites the file in its place. Should that fail once the old bytes are
// gone, they are written back, so that the settings are at worst unchanged.
WriteResult RewriteInPlace(WriteResult result, const fs::path& target, const std::string& bytes,
                           const std::string& old) {
    bool opened = false;
    result.error = Overwrite(target, bytes, opened);
    if (result.error && opened) {
        result.inPlace = Overwrite(target, old, opened) ? InPlaceFailure::OldContentsLost
                                                        : InPlaceFailure::OldContentsKept;
    }
    return result;
}

bool IsDenied(const std::error_code& error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
           error == std::errc::read_only_file_system;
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

    const std::string old = bytes;
    IniText text(std::move(bytes));
    for (const IniEntry& entry : entries) {
        if (!text.Write(section, entry.key, entry.value)) {
            result.error = std::make_error_code(std::errc::invalid_argument);
            return result;
        }
    }

    if (permissions && !Replaceable(target)) {
        return RewriteInPlace(result, target, text.Bytes(), old);
    }
    const fs::path temporary = TemporaryPath(target);
    result.error = WriteNewFile(temporary, text.Bytes(), permissions);
    if (!result.error) {
        fs::rename(temporary, target, result.error);
    }
    if (result.error) {
        fs::remove(temporary, ec);
        // A folder we may not write in can still hold a file we may.
        if (permissions && IsDenied(result.error)) {
            return RewriteInPlace(result, target, text.Bytes(), old);
        }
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

std::string FormatWriteFailure(std::string_view format, const WriteResult& result) {
    std::string message = FormatPathMessage(format, result.path);
    if (result.inPlace != InPlaceFailure::None) {
        message += "\n\nRewriting the file in its place failed: " + result.error.message() + ".";
        message += result.inPlace == InPlaceFailure::OldContentsKept
                       ? " Its old contents were put back."
                       : " Its old contents could not be put back; the file may be incomplete.";
    }
    return message;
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
