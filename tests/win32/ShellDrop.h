// A drop as the shell hands it to a window with WM_DROPFILES: a DROPFILES
// header, then the wide names, each ended by a NUL, and one more NUL.
#pragma once

#include <shellapi.h>
#include <shlobj.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace velmora::win32 {

inline HDROP MakeDrop(const std::vector<std::wstring>& names) {
    size_t characters = 1;
    for (const std::wstring& name : names)
        characters += name.size() + 1;
    const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + characters * sizeof(wchar_t));
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(header + 1);
    for (const std::wstring& name : names) {
        std::memcpy(text, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
        text += name.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

} // namespace velmora::win32
