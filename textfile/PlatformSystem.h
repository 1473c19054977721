// The system's side of Platform.h, one implementation per system
// (PlatformPosix.cpp, PlatformWindows.cpp): the calls on descriptors and
// names that Platform.cpp builds the readers and new files from, once for
// both. Failures return -1 (or false) and leave the reason in errno, unless
// a reason is returned.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace velmora::textfile::platform::system {

// Large transfers go in pieces that every system's read and write accept.
inline constexpr std::size_t kIoPiece = std::size_t{1} << 30;

// The generic reason for an errno value (in Platform.cpp).
std::string ErrnoReason(int error);

// Opening a named pipe can wait until a writer comes: with `nonBlocking` it
// does not, and the test after opening can refuse it.
int OpenForReading(const std::filesystem::path& path, bool nonBlocking = false);
// Back to blocking reads after OpenForReading(path, true).
void MakeBlocking(int fd);
// Creates the file only where no file of its name exists (else EEXIST).
int OpenNew(const std::filesystem::path& path);
// At most one piece of `count`, as the system's read and write take it.
long long ReadSome(int fd, char* buffer, std::size_t count);
long long WriteSome(int fd, const char* buffer, std::size_t count);
// `size` becomes a regular file's size, -1 for anything else; false, with
// `size` unchanged, when the system cannot tell.
bool IsDirectory(int fd, long long& size);
long long Position(int fd);
// Empty for a regular file; else why it is refused.
std::string NotRegularReason(int fd);
// Whether the path may be opened as a regular file at all; else false with
// the reason.
bool CheckRegularPath(const std::filesystem::path& path, std::string& reason);
int SyncFile(int fd);
int CloseFile(int fd);
void RemoveFile(const std::filesystem::path& path);
// The standard streams' descriptors, in binary mode.
int StandardInput();
int StandardOutput();
// After a write failed with `error`: an output left non-blocking (by another
// program sharing it) that is full for the moment is waited on until it
// takes more, and true says to write again.
bool WaitIfFull(int fd, int error);

// The named file being made, which the handlers PrepareProcess sets remove
// should the process be interrupted or ended. `fd` is its descriptor, for a
// system that removes no open file.
void SetPending(const std::filesystem::path& path, int fd);
// The file was closed: the handlers remove it by name only.
void SetPendingClosed();
void ClearPending();

} // namespace velmora::textfile::platform::system
