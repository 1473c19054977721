// Everything that differs between Windows and the POSIX systems, kept in one
// place. Failures return false (or Failed) and put the system's own reason
// into `reason`; naming the file is left to the caller.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::textfile::platform {

// Whether the system's own text files break lines with CR LF (else LF).
#ifdef _WIN32
inline constexpr bool kCrLfLineBreaks = true;
#else
inline constexpr bool kCrLfLineBreaks = false;
#endif

// Bytes without a byte-order mark, in the system's 8-bit encoding: the ANSI
// code page on Windows, the locale's character set elsewhere (where UTF-8
// falls back to Windows-1252 for bytes that are not valid UTF-8). Every line
// break comes back as CR LF.
std::u16string DecodeEightBit(std::string_view bytes);

#ifndef _WIN32
// The POSIX half of DecodeEightBit for a named character set, so that
// encodings other than the current locale's can be checked.
std::u16string DecodeWithCodeset(std::string_view bytes, const char* codeset);
#endif

// A file, or standard input (in binary mode), read from start to end.
class Reader {
  public:
    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader();

    // A folder fails too, with the system's reason for it.
    bool Open(const std::filesystem::path& path, std::string& reason);
    // Only a regular file (or a link to one); never waits for a named pipe
    // or a device.
    bool OpenRegular(const std::filesystem::path& path, std::string& reason);
    void OpenStandardInput();
    // The size of a regular file, else -1.
    long long Size() const { return size_; }
    // Fills `buffer` as far as the source goes: fewer than `count` bytes
    // only at its end. -1 on failure.
    long long ReadFully(char* buffer, std::size_t count, std::string& reason);

  private:
    int fd_ = -1;
    bool owned_ = false; // a file this reader opened, not standard input
    long long size_ = -1;
};
bool WriteStandardOutput(std::string_view bytes, std::string& reason);

enum class CreateResult { Created, Exists, Failed };

// A file being made: created only where no file of its name exists, written
// piece by piece, then finished once its bytes have reached the disk. A file
// that fails to finish, or is destroyed unfinished, is removed again.
class NewFile {
  public:
    NewFile() = default;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();

    CreateResult Create(const std::filesystem::path& path, std::string& reason);
    bool Write(std::string_view bytes, std::string& reason);
    bool Finish(std::string& reason);

  private:
    std::filesystem::path path_;
    int fd_ = -1;
};

// Unsupported: this file system has no move that refuses to replace.
enum class MoveResult { Moved, Exists, Unsupported, Failed };

// Renames `from` to `to` in the same folder, but never over an existing `to`.
MoveResult MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string& reason);

// The program's arguments (without the program name) as UTF-8 on Windows,
// as the system's bytes elsewhere: either way, what a path may be made from.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

} // namespace velmora::textfile::platform
