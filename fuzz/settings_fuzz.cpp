// "Velmora Font.ini" may have been edited by hand, by another program, or be
// no INI file at all. Input: the file's bytes.
//
// Reading the twelve keys must never crash; then each key is written once,
// in the order the window writes them, and every write must
// - succeed (the names and values are valid),
// - change only the key's own line, or add the key's line (and the section
//   header when there is none) in one place, keeping every other line byte
//   for byte (the old last line may gain the line end it lacked),
// - read back as written, with every other setting as it was.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/DisplaySettings.h"
#include "FuzzSupport.h"
#include "core/IniFile.h"

namespace {

using namespace velmora::settings;

struct KeyWrite {
    Field field;
    Setting setting;
    std::string_view value; // as the window writes it
};

constexpr std::array<KeyWrite, 12> Writes = {{
    {Field::Text, Setting::Size, "12"},
    {Field::Text, Setting::Color, "-16777208"},
    {Field::Text, Setting::Style, "10"},
    {Field::Text, Setting::Face, "Liberation Mono"},
    {Field::Text, Setting::Background, "16777215"},
    {Field::Text, Setting::Carry, "0"},
    {Field::Code, Setting::Size, "-2147483648"},
    {Field::Code, Setting::Color, "255"},
    {Field::Code, Setting::Style, "1"},
    {Field::Code, Setting::Face, "DejaVu Sans"},
    {Field::Code, Setting::Background, "0"},
    {Field::Code, Setting::Carry, "1"},
}};

// What ReadDisplaySettings must give once the key is written.
void Apply(const KeyWrite& w, DisplaySettings& settings) {
    FieldSettings& f = settings[w.field];
    const auto number = ParseIniInteger(w.value);
    switch (w.setting) {
    case Setting::Size:
        f.size = *number;
        break;
    case Setting::Color:
        f.color = *number;
        break;
    case Setting::Face:
        f.face = std::string(w.value);
        break;
    case Setting::Style:
        f.styleCode = *number;
        break;
    case Setting::Background:
        f.background = *number;
        break;
    case Setting::Carry:
        f.carry = *number;
        break;
    }
}

// Lines split at LF; the last piece is what follows the last LF.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t begin = 0;;) {
        const std::size_t lf = text.find('\n', begin);
        if (lf == std::string_view::npos) {
            lines.push_back(text.substr(begin));
            return lines;
        }
        lines.push_back(text.substr(begin, lf - begin));
        begin = lf + 1;
    }
}

std::string_view WithoutCr(std::string_view line) {
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

// The old last line had no line end; a line added after it gives it one.
bool Kept(std::string_view before, std::string_view after, bool lastBefore) {
    return after == before || (lastBefore && after.size() == before.size() + 1 &&
                               after.starts_with(before) && after.back() == '\r');
}

void CheckOneLineChanged(std::string_view before, std::string_view after, bool existed,
                         std::string_view keyLine) {
    const std::vector<std::string_view> old = Lines(before);
    const std::vector<std::string_view> now = Lines(after);
    if (existed) {
        FUZZ_CHECK(now.size() == old.size());
        std::size_t changed = 0;
        for (std::size_t i = 0; i < old.size(); ++i) {
            changed += old[i] != now[i] ? 1U : 0U;
        }
        FUZZ_CHECK(changed <= 1);
        return;
    }
    FUZZ_CHECK(now.size() == old.size() + 1 || now.size() == old.size() + 2);
    const std::size_t added = now.size() - old.size();
    std::size_t i = 0;
    while (i < old.size() && Kept(old[i], now[i], i + 1 == old.size())) {
        ++i;
    }
    if (added == 2) {
        FUZZ_CHECK(WithoutCr(now[i]) == "[fon1]");
    }
    FUZZ_CHECK(WithoutCr(now[i + added - 1]) == keyLine);
    for (; i < old.size(); ++i) {
        FUZZ_CHECK(Kept(old[i], now[i + added], i + 1 == old.size()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IniText text(std::string(reinterpret_cast<const char*>(data), size));
    DisplaySettings expected = ReadDisplaySettings(text);

    for (const KeyWrite& w : Writes) {
        const std::string key = KeyName(w.field, w.setting);
        const std::string before = text.Bytes();
        const bool existed = text.ReadString(kSettingsSection, key).has_value();
        FUZZ_CHECK(text.Write(kSettingsSection, key, w.value));
        CheckOneLineChanged(before, text.Bytes(), existed, key + "=" + std::string(w.value));
        FUZZ_CHECK(text.ReadString(kSettingsSection, key) == w.value);
        Apply(w, expected);
        FUZZ_CHECK(ReadDisplaySettings(text) == expected);
    }

    // Every number the reader accepts is a 32-bit value that reads back from
    // the decimal form the window writes.
    for (std::string_view line :
         Lines(std::string_view(reinterpret_cast<const char*>(data), size))) {
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            if (const auto value = ParseIniInteger(line.substr(equals + 1))) {
                FUZZ_CHECK(ParseIniInteger(std::to_string(*value)) == value);
            }
        }
    }
    return 0;
}
