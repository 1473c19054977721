// Reading and writing the program's text files, shared by the window and the
// command-line tool so that both see exactly the same code units.
//
// Standard library only (it also builds for Windows). Expected failures come
// back as values carrying a message that names the file and the system's
// reason.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::textfile {

// Turns a file's bytes into the text a field holds: the byte-order mark
// FF FE, FE FF or EF BB BF decides the encoding (and is dropped), otherwise
// the system's 8-bit encoding; every CR LF, lone CR and lone LF becomes
// CR LF. NUL characters are kept.
std::u16string DecodeText(std::string_view bytes);

// The bytes a save writes: FF FE, then the text as UTF-16 little-endian.
std::string EncodeText(std::u16string_view text);

struct ReadResult {
    bool ok = false;
    std::u16string text;
    std::string error;  // e.g. Cannot open file "NAME". No such file or directory
};

ReadResult ReadTextFile(const std::filesystem::path& path);

enum class WriteStatus { Written, Exists, Failed };

struct WriteResult {
    WriteStatus status = WriteStatus::Failed;
    std::string error;  // for Failed: names the file and the system's reason
};

// Writes EncodeText(text) to a new file. Never replaces an existing file
// (Exists), and never leaves a partial file behind: the bytes go to a
// temporary file in the same folder that is then moved into place by a move
// that refuses to replace.
WriteResult WriteNewTextFile(const std::filesystem::path& path, std::u16string_view text);

}  // namespace velmora::textfile
