#include "Platform.h"

#include "ReadSizes.h"
#include "Unicode.h"
#include "Windows1252.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <mutex>
#else
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <stdio.h> // renameat2
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#endif

namespace velmora::textfile::platform {

namespace {

std::string ErrnoReason(int error) {
    return std::generic_category().message(error);
}

// Large transfers go in pieces that every system's read and write accept.
constexpr std::size_t kIoPiece = std::size_t{1} << 30;

#ifdef _WIN32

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

// Opening a pipe or a device does not wait on Windows: `nonBlocking` is
// for the POSIX side.
int OpenForReading(const std::filesystem::path& path, bool /*nonBlocking*/ = false) {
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
// Empty for a regular file; else why it is refused.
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

#else

// A named pipe would block already in open() until a writer comes: with
// `nonBlocking` it does not, and the test after opening can refuse it.
int OpenForReading(const std::filesystem::path& path, bool nonBlocking = false) {
    return open(path.c_str(), O_RDONLY | O_CLOEXEC | (nonBlocking ? O_NONBLOCK : 0));
}
void MakeBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) {
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
}
int OpenNew(const std::filesystem::path& path) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long long ReadSome(int fd, char* buffer, std::size_t count) {
    return read(fd, buffer, std::min(count, kIoPiece));
}
long long WriteSome(int fd, const char* buffer, std::size_t count) {
    return write(fd, buffer, std::min(count, kIoPiece));
}
bool IsDirectory(int fd, long long& size) {
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        return false;
    }
    size = S_ISREG(st.st_mode) ? st.st_size : -1;
    return S_ISDIR(st.st_mode);
}
long long Position(int fd) {
    return lseek(fd, 0, SEEK_CUR);
}
std::string NotRegularReasonFor(mode_t mode) {
    if (S_ISREG(mode)) {
        return {};
    }
    if (S_ISDIR(mode)) {
        return ErrnoReason(EISDIR);
    }
    if (S_ISFIFO(mode)) {
        return "Is a named pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "Is a device";
    }
    if (S_ISSOCK(mode)) {
        return "Is a socket";
    }
    return "Not a regular file";
}
// Empty for a regular file; else why it is refused.
std::string NotRegularReason(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        return ErrnoReason(errno);
    }
    return NotRegularReasonFor(st.st_mode);
}
// Looked at before opening, so that a device is refused without the side
// effects an open can have on one; the test after opening still decides.
bool CheckRegularPath(const std::filesystem::path& path, std::string& reason) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        reason = ErrnoReason(errno);
        return false;
    }
    reason = NotRegularReasonFor(st.st_mode);
    return reason.empty();
}
int SyncFile(int fd) {
    return fsync(fd);
}
int CloseFile(int fd) {
    return close(fd);
}
void RemoveFile(const std::filesystem::path& path) {
    unlink(path.c_str());
}
int StandardInput() {
    return 0;
}
int StandardOutput() {
    return 1;
}

// The C and POSIX locales name plain ASCII; UTF-8 is its superset and what
// such a minimal environment's files nearly always hold.
bool IsUtf8Codeset(const char* codeset) {
    std::string name;
    for (const char* p = codeset; *p != '\0'; ++p) {
        if (*p != '-' && *p != '_') {
            name.push_back(static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p));
        }
    }
    return name == "utf8" || name == "ansix3.41968" || name == "ascii" || name == "usascii";
}

// Makes a finished move survive a crash as well as the file's bytes do.
void SyncFolder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

#endif

#ifdef _WIN32

// The named temporary file of the save in progress. A console control
// handler runs on a thread of its own, so a lock guards it; the file must be
// closed before Windows lets it be removed.
std::mutex pendingLock;
std::wstring pendingName;
int pendingFd = -1;

void SetPending(const std::filesystem::path& path, int fd) {
    const std::lock_guard<std::mutex> lock(pendingLock);
    pendingName = path.native();
    pendingFd = fd;
}
// The file was closed (fd -1): the handler removes it by name only.
void SetPendingClosed() {
    const std::lock_guard<std::mutex> lock(pendingLock);
    pendingFd = -1;
}
void ClearPending() {
    const std::lock_guard<std::mutex> lock(pendingLock);
    pendingName.clear();
    pendingFd = -1;
}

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

#else

// The named temporary file of the save in progress, for the signal handler:
// a fixed buffer, since a handler may not allocate, and a flag set only while
// the buffer holds a whole name. A name too long for it is not removed by a
// signal (the unnamed file, where the system has one, never needs it).
char pendingName[4096];
volatile std::sig_atomic_t pendingSet = 0;

void SetPending(const std::filesystem::path& path, int) {
    const std::string& name = path.native();
    pendingSet = 0;
    if (name.size() < sizeof pendingName) {
        std::memcpy(pendingName, name.c_str(), name.size() + 1);
        pendingSet = 1;
    }
}
void SetPendingClosed() {}
void ClearPending() {
    pendingSet = 0;
}

// SA_RESETHAND has put back the default action, so the signal raised again
// (and delivered when the handler returns) ends the process as it would
// have ended without the handler.
extern "C" void RemovePendingAndEnd(int signal) {
    if (pendingSet != 0) {
        unlink(pendingName);
    }
    raise(signal);
}

// Waits until a non-blocking descriptor can take more bytes.
void WaitUntilWritable(int fd) {
    pollfd p{};
    p.fd = fd;
    p.events = POLLOUT;
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

#endif

bool WriteAll(int fd, std::string_view bytes, std::string& reason) {
    while (!bytes.empty()) {
        const long long put = WriteSome(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
#ifndef _WIN32
            // A non-blocking output (left so by another program sharing it)
            // that is full for the moment.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                WaitUntilWritable(fd);
                continue;
            }
#endif
            reason = ErrnoReason(errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

} // namespace

Reader::~Reader() {
    if (owned_) {
        CloseFile(fd_);
    }
}

bool Reader::Open(const std::filesystem::path& path, std::string& reason) {
    const int fd = OpenForReading(path);
    if (fd < 0) {
        reason = ErrnoReason(errno);
        return false;
    }
    if (IsDirectory(fd, size_)) {
        CloseFile(fd);
        reason = ErrnoReason(EISDIR);
        return false;
    }
    fd_ = fd;
    owned_ = true;
    return true;
}

bool Reader::OpenRegular(const std::filesystem::path& path, std::string& reason) {
    if (!CheckRegularPath(path, reason)) {
        return false;
    }
    // The path may have changed since: open without waiting, test again.
    const int fd = OpenForReading(path, true);
    if (fd < 0) {
        reason = ErrnoReason(errno);
        return false;
    }
    reason = NotRegularReason(fd);
    if (!reason.empty()) {
        CloseFile(fd);
        return false;
    }
    MakeBlocking(fd);
    IsDirectory(fd, size_); // for its size
    fd_ = fd;
    owned_ = true;
    return true;
}

void Reader::OpenStandardInput() {
    fd_ = StandardInput();
    // A file given as "< FILE" is read by its size like a named one; it may
    // have been read partly already by whoever passed it on.
    size_ = -1;
    long long size = -1;
    if (!IsDirectory(fd_, size) && size >= 0) {
        const long long at = Position(fd_);
        size_ = at >= 0 && at <= size ? size - at : -1;
    }
}

long long Reader::ReadFully(char* buffer, std::size_t count, std::string& reason) {
    std::size_t total = 0;
    while (total < count) {
        const long long got = ReadSome(fd_, buffer + total, count - total);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            reason = ErrnoReason(errno);
            return -1;
        }
        if (got == 0) {
            break;
        }
        total += static_cast<std::size_t>(got);
    }
    return static_cast<long long>(total);
}

bool WriteStandardOutput(std::string_view bytes, std::string& reason) {
    return WriteAll(StandardOutput(), bytes, reason);
}

NewFile::~NewFile() {
    if (fd_ >= 0) {
        SetPendingClosed();
        CloseFile(fd_);
        if (!path_.empty()) {
            RemoveFile(path_);
        }
    }
    // Last, so that a signal meanwhile still removes the file.
    if (!path_.empty()) {
        ClearPending();
    }
}

CreateResult NewFile::CreateUnnamed(const std::filesystem::path& folder, std::string& reason) {
#if defined(__linux__) && defined(O_TMPFILE)
    const std::filesystem::path where = folder.empty() ? "." : folder;
    fd_ = open(where.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
        return CreateResult::Created;
    }
    const int error = errno;
    // Kernels and file systems without it say so in several ways.
    if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS) {
        return CreateResult::Unsupported;
    }
    reason = ErrnoReason(error);
    return CreateResult::Failed;
#else
    (void)folder;
    (void)reason;
    return CreateResult::Unsupported;
#endif
}

CreateResult NewFile::Create(const std::filesystem::path& path, std::string& reason) {
    fd_ = OpenNew(path);
    if (fd_ < 0) {
        const int error = errno;
        if (error == EEXIST) {
            return CreateResult::Exists;
        }
        reason = ErrnoReason(error);
        return CreateResult::Failed;
    }
    path_ = path;
    SetPending(path_, fd_);
    return CreateResult::Created;
}

bool NewFile::Write(std::string_view bytes, std::string& reason) {
    return WriteAll(fd_, bytes, reason);
}

bool NewFile::Finish(std::string& reason) {
    bool ok = true;
    if (SyncFile(fd_) != 0) {
        reason = ErrnoReason(errno);
        ok = false;
    }
    SetPendingClosed();
    if (CloseFile(fd_) != 0 && ok) {
        reason = ErrnoReason(errno);
        ok = false;
    }
    fd_ = -1;
    if (!ok) {
        RemoveFile(path_);
    }
    return ok;
}

MoveResult NewFile::FinishAs(const std::filesystem::path& to, std::string& reason) {
#if defined(__linux__) && defined(O_TMPFILE)
    int error = 0;
    int linked = -1;
    if (SyncFile(fd_) != 0) {
        error = errno;
    } else {
        // Naming a file by its descriptor needs a privilege, or /proc.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        linked = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW);
        error = errno;
        if (linked != 0 && error == ENOENT && access("/proc/self/fd", F_OK) != 0) {
            linked = linkat(fd_, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH);
            error = linked == 0 || errno != ENOENT ? errno : EOPNOTSUPP;
        }
    }
    // Its bytes are on the disk: a late failure to close loses nothing.
    CloseFile(fd_);
    fd_ = -1;
    if (linked == 0) {
        SyncFolder(to);
        return MoveResult::Moved;
    }
    if (error == EEXIST) {
        return MoveResult::Exists;
    }
    if (error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == EMLINK ||
        error == ENOSYS) {
        return MoveResult::Unsupported;
    }
    reason = ErrnoReason(error);
    return MoveResult::Failed;
#else
    (void)to;
    (void)reason;
    return MoveResult::Unsupported;
#endif
}

#ifdef _WIN32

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

#else

std::u16string DecodeEightBit(std::string_view bytes) {
    return DecodeWithCodeset(bytes, nl_langinfo(CODESET));
}

std::u16string DecodeWithCodeset(std::string_view bytes, const char* codeset) {
    if (IsUtf8Codeset(codeset)) {
        return DecodeUtf8OrWindows1252(bytes);
    }
    iconv_t cd = iconv_open("UTF-16LE", codeset);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return DecodeUtf8OrWindows1252(bytes); // a character set this system cannot convert
    }
    // Two bytes of UTF-16 per byte, as most character sets need, and more
    // as needed; counted so that nothing wraps where size_t is narrow.
    std::string out;
    const std::optional<std::size_t> room = ScaledRoom(bytes.size(), 2, 16, out.max_size());
    if (!room) {
        throw std::length_error("The text is too long to convert");
    }
    out.resize(*room);
    std::size_t used = 0;
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    for (;;) {
        char* outPtr = out.data() + used;
        std::size_t outLeft = out.size() - used;
        const bool flushing = inLeft == 0;
        const std::size_t r = flushing ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft)
                                       : iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        used = static_cast<std::size_t>(outPtr - out.data());
        if (r != static_cast<std::size_t>(-1)) {
            if (flushing) {
                break;
            }
            continue;
        }
        if (out.size() - used < 4 || error == E2BIG) {
            const std::optional<std::size_t> grown = GrownRoom(out.size(), out.max_size());
            if (!grown) {
                throw std::length_error("The text is too long to convert");
            }
            out.resize(*grown);
            if (error == E2BIG) {
                continue;
            }
        }
        if (flushing) {
            break;
        }
        // A byte that does not convert (EILSEQ) becomes U+FFFD and is
        // skipped; a sequence cut off by the end (EINVAL) becomes one U+FFFD.
        out[used++] = '\xFD';
        out[used++] = '\xFF';
        const std::size_t skip = error == EINVAL ? inLeft : 1;
        in += skip;
        inLeft -= skip;
    }
    iconv_close(cd);
    return DecodeUtf16(std::string_view(out.data(), used), false, true);
}

MoveResult MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string& reason) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        SyncFolder(to);
        return MoveResult::Moved;
    }
    if (errno == EEXIST) {
        return MoveResult::Exists;
    }
    // EINVAL: this file system does not know the flag; ENOSYS: old kernel.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP) {
        reason = ErrnoReason(errno);
        return MoveResult::Failed;
    }
#endif
    // A hard link is created only where no file of that name exists.
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        SyncFolder(to);
        return MoveResult::Moved;
    }
    const int error = errno;
    if (error == EEXIST) {
        return MoveResult::Exists;
    }
    if (error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS ||
        error == EMLINK) {
        return MoveResult::Unsupported;
    }
    reason = ErrnoReason(error);
    return MoveResult::Failed;
}

void PrepareProcess() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
#ifdef __linux__
    // Also keeps a core dump handler and other users' debuggers out.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
    std::signal(SIGXFSZ, SIG_IGN);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction old {};
        sigaction(signal, nullptr, &old);
        if (old.sa_handler == SIG_IGN) {
            continue; // ignored on purpose, as by nohup or for a background job
        }
        struct sigaction action {};
        action.sa_handler = RemovePendingAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        sigaction(signal, &action, nullptr);
    }
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

#endif

} // namespace velmora::textfile::platform
