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

// Whether `form` lies in `bytes`. A search from a zero byte would stop at
// every zero of the memory the tests read (most of it is zero), so the search
// starts from the first byte that is not zero and looks back for the rest.
inline bool Holds(std::string_view bytes, std::string_view form) {
    const std::size_t zeros = std::min(form.find_first_not_of('\0'), form.size());
    const std::string_view head = form.substr(0, zeros);
    const std::string_view tail = form.substr(zeros);
    for (std::size_t at = bytes.find(tail, zeros); at != std::string_view::npos;
         at = bytes.find(tail, at + 1)) {
        if (bytes.substr(at - zeros, zeros) == head) {
            return true;
        }
    }
    return false;
}

inline bool HoldsSecret(std::string_view bytes) {
    for (const std::string& form : SecretForms()) {
        if (Holds(bytes, form)) {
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
