// The window's settings file on disk. Each operation opens the file once,
// decides on what that open gave (a regular file, its owner, its links, its
// size) and reads and rewrites through the same handle, so that a name
// swapped meanwhile by someone else changes nothing: the file that was
// judged is the file that is read and written.
//
// A symbolic link at the name is followed one link at a time, each judged by
// its own owner: one that another user owns in a folder where everybody may
// write (it may have been planted there) is refused as "Permission denied".
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

namespace velmora::textfile {

// Settings files hold a few hundred bytes. A larger one is not read (it
// could hold the window's start up, or exhaust its memory) and never
// rewritten.
inline constexpr std::size_t kSettingsFileLimit = 64 * 1024;

struct SettingsRead {
    bool found = false;    // a regular file is there, readable or not
    bool tooLarge = false; // over kSettingsFileLimit: `bytes` stays empty
    std::string bytes;
};

// What stands at `path`. A missing file, a folder or other non-regular file,
// and a planted link are not found; a file that cannot be read is found
// empty.
SettingsRead ReadSettingsFile(const std::filesystem::path& path);

// How a failed rewrite in place left the file.
enum class InPlaceFailure { None, OldContentsKept, OldContentsLost };

struct SettingsUpdate {
    std::error_code error;
    InPlaceFailure inPlace = InPlaceFailure::None;
    bool tooLarge = false; // the file is over kSettingsFileLimit and was left alone
};

// The new bytes for the old ones, or nullopt to give up (invalid_argument).
using SettingsEdit = std::function<std::optional<std::string>(const std::string& old)>;

// Rewrites the file at `path` with what `edit` makes of its bytes (of ""
// for a missing file, which is then created; its folder must exist). An
// existing file must be a regular one that can be read and written.
//
// The new bytes go to a temporary file beside it, created anew (never an
// existing name, never through a link), which then replaces it: a failed
// write leaves the old file whole. That is only the same file to everybody
// for a regular file of ours with one link, in a folder we may write in.
// Otherwise the file is rewritten in its place through the open handle:
// grown first when the new bytes are longer, then overwritten, and cut to
// length last, so that a full disk never leaves it shorter than its old
// bytes; a failure part-way puts the old bytes back, and `inPlace` says
// whether that worked.
SettingsUpdate UpdateSettingsFile(const std::filesystem::path& path, const SettingsEdit& edit);

} // namespace velmora::textfile
