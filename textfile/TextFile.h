// Reading and writing the program's text files, shared by the window and the
// command-line tool so that both see exactly the same code units.
//
// Standard library only (it also builds for Windows). Expected failures come
// back as values carrying a message that names the file and the system's
// reason; only a failed allocation throws (std::bad_alloc).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::textfile {

// Turns a file's bytes into the text a field holds: the byte-order mark
// FF FE, FE FF or EF BB BF decides the encoding (and is dropped), otherwise
// the system's 8-bit encoding; every CR LF, lone CR and lone LF becomes
// CR LF. NUL characters are kept.
//
// Without a mark: on Windows the ANSI code page, converted by the system;
// elsewhere the character set of the locale set by setlocale(LC_ALL, ""),
// through iconv. Where that is UTF-8 (or the plain C/POSIX locale, whose
// ASCII UTF-8 extends), bytes that are valid UTF-8 are read as UTF-8 and any
// others as Windows-1252 (see Windows1252.h). Bytes that do not decode
// become U+FFFD (one per ill-formed UTF-8 sequence after a UTF-8 mark, one
// per byte through iconv); so does the odd last byte of a UTF-16 file.
std::u16string DecodeText(std::string_view bytes);

// The bytes a save writes: FF FE, then the text as UTF-16 little-endian.
std::string EncodeText(std::u16string_view text);

struct ReadResult {
    bool ok = false;
    std::u16string text;
    std::string error; // e.g. Cannot open file "NAME". No such file or directory
};

// What ReadTextFile opens. Anything but a regular file (a named pipe, a
// device, a socket) may block a read until someone else acts, or never end:
// fine for a tool in a pipeline, not for a window that would freeze.
enum class Accept {
    AnyFile,    // everything but a folder
    RegularOnly // a regular file, or a link to one; else "Not a regular file"
};

ReadResult ReadTextFile(const std::filesystem::path& path, Accept accept = Accept::AnyFile);

enum class WriteStatus { Written, Exists, Failed };

struct WriteResult {
    WriteStatus status = WriteStatus::Failed;
    std::string error; // for Failed: Cannot create file "NAME". REASON
};

// Writes EncodeText(text) to a new file. Never replaces an existing file
// (Exists), and never leaves a partial file behind: the bytes go to a
// temporary file in the same folder, reach the disk, and are then moved into
// place by a move that refuses to replace. Every failure removes the
// temporary file. Where the file system has no such move, the file itself is
// created exclusively instead.
WriteResult WriteNewTextFile(const std::filesystem::path& path, std::u16string_view text);

} // namespace velmora::textfile
