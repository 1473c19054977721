// "Velmora Font.ini" may have been edited by hand, by another program, or be
// no INI file at all. Input: the file's bytes.
//
// Reading the twelve keys must never crash; then each key is written once,
// in the order the window writes them, and every write must
// - succeed (the names and values are valid),
// - change only the key's own line, or add the key's line (and the section
//   header when there is none) in one place, keeping every other line byte
//   for byte (the old last line may gain the line end it lacked); a file in
//   Windows-1252 that would read as UTF-8 after the write is first turned
//   into UTF-8 whole, and its lines are then compared in that form,
// - read back as written, with every other setting as it was (read after
//   the writes that can move other lines, and once at the end).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "Unicode.h"
#include "Windows1252.h"
#include "core/DisplaySettings.h"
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

// Lines with their ends (CR LF, LF or a lone CR); the last piece is what
// follows the last line end.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t begin = 0;;) {
        const std::size_t brk = text.find_first_of("\r\n", begin);
        if (brk == std::string_view::npos) {
            lines.push_back(text.substr(begin));
            return lines;
        }
        const std::size_t next = text.substr(brk).starts_with("\r\n") ? brk + 2 : brk + 1;
        lines.push_back(text.substr(begin, next - begin));
        begin = next;
    }
}

std::string_view WithoutEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.remove_suffix(1);
    }
    return line;
}

// The old last line had no line end; a line added after it gives it one.
bool Kept(std::string_view before, std::string_view after, bool lastBefore) {
    return after == before || (lastBefore && after.size() > before.size() &&
                               after.starts_with(before) && WithoutEnd(after) == before);
}

// Gives whether the write added the section header.
bool CheckOneLineChanged(std::string_view before, std::string_view after, bool existed,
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
        return false;
    }
    FUZZ_CHECK(now.size() == old.size() + 1 || now.size() == old.size() + 2);
    const std::size_t added = now.size() - old.size();
    std::size_t i = 0;
    while (i < old.size() && Kept(old[i], now[i], i + 1 == old.size())) {
        ++i;
    }
    if (added == 2) {
        FUZZ_CHECK(WithoutEnd(now[i]) == "[fon1]");
    }
    FUZZ_CHECK(WithoutEnd(now[i + added - 1]) == keyLine);
    for (; i < old.size(); ++i) {
        FUZZ_CHECK(Kept(old[i], now[i + added], i + 1 == old.size()));
    }
    return added == 2;
}

bool IsAscii(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// `before` as the writer saw it when it wrote `after`.
std::string AsWritten(const std::string& before, std::string_view after) {
    using namespace velmora::textfile;
    if (!before.starts_with("\xEF\xBB\xBF") && !IsValidUtf8(before) && IsValidUtf8(after) &&
        !IsAscii(after)) {
        return EncodeUtf8(DecodeWindows1252(before, false), true);
    }
    return before;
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
        const std::string seen = AsWritten(before, text.Bytes());
        const bool headerAdded =
            CheckOneLineChanged(seen, text.Bytes(), existed, key + "=" + std::string(w.value));
        FUZZ_CHECK(text.ReadString(kSettingsSection, key) == w.value);
        Apply(w, expected);
        // With one line changed or added and the key reading back, no other
        // key can have changed, unless a new section header moved the lines
        // after it or the whole file changed its encoding. Reading all twelve
        // keys after every write took most of the run, so it is done then,
        // and once at the end.
        if (headerAdded || seen != before) {
            FUZZ_CHECK(ReadDisplaySettings(text) == expected);
        }
    }
    FUZZ_CHECK(ReadDisplaySettings(text) == expected);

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
