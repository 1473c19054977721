// Shows the main window with a sample text and code typed in, for
// scripts/windows-screenshot to take a picture of; ends after the given
// number of seconds (default 10).
#include "Program.h"

#include <windows.h>

#include <cwchar>
#include <string_view>

namespace {

void Type(HWND field, std::u16string_view text) {
    SetFocus(field);
    for (const char16_t unit : text)
        SendMessageW(field, WM_CHAR, unit == u'\n' ? L'\r' : unit, 1);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
    velmora::win32::Program program;
    if (!program.Create(instance))
        return 1;
    velmora::win32::MainWindow& window = program.Main();
    window.Show(SW_SHOWNORMAL);
    Type(window.PartWindow(velmora::win32::kIdTextField),
         u"Meet me at the old bridge at nine.\nBring the letters.");
    Type(window.PartWindow(velmora::win32::kIdCodeField), u"grey heron over still water");

    const long seconds =
        arguments != nullptr && *arguments != L'\0' ? std::wcstol(arguments, nullptr, 10) : 10;
    SetTimer(window.Handle(), 1, static_cast<UINT>(seconds * 1000), nullptr);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.hwnd == window.Handle())
            break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
