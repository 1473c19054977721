/*
 * Each dialog goes through one path: a request is filled from remembered state, handed to the
 * platform, and its answer, unless empty, updates that state before it is returned. The open names
 * are kept per role, while the folder is shared by both roles and by opening and saving. A
 * cancelled dialog changes neither.
 */
#include "FileDialogs.h"

#include <system_error>

namespace fs = std::filesystem;

namespace velmora::core {

namespace {

std::size_t Index(FileRole role) {
    return role == FileRole::Text ? 0 : 1;
}

fs::path FolderOf(const fs::path& name) {
    // The error_code overload keeps a failed lookup from throwing; the path is then empty, and so
    // is the folder.
    std::error_code error;
    const fs::path full = name.is_absolute() ? name : fs::absolute(name, error);
    return full.parent_path();
}

std::vector<FileFilter> TextFilesFilter() {
    return ParseFilter(kTextFilesFilter);
}

} // namespace

std::vector<FileFilter> ParseFilter(std::string_view filter) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t bar = filter.find('|', start);
        // With no further bar the count is huge and substr cuts it at the end, so the last part is
        // taken too.
        parts.push_back(filter.substr(start, bar - start));
        if (bar == filter.npos) {
            break;
        }
        start = bar + 1;
    }
    std::vector<FileFilter> filters;
    // Parts go in pairs, so the four of kTextFilesFilter give two entries; a caption left without
    // patterns is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        filters.push_back({std::string(parts[i]), std::string(parts[i + 1])});
    }
    return filters;
}

fs::path WithDefaultExtension(const fs::path& name, std::string_view extension) {
    const fs::path::string_type last = name.filename().native();
    // "notes" becomes "notes.txt", while "notes.", ".notes" and a path ending in a separator stay
    // as they are.
    if (last.empty() || last.find(fs::path::value_type('.')) != last.npos) {
        return name;
    }
    fs::path::string_type text = name.native();
    text += fs::path::value_type('.');
    text += fs::path(extension).native();
    return fs::path(std::move(text));
}

std::optional<fs::path> FileDialogs::OpenFile(FileRole role) {
    FileRequest request;
    request.role = role;
    request.filters = TextFilesFilter();
    request.fileName = lastOpened_[Index(role)];
    request.folder = lastFolder_;
    std::optional<fs::path> chosen = platform_.ShowFileDialog(request);
    if (!chosen || chosen->empty()) {
        return std::nullopt;
    }
    lastOpened_[Index(role)] = *chosen;
    lastFolder_ = FolderOf(*chosen);
    return chosen;
}

std::optional<fs::path> FileDialogs::SaveFile(FileRole role) {
    FileRequest request;
    request.role = role;
    request.save = true;
    request.filters = TextFilesFilter();
    request.folder = lastFolder_;
    request.defaultExtension = std::string(kDefaultExtension);
    const std::optional<fs::path> chosen = platform_.ShowFileDialog(request);
    if (!chosen || chosen->empty()) {
        return std::nullopt;
    }
    // Some platform dialogs ignore the default extension: it is added here too.
    fs::path name = WithDefaultExtension(*chosen, kDefaultExtension);
    lastFolder_ = FolderOf(name);
    return name;
}

} // namespace velmora::core
