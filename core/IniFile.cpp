// The disk side of IniFile.h: the file is read and written by
// textfile/SettingsFile.h, which opens it once per operation; here are the
// edit of its bytes and the messages.
#include "IniFile.h"

#include "SettingsFile.h"

namespace fs = std::filesystem;

namespace velmora::settings {

bool IniFile::Exists() const {
    return textfile::ReadSettingsFile(path_).found;
}

IniText IniFile::Load() const {
    return IniText(textfile::ReadSettingsFile(path_).bytes);
}

// The callback gets the old bytes and returns the new ones, or nullopt to give up the update. The
// entries are applied to one copy in memory, so a later entry finds the section or key an earlier
// one added, and of two entries with the same key the last one stands.
WriteResult IniFile::Write(std::string_view section, std::span<const IniEntry> entries) const {
    const textfile::SettingsUpdate update =
        textfile::UpdateSettingsFile(path_, [&](const std::string& old) {
            IniText text(old);
            for (const IniEntry& entry : entries) {
                if (!text.Write(section, entry.key, entry.value)) {
                    return std::optional<std::string>();
                }
            }
            return std::optional<std::string>(text.Bytes());
        });
    return WriteResult{path_, update.error, update.inPlace, update.tooLarge};
}

WriteResult IniFile::WriteString(std::string_view section, std::string_view key,
                                 std::string_view value) const {
    // The span points at this local entry, which outlives the call to Write.
    const IniEntry entry{key, std::string(value)};
    return Write(section, std::span(&entry, 1));
}

WriteResult IniFile::WriteInteger(std::string_view section, std::string_view key,
                                  std::int32_t value) const {
    // Plain decimal with a minus sign where needed, which ParseIniInteger reads back for the whole
    // 32-bit range.
    return WriteString(section, key, std::to_string(value));
}

std::string PathText(const fs::path& path) {
    // u8string gives char8_t units, which do not convert to std::string by themselves, so they are
    // copied one by one.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string FormatWriteFailure(std::string_view format, const WriteResult& result) {
    std::string message = FormatPathMessage(format, result.path);
    if (result.tooLarge) {
        message += "\n\nThe file is larger than a settings file may be (" +
                   std::to_string(textfile::kSettingsFileLimit / 1024) +
                   " KiB), so it is left as it is.";
    }
    // The reason is added only when a rewrite in place failed; for other errors the message stays
    // at the path line.
    if (result.inPlace != InPlaceFailure::None) {
        message += "\n\nRewriting the file in its place failed: " + result.error.message() + ".";
        message += result.inPlace == InPlaceFailure::OldContentsKept
                       ? " Its old contents were put back."
                       : " Its old contents could not be put back; the file may be incomplete.";
    }
    return message;
}

std::string FormatPathMessage(std::string_view format, const fs::path& path) {
    std::string message(format);
    // The format is searched before the path goes in, so a "%s" inside the path stays as it is. A
    // format without "%s" comes back unchanged.
    const std::size_t at = message.find("%s");
    if (at != std::string::npos) {
        message.replace(at, 2, PathText(path));
    }
    return message;
}

} // namespace velmora::settings
