// The text side of IniFile.h: reading lines, looking keys up, editing bytes.
#include "IniFile.h"

#include "Unicode.h"
#include "Windows1252.h"

#include <cstddef>

namespace velmora::settings {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

#ifdef _WIN32
constexpr std::string_view kSystemLineEnd = "\r\n";
#else
constexpr std::string_view kSystemLineEnd = "\n";
#endif

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// [first, last) of `text` without blanks at either end, as offsets.
void Trim(std::string_view text, std::size_t& first, std::size_t& last) {
    while (first < last && IsBlank(text[first])) {
        ++first;
    }
    while (last > first && IsBlank(text[last - 1])) {
        --last;
    }
}

enum class LineKind { Blank, Comment, Section, Key, Other };

// One line of the text. Offsets index the whole text.
struct Line {
    std::size_t begin = 0; // first byte of the line
    std::size_t end = 0;   // end of its content: before CR LF or LF
    std::size_t next = 0;  // first byte of the next line
    LineKind kind = LineKind::Blank;
    std::string_view name;      // of a section or key
    std::size_t valueBegin = 0; // a key's trimmed value
    std::size_t valueEnd = 0;
};

bool HasLineEnd(const Line& line) {
    return line.next > line.end;
}

// CR LF, LF and a lone CR all end a line.
Line ReadLine(std::string_view text, std::size_t begin) {
    Line line;
    line.begin = begin;
    const std::size_t brk = text.find_first_of("\r\n", begin);
    if (brk == std::string_view::npos) {
        line.end = line.next = text.size();
    } else {
        line.end = brk;
        line.next = text.substr(brk).starts_with("\r\n") ? brk + 2 : brk + 1;
    }

    std::size_t first = begin;
    std::size_t last = line.end;
    if (begin == 0 && text.substr(0, line.end).starts_with(kUtf8Mark)) {
        first += kUtf8Mark.size();
    }
    Trim(text, first, last);
    if (first == last) {
        return line;
    }
    const char lead = text[first];
    if (lead == ';' || lead == '#') {
        line.kind = LineKind::Comment;
    } else if (lead == '[') {
        const std::size_t close = text.substr(0, last).find(']', first);
        if (close == std::string_view::npos) {
            line.kind = LineKind::Other;
        } else {
            std::size_t nameFirst = first + 1;
            std::size_t nameLast = close;
            Trim(text, nameFirst, nameLast);
            line.kind = LineKind::Section;
            line.name = text.substr(nameFirst, nameLast - nameFirst);
        }
    } else {
        const std::size_t equals = text.substr(0, last).find('=', first);
        std::size_t nameLast = equals;
        if (equals != std::string_view::npos) {
            Trim(text, first, nameLast);
        }
        if (equals == std::string_view::npos || nameLast == first) {
            line.kind = LineKind::Other;
        } else {
            line.kind = LineKind::Key;
            line.name = text.substr(first, nameLast - first);
            line.valueBegin = equals + 1;
            line.valueEnd = last;
            Trim(text, line.valueBegin, line.valueEnd);
        }
    }
    return line;
}

// Where a key stands, or would go, in a text.
struct KeyPlace {
    std::optional<Line> key;     // the key's line, when it exists
    std::optional<Line> section; // the section's last line that is neither blank nor a comment
};

KeyPlace FindKey(std::string_view text, std::string_view section, std::string_view key) {
    KeyPlace place;
    bool inSection = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const Line line = ReadLine(text, pos);
        pos = line.next;
        if (line.kind == LineKind::Section) {
            if (place.section) {
                break; // the end of the first section of that name
            }
            inSection = SameName(line.name, section);
            if (inSection) {
                place.section = line;
            }
        } else if (inSection && (line.kind == LineKind::Key || line.kind == LineKind::Other)) {
            if (line.kind == LineKind::Key && SameName(line.name, key)) {
                place.key = line;
                break;
            }
            place.section = line;
        }
    }
    return place;
}

std::string_view LineEndOf(std::string_view text) {
    const std::size_t brk = text.find_first_of("\r\n");
    if (brk == std::string_view::npos) {
        return kSystemLineEnd;
    }
    if (text[brk] == '\n') {
        return "\n";
    }
    return text.substr(brk).starts_with("\r\n") ? "\r\n" : "\r";
}

bool HoldsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// One pair of the same quote around a value is no part of it, so that a
// value may keep blanks at its ends.
std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The form in which a value reads back as it is: in quotes when a read would
// otherwise trim its blanks or take its own quotes away.
std::string Quoted(std::string_view value) {
    if (!value.empty() &&
        (IsBlank(value.front()) || IsBlank(value.back()) || Unquoted(value) != value)) {
        return "\"" + std::string(value) + "\"";
    }
    return std::string(value);
}

// A file without a byte-order mark that is not UTF-8 throughout was written
// in an 8-bit code page, taken to be Windows-1252 as for text files.
bool IsWindows1252(std::string_view bytes) {
    return !bytes.starts_with(kUtf8Mark) && !textfile::IsValidUtf8(bytes);
}

bool IsAscii(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

std::string Utf8FromWindows1252(std::string_view bytes) {
    return textfile::EncodeUtf8(textfile::DecodeWindows1252(bytes, false), true);
}

// Sets key = stored (already in the file's encoding) as IniText::Write says.
void Put(std::string& bytes, std::string_view section, std::string_view key,
         std::string_view stored) {
    const KeyPlace place = FindKey(bytes, section, key);
    if (place.key) {
        bytes.replace(place.key->valueBegin, place.key->valueEnd - place.key->valueBegin, stored);
        return;
    }

    const std::string_view lineEnd = LineEndOf(bytes);
    std::string keyLine;
    keyLine.append(key).append("=").append(stored);

    if (place.section) {
        const Line& after = *place.section;
        if (HasLineEnd(after)) {
            // A lone CR before a blank LF line would join it into one CR LF
            // and take that blank line away.
            const bool beforeLf = after.next < bytes.size() && bytes[after.next] == '\n';
            keyLine.append(lineEnd == "\r" && beforeLf ? "\r\n" : lineEnd);
            bytes.insert(after.next, keyLine);
        } else { // the file's last line, without a line break
            bytes.append(lineEnd).append(keyLine);
        }
        return;
    }

    std::string block;
    block.append("[").append(section).append("]").append(lineEnd).append(keyLine);
    if (bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r') {
        bytes.append(block).append(lineEnd);
    } else {
        bytes.append(lineEnd).append(block);
    }
}

bool IsDigitOf(char c, int base, unsigned& value) {
    if (c >= '0' && c <= '9') {
        value = static_cast<unsigned>(c - '0');
    } else if (base == 16 && AsciiLower(c) >= 'a' && AsciiLower(c) <= 'f') {
        value = static_cast<unsigned>(AsciiLower(c) - 'a' + 10);
    } else {
        return false;
    }
    return true;
}

} // namespace

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        unsigned digit = 0;
        if (!IsDigitOf(text[i], base, digit)) {
            return std::nullopt;
        }
        magnitude = magnitude * static_cast<unsigned>(base) + digit;
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    // Unsigned arithmetic wraps, and the conversion to int32 is modular.
    auto bits = static_cast<std::uint32_t>(magnitude);
    if (negative) {
        bits = 0u - bits;
    }
    return static_cast<std::int32_t>(bits);
}

bool IsValidSectionName(std::string_view name) {
    return !name.empty() && !IsBlank(name.front()) && !IsBlank(name.back()) &&
           !HoldsLineBreak(name) && name.find(']') == std::string_view::npos;
}

bool IsValidKeyName(std::string_view name) {
    return !name.empty() && !IsBlank(name.front()) && !IsBlank(name.back()) &&
           !HoldsLineBreak(name) && name.find('=') == std::string_view::npos &&
           name.front() != '[' && name.front() != ';' && name.front() != '#';
}

bool IsValidValue(std::string_view value) {
    return !HoldsLineBreak(value) && textfile::IsValidUtf8(value);
}

std::optional<std::string> IniText::ReadString(std::string_view section,
                                               std::string_view key) const {
    const KeyPlace place = FindKey(bytes_, section, key);
    if (!place.key) {
        return std::nullopt;
    }
    const std::string_view value = Unquoted(std::string_view(bytes_).substr(
        place.key->valueBegin, place.key->valueEnd - place.key->valueBegin));
    if (IsWindows1252(bytes_)) {
        return Utf8FromWindows1252(value);
    }
    if (!textfile::IsValidUtf8(value)) { // after a UTF-8 mark
        return textfile::EncodeUtf8(textfile::DecodeUtf8(value, false), true);
    }
    return std::string(value);
}

std::string IniText::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    return ReadString(section, key).value_or(std::string(fallback));
}

std::int32_t IniText::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
    const std::optional<std::string> value = ReadString(section, key);
    if (!value) {
        return fallback;
    }
    return ParseIniInteger(*value).value_or(fallback);
}

bool IniText::Write(std::string_view section, std::string_view key, std::string_view value) {
    if (!IsValidSectionName(section) || !IsValidKeyName(key) || !IsValidValue(value)) {
        return false;
    }
    const std::string stored = Quoted(value);
    if (IsWindows1252(bytes_)) {
        // The file stays in its code page where the value has a form there
        // and the file does not turn into valid UTF-8 with other meanings.
        if (const auto eightBit =
                textfile::EncodeWindows1252(textfile::DecodeUtf8(stored, false))) {
            std::string written = bytes_;
            Put(written, section, key, *eightBit);
            if (IsAscii(written) || !textfile::IsValidUtf8(written)) {
                bytes_ = std::move(written);
                return true;
            }
        }
        // Otherwise the whole file becomes UTF-8: every line keeps its
        // characters, though not its bytes.
        bytes_ = Utf8FromWindows1252(bytes_);
    }
    Put(bytes_, section, key, stored);
    return true;
}

} // namespace velmora::settings
