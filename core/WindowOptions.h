// The window's own options, each tied to no field: a checkable menu item
// whose row in the command table names its settings key. They are read
// with the display settings at start and written the moment one changes,
// into the same settings file and section, by the same writer (which keeps
// every other byte of the file as it is). A key that is missing, or holds
// anything but 1, leaves its option off.
#pragma once

#include "IniFile.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::core {

class WindowOptions {
  public:
    // Takes each key's value from the settings text; the others stay off.
    void Read(const settings::IniText& text, std::span<const std::string_view> keys);

    bool On(std::string_view key) const;

    // Switches the option and writes its key at once. On a failed write the
    // option stays switched (as the window shows it) and only the stored
    // value is behind.
    settings::WriteResult Switch(const std::filesystem::path& settingsFile, std::string_view key);

  private:
    std::vector<std::string> on_; // the keys of the options that are on
};

} // namespace velmora::core
