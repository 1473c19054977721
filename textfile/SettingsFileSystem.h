// The system's side of SettingsFile.h, one implementation per system
// (SettingsFilePosix.cpp, SettingsFileWindows.cpp). Failures are returned as
// error codes of the generic category where the system's error has a
// portable name, so that the caller can tell them apart.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace velmora::textfile::settingsfile {

struct Facts {
    bool regular = false;
    bool directory = false;
    std::uint64_t size = 0;
    // A new file in its place would be the same file to everybody: ours,
    // with this one name.
    bool replaceable = false;
};

class OpenFile {
  public:
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile();

    // Opens what the path names, for reading and, with `forWriting`, for
    // writing too, following only the links the rule of SettingsFile.h
    // allows, without waiting on a pipe or a device. no_such_file_or_directory
    // when nothing is there; Target() is then where a new file would go.
    std::error_code Open(const std::filesystem::path& path, bool forWriting);
    // The name the open file has: the path, or the end of its links.
    const std::filesystem::path& Target() const { return target_; }
    bool IsOpen() const { return handle_ != -1; }
    // The last Open met a link that the rule refuses.
    bool RefusedLink() const { return refusedLink_; }

    std::error_code Stat(Facts& facts) const;
    // Up to `count` bytes from the start.
    std::error_code ReadStart(std::string& bytes, std::size_t count) const;
    std::error_code WriteAt(std::uint64_t offset, std::string_view bytes) const;
    std::error_code SetLength(std::uint64_t length) const;

    // Puts a new file holding `bytes` (with this file's permissions) in
    // place of Target(). Where the system would not replace an open file,
    // it is closed just before. A failure leaves no new file behind.
    std::error_code Replace(std::string_view bytes);

  private:
    std::intptr_t handle_ = -1; // a descriptor, or a Windows handle; -1 for none
    std::filesystem::path target_;
    bool refusedLink_ = false;
};

// Makes the file `path` holding `bytes`, through a temporary file beside it.
std::error_code CreateWith(const std::filesystem::path& path, std::string_view bytes);

// A name beside `target` for its new version.
std::filesystem::path TemporaryName(const std::filesystem::path& target);

} // namespace velmora::textfile::settingsfile
