// PlatformSystem.h and the rest of Platform.h on the POSIX systems: plain
// descriptors, iconv for the locale's character set, and signal handlers
// that remove an unfinished file.
#include "Platform.h"

#include "PlatformSystem.h"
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

namespace velmora::textfile::platform {

using namespace system;

namespace {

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

// The named temporary file of the save in progress, for the signal handler:
// a fixed buffer, since a handler may not allocate, and a flag set only while
// the buffer holds a whole name. A name too long for it is not removed by a
// signal (the unnamed file, where the system has one, never needs it).
char pendingName[4096];
volatile std::sig_atomic_t pendingSet = 0;

// SA_RESETHAND has put back the default action, so the signal raised again
// (and delivered when the handler returns) ends the process as it would
// have ended without the handler.
extern "C" void RemovePendingAndEnd(int signal) {
    if (pendingSet != 0) {
        unlink(pendingName);
    }
    raise(signal);
}

} // namespace

namespace system {

int OpenForReading(const std::filesystem::path& path, bool nonBlocking) {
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
// Polled rather than made blocking: the other programs sharing the output
// keep it as they set it.
bool WaitIfFull(int fd, int error) {
    if (error != EAGAIN && error != EWOULDBLOCK) {
        return false;
    }
    pollfd p{};
    p.fd = fd;
    p.events = POLLOUT;
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
    return true;
}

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

} // namespace system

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

} // namespace velmora::textfile::platform
