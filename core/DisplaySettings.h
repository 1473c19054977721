// The display settings of the two fields (font, font colour, background
// colour, line carry) as the settings file "Velmora Font.ini" stores them:
// section "fon1", keys "ab1".."ab6" for the text field and "kab1".."kab6"
// for the code field.
//
// Standard library only; the Qt side (colours and fonts) is in
// QtDisplaySettings.h.
#pragma once

#include "IniFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::settings {

inline constexpr std::string_view kSettingsFileName = "Velmora Font.ini";
inline constexpr std::string_view kSettingsSection = "fon1";

// The settings file in `dir` (the folder current at start-up): `dir` without
// trailing separators, one separator, then the file name; so the root folder
// "/" gives "/Velmora Font.ini".
std::filesystem::path SettingsPath(const std::filesystem::path& dir);

// Colours as the settings file stores them: a plain colour is 0x00BBGGRR
// (red in the lowest byte); FF in the highest byte names a system colour by
// the number in the lowest byte.
using ColorValue = std::int32_t;

inline constexpr int kSystemWindow = 5;     // a field's background
inline constexpr int kSystemWindowText = 8; // a field's text

constexpr ColorValue SystemColor(int index) {
    return static_cast<ColorValue>(0xFF000000u | (static_cast<std::uint32_t>(index) & 0xFFu));
}
constexpr ColorValue PlainColor(int red, int green, int blue) {
    return static_cast<ColorValue>((static_cast<std::uint32_t>(red) & 0xFFu) |
                                   (static_cast<std::uint32_t>(green) & 0xFFu) << 8 |
                                   (static_cast<std::uint32_t>(blue) & 0xFFu) << 16);
}
constexpr bool IsSystemColor(ColorValue value) {
    return (static_cast<std::uint32_t>(value) >> 24) == 0xFFu;
}
// The number of a system colour, or the red, green and blue of a plain one
// (whose highest byte, unless FF, is ignored).
constexpr int ColorByte(ColorValue value, int byte) {
    return static_cast<int>((static_cast<std::uint32_t>(value) >> (8 * byte)) & 0xFFu);
}

inline constexpr ColorValue kWindowTextColor = SystemColor(kSystemWindowText); // -16777208
inline constexpr ColorValue kWhite = PlainColor(255, 255, 255);                // 16777215
inline constexpr ColorValue kBlack = 0;

// Font style codes 1..16 each stand for one set of the four styles.
struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

// nullopt for a code outside 1..16 (the style is then left as it is).
std::optional<FontStyle> StyleFromCode(std::int32_t code);
std::int32_t StyleCode(const FontStyle& style);

enum class Field { Text, Code };

// The key of one setting of a field, its number the key's last figure.
enum class Setting { Size = 1, Color = 2, Face = 3, Style = 4, Background = 5, Carry = 6 };

// "ab1".."ab6" for the text field, "kab1".."kab6" for the code field.
std::string KeyName(Field field, Setting setting);

// One field's settings as read from the file; each member starts with the
// value a missing or non-numeric key gives.
struct FieldSettings {
    std::int32_t size = 0;      // points; 0: the font system's default size
    ColorValue color = kBlack;  // of the font
    std::string face;           // UTF-8; empty: keep the face
    std::int32_t styleCode = 0; // outside 1..16: keep the style
    ColorValue background = kWhite;
    std::int32_t carry = 0; // see ScrollBarsForCarry

    friend bool operator==(const FieldSettings&, const FieldSettings&) = default;
};

struct DisplaySettings {
    FieldSettings text;
    FieldSettings code;

    FieldSettings& operator[](Field field) { return field == Field::Text ? text : code; }
    const FieldSettings& operator[](Field field) const {
        return field == Field::Text ? text : code;
    }
    friend bool operator==(const DisplaySettings&, const DisplaySettings&) = default;
};

// All twelve keys of a settings text, defaults for the missing ones.
DisplaySettings ReadDisplaySettings(const IniText& text);

// The settings file's text at start-up: nullopt when no regular file stands
// at the path or it is over textfile::kSettingsFileLimit; an empty text when
// it cannot be read.
std::optional<IniText> LoadSettingsText(const std::filesystem::path& settingsPath);

// The settings at start-up: nullopt when no regular file stands at the path
// or it is over textfile::kSettingsFileLimit (the fields keep their designed
// look); otherwise every key, with defaults for those missing (also when the
// file cannot be read).
std::optional<DisplaySettings> LoadDisplaySettings(const std::filesystem::path& settingsPath);

// What "Font" stores.
struct FontKeys {
    std::int32_t size = 0;
    ColorValue color = kWindowTextColor;
    std::int32_t styleCode = 1;
    std::string face; // UTF-8
};

// Writes the size, colour, style code and face keys in that order (e.g.
// "ab1", "ab2", "ab4", "ab3"), all in one replacement of the file.
WriteResult WriteFontKeys(const std::filesystem::path& settingsPath, Field field,
                          const FontKeys& font);
WriteResult WriteBackground(const std::filesystem::path& settingsPath, Field field,
                            ColorValue color);
WriteResult WriteCarry(const std::filesystem::path& settingsPath, Field field, std::int32_t carry);

// Carry flags: 1 gives both scroll bars (no wrapping), 0 the vertical one
// only (lines wrap); any other value leaves the scroll bars as they are.
enum class ScrollBars { Both, VerticalOnly };
inline constexpr std::int32_t kTextCarryStart = 1;
inline constexpr std::int32_t kCodeCarryStart = 0;

std::optional<ScrollBars> ScrollBarsForCarry(std::int32_t carry);
constexpr std::int32_t ToggledCarry(std::int32_t carry) {
    return carry == 1 ? 0 : 1;
}

} // namespace velmora::settings
