/*
 * Keeps the keys of switched-on options in memory: Read rebuilds the list, On searches it, and
 * Switch changes it before writing the file.
 */
#include "WindowOptions.h"

#include "DisplaySettings.h"

#include <algorithm>

namespace velmora::core {

namespace {

constexpr std::int32_t kOn = 1;
constexpr std::int32_t kOff = 0;

} // namespace

void WindowOptions::Read(const settings::IniText& text, std::span<const std::string_view> keys) {
    on_.clear();
    for (const std::string_view key : keys) {
        if (text.ReadInteger(settings::kSettingsSection, key, kOff) == kOn) {
            on_.emplace_back(key);
        }
    }
}

bool WindowOptions::On(std::string_view key) const {
    return std::find(on_.begin(), on_.end(), key) != on_.end();
}

settings::WriteResult WindowOptions::Switch(const std::filesystem::path& settingsFile,
                                            std::string_view key) {
    // Decided from the list, not the file: a value edited there since Read is overwritten.
    const bool on = !On(key);
    if (on) {
        on_.emplace_back(key);
    } else {
        // Removes every copy, should Read have been given the key twice.
        std::erase(on_, key);
    }
    return settings::IniFile(settingsFile)
        .WriteInteger(settings::kSettingsSection, key, on ? kOn : kOff);
}

} // namespace velmora::core
