// PlatformSystem.h and the rest of Platform.h on Windows: the C runtime's
// descriptors with wide names, the ANSI code page, and a console handler that
// removes an unfinished file.
#include "Platform.h"

#include "PlatformSystem.h"
#include "Unicode.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <mutex>
#include <string>
#include <utility>

namespace velmora::textfile::platform {

using namespace system;

namespace {

std::string WindowsReason(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::string text;
    if (n != 0 && buffer != nullptr) {
        text = EncodeUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), n), true);
        LocalFree(buffer);
    }
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' ||
                             text.back() == '.')) {
        text.pop_back();
    }
    return text.empty() ? "Error " + std::to_string(code) : text;
}

// The named temporary file of the save in progress. A console control
// handler runs on a thread of its own, so a lock guards it; the file must be
// closed before Windows lets it be removed.
std::mutex pendingLock;
std::wstring pendingName;
int pendingFd = -1;

BOOL WINAPI RemovePendingOnConsoleEvent(DWORD) {
    const std::lock_guard<std::mutex> lock(pendingLock);
    if (!pendingName.empty()) {
        if (pendingFd >= 0) {
            _close(pendingFd);
        }
        _wremove(pendingName.c_str());
        pendingName.clear();
        pendingFd = -1;
    }
    return FALSE; // the default handler ends the process
}

} // namespace

namespace system {

// Opening a pipe or a device does not wait on Windows: `nonBlocking` is
// for the POSIX side.
int OpenForReading(const std::filesystem::path& path, bool /*nonBlocking*/) {
    const int fd = _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    // Windows refuses to open a folder as "Permission denied"; say what it is.
    if (fd < 0 && errno == EACCES) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            errno = EISDIR;
        }
    }
    return fd;
}
int OpenNew(const std::filesystem::path& path) {
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}
long long ReadSome(int fd, char* buffer, std::size_t count) {
    return _read(fd, buffer, static_cast<unsigned>(std::min(count, kIoPiece)));
}
long long WriteSome(int fd, const char* buffer, std::size_t count) {
    return _write(fd, buffer, static_cast<unsigned>(std::min(count, kIoPiece)));
}
bool IsDirectory(int fd, long long& size) {
    struct _stat64 st {};
    if (_fstat64(fd, &st) != 0) {
        return false;
    }
    size = (st.st_mode & _S_IFMT) == _S_IFREG ? st.st_size : -1;
    return (st.st_mode & _S_IFMT) == _S_IFDIR;
}
long long Position(int fd) {
    return _lseeki64(fd, 0, SEEK_CUR);
}
std::string NotRegularReason(int fd) {
    struct _stat64 st {};
    if (_fstat64(fd, &st) != 0) {
        return ErrnoReason(errno);
    }
    switch (st.st_mode & _S_IFMT) {
    case _S_IFREG:
        return {};
    case _S_IFIFO:
        return "Is a pipe";
    case _S_IFCHR:
        return "Is a device";
    default:
        return "Not a regular file";
    }
}
// Windows opens a pipe or a device without waiting; the test after opening
// is enough there.
bool CheckRegularPath(const std::filesystem::path&, std::string&) {
    return true;
}
void MakeBlocking(int) {}
int SyncFile(int fd) {
    return _commit(fd);
}
int CloseFile(int fd) {
    return _close(fd);
}
void RemoveFile(const std::filesystem::path& path) {
    _wremove(path.c_str());
}
int StandardInput() {
    _setmode(0, _O_BINARY);
    return 0;
}
int StandardOutput() {
    _setmode(1, _O_BINARY);
    return 1;
}
// The C runtime has no non-blocking descriptors: a failed write is final.
bool WaitIfFull(int, int) {
    return false;
}

void SetPending(const std::filesystem::path& path, int fd) {
    const std::lock_guard<std::mutex> lock(pendingLock);
    pendingName = path.native();
    pendingFd = fd;
}
void SetPendingClosed() {
    const std::lock_guard<std::mutex> lock(pendingLock);
    pendingFd = -1;
}
void ClearPending() {
    const std::lock_guard<std::mutex> lock(pendingLock);
    pendingName.clear();
    pendingFd = -1;
}

} // namespace system

// Windows cannot name a file made without one: saves go through a named file.
CreateResult NewFile::CreateUnnamed(const std::filesystem::path&, std::string&) {
    return CreateResult::Unsupported;
}

MoveResult NewFile::FinishAs(const std::filesystem::path&, std::string&) {
    return MoveResult::Unsupported;
}

std::u16string DecodeEightBit(std::string_view bytes) {
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8) {
        return DecodeUtf8(bytes, true);
    }
    std::u16string out;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // Cut huge inputs only between characters: step over double-byte
        // characters from the piece's start.
        std::size_t len = bytes.size() - pos;
        if (len > kIoPiece) {
            std::size_t i = 0;
            while (i < kIoPiece) {
                i += IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[pos + i])) ? 2u : 1u;
            }
            len = i;
        }
        const int units =
            MultiByteToWideChar(codePage, 0, bytes.data() + pos, static_cast<int>(len), nullptr, 0);
        const std::size_t old = out.size();
        out.resize(old + static_cast<std::size_t>(units));
        MultiByteToWideChar(codePage, 0, bytes.data() + pos, static_cast<int>(len),
                            reinterpret_cast<wchar_t*>(out.data() + old), units);
        pos += len;
    }
    return NormalizeLineBreaks(std::move(out));
}

MoveResult MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string& reason) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return MoveResult::Moved;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
        return MoveResult::Exists;
    }
    reason = WindowsReason(error);
    return MoveResult::Failed;
}

void PrepareProcess() {
    SetConsoleCtrlHandler(RemovePendingOnConsoleEvent, TRUE);
}

std::vector<std::string> CommandLineArguments(int, char**) {
    // The narrow argv holds names in the ANSI code page, which cannot hold
    // every name a user may give; the wide command line can.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide != nullptr && i < count; ++i) {
        arguments.push_back(EncodeUtf8(reinterpret_cast<const char16_t*>(wide[i]), true));
    }
    LocalFree(wide);
    return arguments;
}

} // namespace velmora::textfile::platform
