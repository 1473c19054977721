// What SettingsFile.h decides, the same on every system; the system calls
// are in SettingsFileSystem.h.
#include "SettingsFile.h"

#include "SettingsFileSystem.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace fs = std::filesystem;

namespace velmora::textfile {
namespace {

using settingsfile::Facts;
using settingsfile::OpenFile;

std::error_code Errc(std::errc code) {
    return std::make_error_code(code);
}

bool IsDenied(const std::error_code& error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
           error == std::errc::read_only_file_system;
}

// A folder, a pipe or a device at the name: nothing to rewrite.
std::error_code NotRegular(const Facts& facts) {
    if (facts.regular) {
        return {};
    }
    return Errc(facts.directory ? std::errc::is_a_directory : std::errc::invalid_argument);
}

// The whole file, never more than the limit: one byte past it tells that it
// grew beyond since its size was taken.
std::error_code ReadLimited(const OpenFile& file, const Facts& facts, std::string& bytes,
                            bool& tooLarge) {
    tooLarge = facts.size > kSettingsFileLimit;
    if (tooLarge) {
        return {};
    }
    const std::error_code error = file.ReadStart(bytes, kSettingsFileLimit + 1);
    tooLarge = !error && bytes.size() > kSettingsFileLimit;
    if (tooLarge) {
        bytes.clear();
    }
    return error;
}

// Rewrites the file in its place. The old bytes are overwritten only once
// the file has room for the new ones, and cut last: a full disk then finds
// nothing of the old bytes given up yet.
SettingsUpdate RewriteInPlace(const OpenFile& file, const std::string& bytes,
                              const std::string& old) {
    SettingsUpdate result;
    if (bytes.size() > old.size()) {
        result.error = file.WriteAt(old.size(), std::string_view(bytes).substr(old.size()));
        if (result.error) {
            result.inPlace = file.SetLength(old.size()) ? InPlaceFailure::OldContentsLost
                                                        : InPlaceFailure::OldContentsKept;
            return result;
        }
    }
    const std::size_t common = std::min(bytes.size(), old.size());
    result.error = file.WriteAt(0, std::string_view(bytes).substr(0, common));
    if (!result.error && bytes.size() < old.size()) {
        result.error = file.SetLength(bytes.size());
    }
    if (result.error) {
        const bool restored = !file.WriteAt(0, old) && !file.SetLength(old.size());
        result.inPlace =
            restored ? InPlaceFailure::OldContentsKept : InPlaceFailure::OldContentsLost;
    }
    return result;
}

SettingsUpdate Create(const fs::path& target, const SettingsEdit& edit) {
    SettingsUpdate result;
    const std::optional<std::string> bytes = edit(std::string());
    result.error =
        bytes ? settingsfile::CreateWith(target, *bytes) : Errc(std::errc::invalid_argument);
    return result;
}

} // namespace

SettingsRead ReadSettingsFile(const fs::path& path) {
    SettingsRead read;
    OpenFile file;
    const std::error_code error = file.Open(path, false);
    if (error) {
        // Something is there that we may not read, or that is too large
        // for the system's file offsets (a 32-bit build) and so for us.
        read.tooLarge = error == std::errc::value_too_large;
        read.found = read.tooLarge || (error == std::errc::permission_denied && !file.RefusedLink());
        return read;
    }
    Facts facts;
    if (file.Stat(facts) || !facts.regular) {
        return read;
    }
    read.found = true;
    if (ReadLimited(file, facts, read.bytes, read.tooLarge)) {
        read.bytes.clear();
    }
    return read;
}

SettingsUpdate UpdateSettingsFile(const fs::path& path, const SettingsEdit& edit) {
    SettingsUpdate result;
    OpenFile file;
    result.error = file.Open(path, true);
    if (result.error == std::errc::no_such_file_or_directory && !file.Target().empty()) {
        return Create(file.Target(), edit);
    }
    if (result.error == std::errc::value_too_large) {
        result.tooLarge = true;
        result.error = Errc(std::errc::file_too_large);
        return result;
    }
    Facts facts;
    if (result.error || (result.error = file.Stat(facts)) || (result.error = NotRegular(facts))) {
        return result;
    }
    std::string old;
    if ((result.error = ReadLimited(file, facts, old, result.tooLarge))) {
        return result;
    }
    if (result.tooLarge) {
        result.error = Errc(std::errc::file_too_large);
        return result;
    }
    const std::optional<std::string> bytes = edit(old);
    if (!bytes) {
        result.error = Errc(std::errc::invalid_argument);
        return result;
    }
    if (!facts.replaceable) {
        return RewriteInPlace(file, *bytes, old);
    }
    result.error = file.Replace(*bytes);
    // A folder we may not write in can still hold a file we may.
    if (IsDenied(result.error) && file.IsOpen()) {
        return RewriteInPlace(file, *bytes, old);
    }
    return result;
}

namespace settingsfile {

fs::path TemporaryName(const fs::path& target) {
    static std::mt19937_64 random{
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    fs::path name = target.filename();
    name += "." + std::to_string(random() % 1000000000u) + ".tmp";
    return target.parent_path() / name;
}

} // namespace settingsfile

} // namespace velmora::textfile
