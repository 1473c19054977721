// The window procedure of a class whose windows each belong to one object:
// the object comes with WM_NCCREATE, is kept in the window's user data, and
// hears every message through its Handle(message, wParam, lParam) until the
// window is gone, when its handle is forgotten.
#pragma once

#include <windows.h>

namespace velmora::win32 {

template <class Owner>
LRESULT CALLBACK OwnedWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        owner->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    if (owner == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    const LRESULT result = owner->Handle(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        owner->window_ = nullptr;
    }
    return result;
}

// Registers the class `name` of the program's own top-level windows: the
// program's icon, `cursor` (a system cursor) and `background`. A class
// registered before (a second window of the kind) counts as done.
template <class Owner>
bool RegisterOwnedClass(HINSTANCE instance, const wchar_t* name, HBRUSH background,
                        const wchar_t* cursor) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &OwnedWindowProcedure<Owner>;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorW(nullptr, cursor);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace velmora::win32
