// What the readers and new files of Platform.h do on every system, built from
// the calls of PlatformSystem.h.
#include "Platform.h"

#include "PlatformSystem.h"

#include <cerrno>
#include <cstddef>
#include <string>
#include <system_error>

namespace velmora::textfile::platform {

namespace system {

std::string ErrnoReason(int error) {
    return std::generic_category().message(error);
}

} // namespace system

using namespace system;

namespace {

// A write may take only part of what is offered, so the loop drops what was taken and offers the
// rest: if 4 of 10 bytes go out, the next call gets 6. Empty input succeeds without a call. After
// a failure, earlier pieces may already be written.
bool WriteAll(int fd, std::string_view bytes, std::string& reason) {
    while (!bytes.empty()) {
        const long long put = WriteSome(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR || WaitIfFull(fd, errno)) {
                continue;
            }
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
    // The call also sets size_, which stays -1 for anything but a regular file.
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
    // The non-blocking flag was needed only for the open; ReadFully retries EINTR alone and would
    // report EAGAIN as a failure.
    MakeBlocking(fd);
    IsDirectory(fd, size_); // for its size
    fd_ = fd;
    owned_ = true;
    return true;
}

// Leaves owned_ false, so the destructor does not close standard input.
void Reader::OpenStandardInput() {
    fd_ = StandardInput();
    // A file given as "< FILE" is read by its size like a named one; it may
    // have been read partly already by whoever passed it on.
    size_ = -1;
    long long size = -1;
    if (!IsDirectory(fd_, size) && size >= 0) {
        // With 30 of 100 bytes already read, 70 are left. A position that cannot be told, or one
        // past the end, gives -1.
        const long long at = Position(fd_);
        size_ = at >= 0 && at <= size ? size - at : -1;
    }
}

// Short reads are joined until `count` is reached or a read returns 0, the end. On -1 the buffer
// may hold bytes whose number is not reported.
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
    // Finish sets fd_ to -1, so only an unfinished file is removed here.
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
    // Set only after the open succeeded, so the destructor cannot remove a file that was already
    // there.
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
    // CloseFile stands first in the condition so that it runs even after a failed sync, while `ok`
    // keeps the first reason from being overwritten.
    if (CloseFile(fd_) != 0 && ok) {
        reason = ErrnoReason(errno);
        ok = false;
    }
    // Cleared on failure too, or the destructor would close the descriptor twice.
    fd_ = -1;
    if (!ok) {
        RemoveFile(path_);
    }
    return ok;
}

} // namespace velmora::textfile::platform
