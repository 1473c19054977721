// SettingsFileSystem.h on Windows, in the same shape with handles: the name
// is opened as it stands (FILE_FLAG_OPEN_REPARSE_POINT), so that a link is
// seen as a link and decided on by its handle (GetFileInformationByHandle).
// A link is followed as before, by opening its final target, again as it
// stands, and checking that it is the very file the name leads to. Windows
// gives no other user's links into a shared folder a say here, and files
// keep their owner through a replacement, so the owner is not asked.
#include "SettingsFileSystem.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace fs = std::filesystem;

namespace velmora::textfile::settingsfile {
namespace {

// Large transfers go in pieces that ReadFile and WriteFile accept.
constexpr std::size_t kIoPiece = std::size_t{1} << 30;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The errors the caller tells apart under their portable names.
std::error_code FromWindows(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return std::make_error_code(std::errc::permission_denied);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return std::make_error_code(std::errc::file_exists);
    case ERROR_WRITE_PROTECT:
        return std::make_error_code(std::errc::read_only_file_system);
    default:
        return {static_cast<int>(code), std::system_category()};
    }
}

std::error_code LastError() {
    return FromWindows(GetLastError());
}

HANDLE OpenAsItStands(const fs::path& path, DWORD access) {
    return CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Windows refuses to open a folder as a file with "Access denied"; say what
// it is.
std::error_code OpenError(const fs::path& path) {
    const DWORD code = GetLastError();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (code == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    return FromWindows(code);
}

bool IsLink(const BY_HANDLE_FILE_INFORMATION& info) {
    return (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// Where the links at `path` end, and which file is there: opened following
// them, for nothing but its name and identity.
std::error_code FinalTarget(const fs::path& path, fs::path& target,
                            BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE file = CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return LastError();
    }
    std::wstring name(32768, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(
        file, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    std::error_code error =
        length == 0 || length >= name.size() || !known ? LastError() : std::error_code{};
    CloseHandle(file);
    if (!error) {
        name.resize(length);
        target = name;
    }
    return error;
}

std::error_code WriteAll(HANDLE file, std::uint64_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD put = 0;
        const DWORD piece = static_cast<DWORD>(std::min(bytes.size(), kIoPiece));
        if (!WriteFile(file, bytes.data(), piece, &put, &at)) {
            return LastError();
        }
        if (put == 0) {
            return std::make_error_code(std::errc::io_error);
        }
        bytes.remove_prefix(put);
        offset += put;
    }
    return {};
}

// A new file at a free name beside `target`, created only where no file of
// that name exists, and never through a link.
HANDLE CreateTemporary(const fs::path& target, fs::path& name, DWORD attributes) {
    for (;;) {
        name = TemporaryName(target);
        const HANDLE file =
            CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                        attributes | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE ||
            (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)) {
            return file;
        }
    }
}

// Writes `bytes` to a new file with `attributes` and moves it to `target`;
// `open`, when given, is closed just before, as Windows may not replace an
// open file.
std::error_code WriteAndMove(const fs::path& target, std::string_view bytes, DWORD attributes,
                             std::intptr_t* open) {
    fs::path name;
    const HANDLE file = CreateTemporary(target, name, attributes);
    if (file == INVALID_HANDLE_VALUE) {
        return LastError();
    }
    std::error_code error = WriteAll(file, 0, bytes);
    CloseHandle(file);
    if (!error) {
        if (open != nullptr) {
            CloseHandle(Handle(*open));
            *open = -1;
        }
        if (!MoveFileExW(name.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            error = LastError();
        }
    }
    if (error) {
        DeleteFileW(name.c_str());
    }
    return error;
}

} // namespace

OpenFile::~OpenFile() {
    if (handle_ != -1) {
        CloseHandle(Handle(handle_));
    }
}

std::error_code OpenFile::Open(const fs::path& path, bool forWriting) {
    if (handle_ != -1) {
        CloseHandle(Handle(handle_));
        handle_ = -1;
    }
    const DWORD access = GENERIC_READ | (forWriting ? GENERIC_WRITE : 0);
    target_ = path;
    refusedLink_ = false;
    HANDLE file = OpenAsItStands(path, access);
    if (file == INVALID_HANDLE_VALUE) {
        return OpenError(path);
    }
    BY_HANDLE_FILE_INFORMATION opened{};
    if (!GetFileInformationByHandle(file, &opened)) {
        const std::error_code error = LastError();
        CloseHandle(file);
        return error;
    }
    if (IsLink(opened)) {
        CloseHandle(file);
        // A link that leads nowhere gives no name to create: no file.
        target_.clear();
        BY_HANDLE_FILE_INFORMATION followed{};
        fs::path target;
        if (const std::error_code error = FinalTarget(path, target, followed)) {
            return error;
        }
        file = OpenAsItStands(target, access);
        if (file == INVALID_HANDLE_VALUE) {
            return OpenError(target);
        }
        if (!GetFileInformationByHandle(file, &opened) || IsLink(opened) ||
            !SameFile(opened, followed)) {
            CloseHandle(file);
            return std::make_error_code(std::errc::resource_unavailable_try_again);
        }
        target_ = target;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return {};
}

std::error_code OpenFile::Stat(Facts& facts) const {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(Handle(handle_), &info)) {
        return LastError();
    }
    facts.directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.regular = !facts.directory && GetFileType(Handle(handle_)) == FILE_TYPE_DISK;
    facts.size = facts.regular ? (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow : 0;
    facts.replaceable = facts.regular && info.nNumberOfLinks == 1;
    return {};
}

std::error_code OpenFile::ReadStart(std::string& bytes, std::size_t count) const {
    bytes.assign(count, '\0');
    std::size_t total = 0;
    while (total < count) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(std::uint64_t{total});
        at.OffsetHigh = static_cast<DWORD>(std::uint64_t{total} >> 32);
        DWORD got = 0;
        const DWORD piece = static_cast<DWORD>(std::min(count - total, kIoPiece));
        if (!ReadFile(Handle(handle_), bytes.data() + total, piece, &got, &at)) {
            if (GetLastError() == ERROR_HANDLE_EOF) {
                break;
            }
            bytes.clear();
            return LastError();
        }
        if (got == 0) {
            break;
        }
        total += got;
    }
    bytes.resize(total);
    return {};
}

std::error_code OpenFile::WriteAt(std::uint64_t offset, std::string_view bytes) const {
    return WriteAll(Handle(handle_), offset, bytes);
}

std::error_code OpenFile::SetLength(std::uint64_t length) const {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
    if (!SetFileInformationByHandle(Handle(handle_), FileEndOfFileInfo, &end, sizeof end)) {
        return LastError();
    }
    return {};
}

std::error_code OpenFile::Replace(std::string_view bytes) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(Handle(handle_), &info)) {
        return LastError();
    }
    // What stands for permissions here: a hidden or system file stays one.
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD kept = info.dwFileAttributes & kKept;
    return WriteAndMove(target_, bytes, kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, &handle_);
}

std::error_code CreateWith(const fs::path& path, std::string_view bytes) {
    return WriteAndMove(path, bytes, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace velmora::textfile::settingsfile
