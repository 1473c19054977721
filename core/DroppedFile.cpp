/*
 * Judges a dropped file by its name alone, without opening it: the extension is cut off, made
 * small and compared whole with ".txt".
 */
#include "DroppedFile.h"

namespace velmora::core {

namespace {

using Char = std::filesystem::path::value_type;

bool IsSeparator(Char c) {
#ifdef _WIN32
    return c == L'/' || c == L'\\' || c == L':';
#else
    return c == '/';
#endif
}

} // namespace

std::filesystem::path::string_type DroppedFileExtension(const std::filesystem::path& name) {
    const std::filesystem::path::string_type& text = name.native();
    const std::size_t dot = text.rfind(Char('.'));
    if (dot == text.npos) {
        return {};
    }
    std::filesystem::path::string_type extension = text.substr(dot);
    // One pass lowers the letters and looks for a separator: "notes.TXT" gives ".txt", while
    // "a.b/readme" stops at the "/" and gives nothing.
    for (Char& c : extension) {
        if (IsSeparator(c)) {
            return {};
        }
        if (c >= Char('A') && c <= Char('Z')) {
            c = static_cast<Char>(c + ('a' - 'A'));
        }
    }
    return extension;
}

bool IsDroppableTextFile(const std::filesystem::path& name) {
    // The path turns ".txt" into the platform's own character type, wide on Windows.
    return DroppedFileExtension(name) == std::filesystem::path(".txt").native();
}

} // namespace velmora::core
