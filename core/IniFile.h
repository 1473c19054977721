// A small INI reader and writer. Instead of rewriting a file from a parsed
// model it changes only the bytes of the one key being written, so that a
// person's own edits survive: everything else in the file (comments, other
// sections and keys, blank lines, CR LF or LF line ends, a missing final line
// break, a UTF-8 byte-order mark) is kept byte for byte.
//
// Standard library only: it is fuzzed, and it builds without Qt.
//
// How a text is read (as the Windows profile functions read it):
// - Lines end at CR LF, LF or a lone CR.
// - Blanks are space and tab. Names and values are trimmed of blanks on both
//   sides; a line may be indented.
// - "[name]" starts a section: the name is what stands between "[" and the
//   first "]", trimmed; text after the "]" is ignored. A line starting with
//   "[" but without "]" is neither a section nor a key.
// - Lines whose first non-blank character is ";" or "#" are comments.
// - Any other line holding "=" with a non-empty name before it is a key.
// - Section and key names are compared ASCII-case-insensitively. Only the
//   first section of a name counts, and in it only the first key of a name:
//   later duplicates are neither read nor written.
// - Lines before the first section belong to no section.
// - Values are returned as they stand, except that one pair of the same
//   quote, double or single, around the trimmed value is dropped
//   ('ab3="Courier New"' reads as Courier New, 'ab3=""' as empty). No escapes.
// - Values are returned as UTF-8. A text that has no UTF-8 byte-order mark
//   and is not valid UTF-8 throughout was written in an 8-bit code page and
//   is read as Windows-1252. After a mark, bytes that are not UTF-8 read as
//   U+FFFD.
//
// How a key is written (IniText::Write):
// - An existing key keeps its line, indentation, name spelling and the blanks
//   around "="; only the value's bytes are replaced.
// - A new key goes right after the section's last line that is neither blank
//   nor a comment (right after the header when there is none), so blank lines
//   and comments that close the section stay below it.
// - A missing section is added at the end of the file, without a blank line
//   before it.
// - A value that a read would change (blanks at its ends, a pair of quotes
//   around it) is written in double quotes, so that it reads back as given.
// - A value goes into a Windows-1252 text in that code page. Where it has no
//   form there (or the text would then read as UTF-8, changing other
//   values), the whole text becomes UTF-8 first: its lines keep their
//   characters, not their bytes.
// - New lines use the file's line end (that of its first line break; the
//   system's own for a file that has none). A file without a final line break
//   keeps that form: when a line is added after its last line, the break goes
//   between the two, not after the new line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "SettingsFile.h"

namespace velmora::settings {

// Reads an integer as the settings file may hold it: optional leading blanks,
// an optional sign, then decimal digits, or hexadecimal digits after "$", "x",
// "X", "0x" or "0X". Nothing may follow the digits. Decimal values must fit in
// 32 bits; hexadecimal ones are 32-bit patterns of up to FFFFFFFF (so
// "$FF000008" is -16777208), negated by a minus sign. Anything else: nullopt.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

// Names and values that the writer accepts. A name may not be empty, start or
// end with a blank, or hold a line break; a section name may not hold "]", a
// key name may not hold "=" nor start with "[", ";" or "#". A value must be
// valid UTF-8 and may not hold a line break.
bool IsValidSectionName(std::string_view name);
bool IsValidKeyName(std::string_view name);
bool IsValidValue(std::string_view value);

// The bytes of an INI file in memory. Reads and writes never touch a disk.
class IniText {
  public:
    IniText() = default;
    explicit IniText(std::string bytes) : bytes_(std::move(bytes)) {}

    const std::string& Bytes() const { return bytes_; }

    std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // The fallback also stands for a value that ParseIniInteger rejects.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t fallback) const;

    // Sets key = value as described at the top of this file. Returns false,
    // changing nothing, when a name or the value is not valid.
    bool Write(std::string_view section, std::string_view key, std::string_view value);

  private:
    std::string bytes_;
};

// How a failed rewrite in place (see IniFile::Write) left the file.
using InPlaceFailure = textfile::InPlaceFailure;

// The outcome of writing a file. `path` is the path the caller gave, for the
// message "Unable to write to %s"; `error` holds the system's reason.
struct WriteResult {
    std::filesystem::path path;
    std::error_code error;
    InPlaceFailure inPlace = InPlaceFailure::None;
    bool tooLarge = false; // over textfile::kSettingsFileLimit, left alone

    bool ok() const { return !error; }
};

struct IniEntry {
    std::string_view key;
    std::string value;
};

// An INI file on disk. It holds only its path: every call opens the file
// once, does its work through that one handle and closes it again before
// returning (textfile/SettingsFile.h). A file over textfile::kSettingsFileLimit
// reads as empty and is never rewritten.
class IniFile {
  public:
    explicit IniFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& Path() const { return path_; }

    // True when a regular file (or a link to one that may be followed, see
    // Write) stands at the path.
    bool Exists() const;

    // The file's bytes. A missing file, a folder or other non-regular file, a
    // link that may not be followed, a file over the limit and a file that
    // cannot be read all give an empty text: every key then reads as missing.
    IniText Load() const;

    std::optional<std::string> ReadString(std::string_view section, std::string_view key) const {
        return Load().ReadString(section, key);
    }
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t fallback) const {
        return Load().ReadInteger(section, key, fallback);
    }

    // Writes the entries in order into one new version of the file: either
    // all of them are written or none. A missing file is created (its folder
    // must exist). An existing file that cannot be read or opened for writing
    // (read-only) is a failure, as is a folder of that name.
    //
    // Where it can, the write never leaves the old file half-written: the new
    // bytes go to a temporary file in the same folder, which is renamed over
    // the old one (keeping its permission bits) and removed on any failure.
    // That is only the same file to everybody for a regular file of ours with
    // one link, in a folder we may write in. Otherwise (a hard-linked file,
    // another user's file, a folder we may not write in) the file is
    // rewritten in its place; should that fail, the old bytes are written
    // back and `inPlace` says whether they could be.
    //
    // A symbolic link is followed and its target written, except a link of
    // another user in a folder where everybody may write (it may have been
    // planted there): that is refused as "Permission denied". The in-place
    // rewrite grows the file first and cuts it last, so that a full disk
    // never finds the old bytes given up.
    WriteResult Write(std::string_view section, std::span<const IniEntry> entries) const;
    WriteResult WriteString(std::string_view section, std::string_view key,
                            std::string_view value) const;
    WriteResult WriteInteger(std::string_view section, std::string_view key,
                             std::int32_t value) const;

  private:
    std::filesystem::path path_;
};

// The path as UTF-8 text, for messages.
std::string PathText(const std::filesystem::path& path);

// FormatPathMessage(format, result.path) (e.g. "Unable to write to PATH");
// after a failed rewrite in place followed by what failed and how the file
// was left.
std::string FormatWriteFailure(std::string_view format, const WriteResult& result);

// `format` with its first "%s" replaced by the path, e.g.
// FormatPathMessage("Unable to write to %s", result.path).
std::string FormatPathMessage(std::string_view format, const std::filesystem::path& path);

} // namespace velmora::settings
