// SettingsFileSystem.h on Linux: every decision is taken on a descriptor
// (fstat), never on a name looked up again. Links are opened as links
// (O_PATH | O_NOFOLLOW) to judge and read them, and every file with
// O_NOFOLLOW, so that no link is followed that was not judged.
#include "SettingsFileSystem.h"

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace velmora::textfile::settingsfile {
namespace {

constexpr int kMaxLinks = 40; // as the system's own resolution allows

std::error_code LastError() {
    return {errno, std::generic_category()};
}

int Fd(std::intptr_t handle) {
    return static_cast<int>(handle);
}

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// A link in a folder where everybody may write may have been planted by
// someone else to make us write elsewhere: it is followed only when it is our
// own (the rule of the kernel's protected-symlinks setting, stricter in that
// the sticky bit and the folder's owner do not matter).
bool MayFollow(const fs::path& link, uid_t owner) {
    struct stat folder {};
    const bool everybodyWrites =
        stat(FolderOf(link).c_str(), &folder) != 0 || (folder.st_mode & S_IWOTH) != 0;
    return !everybodyWrites || owner == geteuid();
}

// The next name of a link at `name`, judged and read through one descriptor
// of the link itself, so that a link swapped in meanwhile is not the one read.
std::error_code FollowLink(const fs::path& name, fs::path& next, bool& refused) {
    const int fd = open(name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return LastError();
    }
    struct stat st {};
    std::error_code error;
    char text[PATH_MAX];
    ssize_t length = -1;
    if (fstat(fd, &st) != 0) {
        error = LastError();
    } else if (!S_ISLNK(st.st_mode)) {
        error = std::make_error_code(std::errc::too_many_symbolic_link_levels); // of a folder
    } else if ((refused = !MayFollow(name, st.st_uid))) {
        error = std::make_error_code(std::errc::permission_denied);
    } else if ((length = readlinkat(fd, "", text, sizeof text)) < 0) {
        error = LastError();
    }
    close(fd);
    if (!error) {
        const fs::path to(std::string(text, static_cast<std::size_t>(length)));
        next = to.is_absolute() ? to : FolderOf(name) / to;
    }
    return error;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::error_code WriteAll(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t put = pwrite(fd, bytes.data(), bytes.size(), offset);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return put < 0 ? LastError() : std::make_error_code(std::errc::io_error);
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
        offset += put;
    }
    return {};
}

// A new file at a free name beside `target`, created exclusively: never an
// existing file, never through a link.
int CreateTemporary(const fs::path& target, fs::path& name, mode_t mode) {
    for (;;) {
        name = TemporaryName(target);
        const int fd =
            open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
}

// Writes `bytes` to a new file and moves it to `target`. With `mode`, the
// file is ours alone while the bytes go in and gets `mode` after them, so
// that nobody the old file's bits kept out can open it meanwhile.
std::error_code WriteAndMove(const fs::path& target, std::string_view bytes, const mode_t* mode) {
    fs::path name;
    const int fd = CreateTemporary(target, name, mode != nullptr ? 0600 : 0666);
    if (fd < 0) {
        return LastError();
    }
    std::error_code error = WriteAll(fd, bytes, 0);
    if (!error && mode != nullptr && fchmod(fd, *mode) != 0) {
        error = LastError();
    }
    if (close(fd) != 0 && !error) {
        error = LastError();
    }
    if (!error && rename(name.c_str(), target.c_str()) != 0) {
        error = LastError();
    }
    if (error) {
        unlink(name.c_str());
    }
    return error;
}

} // namespace

OpenFile::~OpenFile() {
    if (handle_ != -1) {
        close(Fd(handle_));
    }
}

std::error_code OpenFile::Open(const fs::path& path, bool forWriting) {
    if (handle_ != -1) {
        close(Fd(handle_));
        handle_ = -1;
    }
    // Non-blocking, so that a named pipe does not hold the open up; the test
    // of the type refuses it afterwards.
    const int flags =
        (forWriting ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    target_ = path;
    refusedLink_ = false;
    for (int links = 0;; ++links) {
        const int fd = open(target_.c_str(), flags);
        if (fd >= 0) {
            handle_ = fd;
            break;
        }
        if (errno != ELOOP) {
            return LastError();
        }
        if (links == kMaxLinks) {
            return std::make_error_code(std::errc::too_many_symbolic_link_levels);
        }
        fs::path next;
        if (const std::error_code error = FollowLink(target_, next, refusedLink_)) {
            return error;
        }
        target_ = next;
    }
    const int fd = Fd(handle_);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (target_ == path) {
        return {};
    }
    // The links led here, and the name still leads to this very file.
    struct stat opened {};
    struct stat named {};
    if (fstat(fd, &opened) != 0 || stat(path.c_str(), &named) != 0 || !SameFile(opened, named)) {
        return std::make_error_code(std::errc::resource_unavailable_try_again);
    }
    return {};
}

std::error_code OpenFile::Stat(Facts& facts) const {
    struct stat st {};
    if (fstat(Fd(handle_), &st) != 0) {
        return LastError();
    }
    facts.regular = S_ISREG(st.st_mode);
    facts.directory = S_ISDIR(st.st_mode);
    facts.size = facts.regular ? static_cast<std::uint64_t>(st.st_size) : 0;
    facts.replaceable = facts.regular && st.st_nlink == 1 && st.st_uid == geteuid();
    return {};
}

std::error_code OpenFile::ReadStart(std::string& bytes, std::size_t count) const {
    bytes.assign(count, '\0');
    std::size_t total = 0;
    while (total < count) {
        const ssize_t got =
            pread(Fd(handle_), bytes.data() + total, count - total, static_cast<off_t>(total));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            bytes.clear();
            return LastError();
        }
        if (got == 0) {
            break;
        }
        total += static_cast<std::size_t>(got);
    }
    bytes.resize(total);
    return {};
}

std::error_code OpenFile::WriteAt(std::uint64_t offset, std::string_view bytes) const {
    return WriteAll(Fd(handle_), bytes, static_cast<off_t>(offset));
}

std::error_code OpenFile::SetLength(std::uint64_t length) const {
    while (ftruncate(Fd(handle_), static_cast<off_t>(length)) != 0) {
        if (errno != EINTR) {
            return LastError();
        }
    }
    return {};
}

std::error_code OpenFile::Replace(std::string_view bytes) {
    struct stat st {};
    if (fstat(Fd(handle_), &st) != 0) {
        return LastError();
    }
    const mode_t mode = st.st_mode & 07777;
    return WriteAndMove(target_, bytes, &mode);
}

std::error_code CreateWith(const fs::path& path, std::string_view bytes) {
    return WriteAndMove(path, bytes, nullptr);
}

} // namespace velmora::textfile::settingsfile
