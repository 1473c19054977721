// Looking for the code where it must never be: in bytes written anywhere, in
// any of the forms a program might write it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

// A code no program would write by chance: ASCII, so that its UTF-8 form is
// plain to see in a failure message.
inline constexpr std::u16string_view SecretCode = u"Zq8#velmora-secret-Xv";

// The code as UTF-8, UTF-16 little-endian and big-endian.
inline std::vector<std::string> SecretForms() {
    std::string utf8;
    std::string little;
    std::string big;
    for (char16_t c : SecretCode) {
        utf8 += static_cast<char>(c);
        little += static_cast<char>(c & 0xFF);
        little += static_cast<char>(c >> 8);
        big += static_cast<char>(c >> 8);
        big += static_cast<char>(c & 0xFF);
    }
    return {utf8, little, big};
}

inline bool HoldsSecret(std::string_view bytes) {
    for (const std::string& form : SecretForms()) {
        if (bytes.find(form) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Every file under `folder` (recursively) that holds the code, except those
// named in `allowed`.
inline std::vector<std::string> FilesHoldingSecret(const std::filesystem::path& folder,
                                                   const std::vector<std::string>& allowed = {}) {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) {
            continue;
        }
        const std::string name = it->path().filename().string();
        if (std::find(allowed.begin(), allowed.end(), name) != allowed.end()) {
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        if (HoldsSecret(bytes)) {
            found.push_back(it->path().string());
        }
    }
    return found;
}

} // namespace velmora::test
