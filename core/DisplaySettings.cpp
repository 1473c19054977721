/*
 * Turns the settings file's text into the display settings of the two fields and writes changed
 * settings back. Reading loads the bytes once, wraps them in an IniText and takes the same six
 * settings from it for each field; reading and writing build their key names in one place, so they
 * cannot drift apart. Numbers are kept just as the file gives them: a style or carry code out of
 * range is sorted out only when it is looked up as a style or as scroll bars.
 */
#include "DisplaySettings.h"

#include <array>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace velmora::settings {
namespace {

// Style codes 1..16 in order. Settings files store these codes, so the order
// is fixed for good (it is not a binary count of the four flags).
constexpr std::array<FontStyle, 16> kStyles{{
    {false, false, false, false}, // 1
    {true, false, false, false},  // 2
    {false, true, false, false},  // 3
    {false, false, true, false},  // 4
    {false, false, false, true},  // 5
    {true, true, true, true},     // 6
    {true, true, false, false},   // 7
    {true, false, true, false},   // 8
    {true, false, false, true},   // 9
    {true, true, true, false},    // 10
    {true, true, false, true},    // 11
    {false, true, true, true},    // 12
    {true, false, true, true},    // 13
    {false, true, false, true},   // 14
    {false, true, true, false},   // 15
    {false, false, true, true},   // 16
}};

void ReadField(const IniText& text, Field field, FieldSettings& out) {
    // The fallbacks come from the struct's own initialisers, so a default is changed there. Every
    // member of `out` is overwritten, whatever it held before.
    const FieldSettings defaults;
    auto integer = [&](Setting setting, std::int32_t fallback) {
        return text.ReadInteger(kSettingsSection, KeyName(field, setting), fallback);
    };
    out.size = integer(Setting::Size, defaults.size);
    out.styleCode = integer(Setting::Style, defaults.styleCode);
    out.color = integer(Setting::Color, defaults.color);
    out.face = text.ReadString(kSettingsSection, KeyName(field, Setting::Face), "");
    out.background = integer(Setting::Background, defaults.background);
    out.carry = integer(Setting::Carry, defaults.carry);
}

WriteResult WriteKeys(const fs::path& settingsPath, Field field,
                      std::initializer_list<std::pair<Setting, std::string>> values) {
    // All keys are made before the first view is taken: a growing vector moves its strings, and
    // the characters of a short string move with it, which would leave earlier views dangling.
    std::vector<std::string> keys;
    for (const auto& value : values) {
        keys.push_back(KeyName(field, value.first));
    }
    std::vector<IniEntry> entries; // views of `keys`, which no longer grows
    for (std::size_t i = 0; i < keys.size(); ++i) {
        entries.push_back({keys[i], std::data(values)[i].second});
    }
    return IniFile(settingsPath).Write(kSettingsSection, entries);
}

} // namespace

fs::path SettingsPath(const fs::path& dir) {
    fs::path::string_type text = dir.native();
    auto isSeparator = [](fs::path::value_type c) {
        return c == fs::path::preferred_separator || c == '/';
    };
    // On "/" this strips everything and the separator added below restores the root. An empty
    // `dir` would therefore end up at the root as well.
    while (!text.empty() && isSeparator(text.back())) {
        text.pop_back();
    }
    text += fs::path::preferred_separator;
    // Going through char8_t makes the path read the name as UTF-8 on every platform, not in the
    // system's narrow encoding.
    text += fs::path(std::u8string(kSettingsFileName.begin(), kSettingsFileName.end())).native();
    return fs::path(std::move(text));
}

std::optional<FontStyle> StyleFromCode(std::int32_t code) {
    // 0, which a missing style key gives, ends here as no style.
    if (code < 1 || code > 16) {
        return std::nullopt;
    }
    return kStyles[static_cast<std::size_t>(code - 1)];
}

std::int32_t StyleCode(const FontStyle& style) {
    // The inverse of StyleFromCode: bold with italic is found at index 6 and gives code 7.
    for (std::size_t i = 0; i < kStyles.size(); ++i) {
        if (kStyles[i] == style) {
            return static_cast<std::int32_t>(i + 1);
        }
    }
    return 1; // not reached: the table holds all sixteen sets
}

std::string KeyName(Field field, Setting setting) {
    std::string name = field == Field::Text ? "ab" : "kab";
    // One character holds the number, so a setting numbered above 9 would not fit. Field::Code
    // with Setting::Carry gives "kab6".
    name += static_cast<char>('0' + static_cast<int>(setting));
    return name;
}

DisplaySettings ReadDisplaySettings(const IniText& text) {
    DisplaySettings settings;
    ReadField(text, Field::Text, settings.text);
    ReadField(text, Field::Code, settings.code);
    return settings;
}

std::optional<IniText> LoadSettingsText(const fs::path& settingsPath) {
    // One open decides and reads: whether a file is there, and its bytes.
    textfile::SettingsRead read = textfile::ReadSettingsFile(settingsPath);
    // A file over the limit is treated like a missing one.
    if (!read.found || read.tooLarge) {
        return std::nullopt;
    }
    return IniText(std::move(read.bytes));
}

std::optional<DisplaySettings> LoadDisplaySettings(const fs::path& settingsPath) {
    const std::optional<IniText> text = LoadSettingsText(settingsPath);
    if (!text) {
        // No file is not the same as an empty one: an empty text gives a full set of defaults,
        // black on white.
        return std::nullopt;
    }
    return ReadDisplaySettings(*text);
}

WriteResult WriteFontKeys(const fs::path& settingsPath, Field field, const FontKeys& font) {
    return WriteKeys(settingsPath, field,
                     {{Setting::Size, std::to_string(font.size)},
                      {Setting::Color, std::to_string(font.color)},
                      {Setting::Style, std::to_string(font.styleCode)},
                      {Setting::Face, font.face}});
}

WriteResult WriteBackground(const fs::path& settingsPath, Field field, ColorValue color) {
    // Written as a signed number: SystemColor(5) is 0xFF000005 and goes out as -16777211.
    return WriteKeys(settingsPath, field, {{Setting::Background, std::to_string(color)}});
}

WriteResult WriteCarry(const fs::path& settingsPath, Field field, std::int32_t carry) {
    return WriteKeys(settingsPath, field, {{Setting::Carry, std::to_string(carry)}});
}

std::optional<ScrollBars> ScrollBarsForCarry(std::int32_t carry) {
    switch (carry) {
    case 1:
        return ScrollBars::Both;
    case 0:
        return ScrollBars::VerticalOnly;
    default:
        // A stored 5 ends here, yet ToggledCarry(5) is 1, so the next toggle returns to a known
        // value.
        return std::nullopt;
    }
}

} // namespace velmora::settings
