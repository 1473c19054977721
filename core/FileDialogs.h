// The rules of the open and save dialogs, kept here so that every front-end
// obeys them: the filter "Text files|*.txt|Text files|*.TXT" (two entries,
// the first chosen), open dialogs starting at the file name of their last
// use, save dialogs starting empty and giving a name with the extension
// ".txt" added when it has none, and every dialog starting in the folder of
// the last file chosen in any of them.
#pragma once

#include "Platform.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora::core {

inline constexpr std::string_view kTextFilesFilter = "Text files|*.txt|Text files|*.TXT";
inline constexpr std::string_view kDefaultExtension = "txt";

// "caption|patterns|caption|patterns..." split into its entries.
std::vector<FileFilter> ParseFilter(std::string_view filter);

// `name` with "." and `extension` added when its last part has no "." at all.
std::filesystem::path WithDefaultExtension(const std::filesystem::path& name,
                                           std::string_view extension);

class FileDialogs {
  public:
    explicit FileDialogs(Platform& platform) : platform_(platform) {}

    // The chosen file's full name, or nullopt when the user cancelled.
    std::optional<std::filesystem::path> OpenFile(FileRole role);
    std::optional<std::filesystem::path> SaveFile(FileRole role);

  private:
    Platform& platform_;
    std::filesystem::path lastOpened_[2]; // per FileRole
    std::filesystem::path lastFolder_;    // of the last file chosen in any of them
};

} // namespace velmora::core
