// How a dropped file's name is judged before it is read.
#pragma once

#include <filesystem>

namespace velmora::core {

// The name's extension: from its last "." on, the "." included, unless a
// folder separator (on Windows also "\" or a drive's ":") follows that ".";
// then, and without a ".", the extension is empty. Only the letters A to Z
// are made small, so that no locale's case rules can turn another letter
// into one of "txt".
std::filesystem::path::string_type DroppedFileExtension(const std::filesystem::path& name);

// True when a dropped file may be read: its extension is ".txt".
bool IsDroppableTextFile(const std::filesystem::path& name);

} // namespace velmora::core
