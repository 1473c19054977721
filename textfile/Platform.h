// Everything that differs between Windows and the POSIX systems, behind one
// header: one implementation per system (PlatformPosix.cpp,
// PlatformWindows.cpp), and what both do alike once, in Platform.cpp.
// Failures return false (or Failed) and put the system's own reason into
// `reason`; naming the file is left to the caller.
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
    // The bytes left in a regular file (standard input too), else -1.
    long long Size() const { return size_; }
    // Fills `buffer` as far as the source goes: fewer than `count` bytes
    // only at its end. -1 on failure.
    long long ReadFully(char* buffer, std::size_t count, std::string& reason);

  private:
    int fd_ = -1;
    bool owned_ = false; // a file this reader opened, not standard input
    long long size_ = -1;
};
// Writes all of `bytes` to standard output; waits whenever a non-blocking
// output is full.
bool WriteStandardOutput(std::string_view bytes, std::string& reason);

// What PrepareProcess (TextFile.h) does on this system.
void PrepareProcess();

// Unsupported: the system or this folder's file system has no such file.
enum class CreateResult { Created, Exists, Unsupported, Failed };

// Unsupported: this file system has no move (or link) that refuses to
// replace.
enum class MoveResult { Moved, Exists, Unsupported, Failed };

// A file being made, written piece by piece and given its final name only
// once its bytes have reached the disk. A file that fails to finish, or is
// destroyed unfinished, is removed again.
class NewFile {
  public:
    NewFile() = default;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();

    // A file without a name in `folder` ("" for the current one; Linux:
    // O_TMPFILE), which vanishes
    // with the process however it ends, until FinishAs names it.
    CreateResult CreateUnnamed(const std::filesystem::path& folder, std::string& reason);
    // A named file, created only where no file of its name exists. Until it
    // is finished and moved, the handlers PrepareProcess sets remove it
    // should the process be interrupted or ended.
    CreateResult Create(const std::filesystem::path& path, std::string& reason);
    bool Write(std::string_view bytes, std::string& reason);
    // A named file: its bytes reach the disk and it is closed. The handlers
    // still remove it until this object is destroyed, which the caller
    // does once the file is moved into place (or removed).
    bool Finish(std::string& reason);
    // A file made by CreateUnnamed: its bytes reach the disk and it gets
    // the name `to`, never replacing a file of that name; closed either way.
    MoveResult FinishAs(const std::filesystem::path& to, std::string& reason);

  private:
    std::filesystem::path path_; // a named file's
    int fd_ = -1;
};

// Renames `from` to `to` in the same folder, but never over an existing `to`.
MoveResult MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string& reason);

// The program's arguments (without the program name) as UTF-8 on Windows,
// as the system's bytes elsewhere: either way, what a path may be made from.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

} // namespace velmora::textfile::platform
