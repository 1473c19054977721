// The text side of IniFile.h: reading lines, looking keys up, editing bytes.
#include "IniFile.h"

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
    return c == ' ' || c == '\t' || c == '\r';
}

// Works on ASCII letters alone, whatever the locale, so the bytes of a UTF-8 letter such as "É"
// must match exactly in a name.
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

// Other is a line that holds text but cannot be looked up, such as "[abc" or "=5". FindKey still
// counts it as content of its section when it picks the place for a new key.
enum class LineKind { Blank, Comment, Section, Key, Other };

// One line of the text. Offsets index the whole text.
struct Line {
    std::size_t begin = 0; // first byte of the line
    std::size_t end = 0;   // end of its content: before CR LF or LF
    std::size_t next = 0;  // first byte of the next line
    LineKind kind = LineKind::Blank;
    // A view into the text given to ReadLine; it must not be used once that text has been edited.
    std::string_view name;      // of a section or key
    std::size_t valueBegin = 0; // a key's trimmed value
    std::size_t valueEnd = 0;
};

bool HasLineEnd(const Line& line) {
    // The two offsets are equal only on a last line that runs to the end of the text without a
    // break.
    return line.next > line.end;
}

// Reads the line at `begin`, which must be the start of a line. For "ab = 12" at offset 0, "=" is
// at 3, the name is [0, 2) and the value [5, 7). `next` lies past `begin` whenever any text is
// left, so a loop that follows it comes to an end.
Line ReadLine(std::string_view text, std::size_t begin) {
    Line line;
    line.begin = begin;
    const std::size_t lf = text.find('\n', begin);
    if (lf == std::string_view::npos) {
        line.end = line.next = text.size();
    } else {
        line.next = lf + 1;
        // Without lf > begin, an empty line would look at a byte of the line before it, or before
        // the start of the text.
        line.end = (lf > begin && text[lf - 1] == '\r') ? lf - 1 : lf;
    }

    std::size_t first = begin;
    std::size_t last = line.end;
    // The mark is skipped for parsing only, so a header or key right behind it is recognised;
    // `begin` stays 0 and the mark stays in the text.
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
        // Cutting the text at `last` keeps the search inside this line, while the offsets still
        // count from the start of the whole text.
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
        // Without "=" nameLast is npos, and Trim would read far past the text.
        if (equals != std::string_view::npos) {
            Trim(text, first, nameLast);
        }
        if (equals == std::string_view::npos || nameLast == first) {
            line.kind = LineKind::Other;
        } else {
            line.kind = LineKind::Key;
            line.name = text.substr(first, nameLast - first);
            // For "ab=" both offsets end up just behind the "=", so an empty value still marks
            // where a new one goes.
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

// Finds the key, or else the line after which it belongs. In "[a]\nx=1\n\n; end\n[b]\n", looking
// for y in a, place.section moves from the header to "x=1", whose `next` is 8; the blank line and
// the comment do not move it, so an insertion at 8 leaves them below. No section found means the
// name is not in the text.
KeyPlace FindKey(std::string_view text, std::string_view section, std::string_view key) {
    KeyPlace place;
    bool inSection = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const Line line = ReadLine(text, pos);
        pos = line.next;
        if (line.kind == LineKind::Section) {
            // Any header ends the search here, even one that repeats the same name.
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

// The first line break decides for the whole text. The views returned point at constants, not into
// `text`, so they stay valid while Write edits bytes_.
std::string_view LineEndOf(std::string_view text) {
    const std::size_t lf = text.find('\n');
    if (lf == std::string_view::npos) {
        return kSystemLineEnd;
    }
    return (lf > 0 && text[lf - 1] == '\r') ? std::string_view("\r\n") : std::string_view("\n");
}

bool HoldsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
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

// The sign and the base are settled first, then the digits are added up without sign and checked
// against a limit. "$FF000008" gives 4278190088, whose 32 bits read as signed are -16777208.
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
    // Nothing is left for the digits, as in "", "-", "$" or "0x".
    if (i == text.size()) {
        return std::nullopt;
    }
    // A negative decimal may be one larger, so that "-2147483648" is accepted while "2147483648"
    // is not.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        unsigned digit = 0;
        if (!IsDigitOf(text[i], base, digit)) {
            return std::nullopt;
        }
        magnitude = magnitude * static_cast<unsigned>(base) + digit;
        // Checked after each digit, so magnitude never exceeds 32 bits before the next
        // multiplication and the 64-bit sum cannot overflow, however long the text is.
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    // Unsigned arithmetic wraps, and the conversion to int32 is modular.
    auto bits = static_cast<std::uint32_t>(magnitude);
    if (negative) {
        // Negating the unsigned bits is defined for every value: 0x80000000 stays itself and
        // becomes the lowest int32, where negating a signed value would overflow.
        bits = 0u - bits;
    }
    return static_cast<std::int32_t>(bits);
}

bool IsValidSectionName(std::string_view name) {
    // The test for empty comes first because front() and back() need at least one character.
    return !name.empty() && !IsBlank(name.front()) && !IsBlank(name.back()) &&
           !HoldsLineBreak(name) && name.find(']') == std::string_view::npos;
}

bool IsValidKeyName(std::string_view name) {
    // A name let through here is one that ReadLine will find again: "=" would end it early, and a
    // leading "[", ";" or "#" would turn the line into a header or a comment.
    return !name.empty() && !IsBlank(name.front()) && !IsBlank(name.back()) &&
           !HoldsLineBreak(name) && name.find('=') == std::string_view::npos &&
           name.front() != '[' && name.front() != ';' && name.front() != '#';
}

bool IsValidValue(std::string_view value) {
    return !HoldsLineBreak(value);
}

// nullopt means that there is no such key; a key with nothing after its "=" gives an empty string.
std::optional<std::string> IniText::ReadString(std::string_view section,
                                               std::string_view key) const {
    const KeyPlace place = FindKey(bytes_, section, key);
    if (!place.key) {
        return std::nullopt;
    }
    return bytes_.substr(place.key->valueBegin, place.key->valueEnd - place.key->valueBegin);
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

// The names and the value are checked before the first edit. After that one of three edits is
// made: replace the value, add a line to the section, or add the section at the end. The offsets
// in `place` hold only until that edit, so each branch uses them once and returns.
bool IniText::Write(std::string_view section, std::string_view key, std::string_view value) {
    if (!IsValidSectionName(section) || !IsValidKeyName(key) || !IsValidValue(value)) {
        return false;
    }
    const KeyPlace place = FindKey(bytes_, section, key);
    if (place.key) {
        // Only the trimmed value is replaced: "ab = 12" with 7 becomes "ab = 7".
        bytes_.replace(place.key->valueBegin, place.key->valueEnd - place.key->valueBegin, value);
        return true;
    }

    const std::string_view lineEnd = LineEndOf(bytes_);
    std::string keyLine;
    keyLine.append(key).append("=").append(value);

    if (place.section) {
        const Line& after = *place.section;
        if (HasLineEnd(after)) {
            keyLine.append(lineEnd);
            bytes_.insert(after.next, keyLine);
        } else { // the file's last line, without a line break
            // The break goes in front of the new line; without it the key would be glued to the
            // last line.
            bytes_.append(lineEnd).append(keyLine);
        }
        return true;
    }

    std::string block;
    block.append("[").append(section).append("]").append(lineEnd).append(keyLine);
    if (bytes_.empty()) {
        bytes_.append(block).append(lineEnd);
    } else if (bytes_.back() == '\n') {
        bytes_.append(block).append(lineEnd);
    } else {
        // The last line is still open, so the break closes it first: "[a]\nx=1" with y=2 in b
        // becomes "[a]\nx=1\n[b]\ny=2", again without a final break.
        bytes_.append(lineEnd).append(block);
    }
    return true;
}

} // namespace velmora::settings
