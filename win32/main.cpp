// Starts the program: the main window, and its message loop until the
// window is closed.
#include "Program.h"
#include "WideText.h"
#include "Win32Platform.h"
#include "core/Messages.h"

#include <commctrl.h>
#include <objbase.h>
#include <windows.h>

#include <exception>
#include <string>

namespace {

int Run(HINSTANCE instance, int showCommand) {
    // A single-threaded apartment: the shell's calls behind ShellExecuteW
    // and the dialogs ask for one, and screen readers reach the fields'
    // accessible objects through it.
    // Left initialised until the process ends.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    velmora::win32::Program program;
    if (!program.Create(instance))
        return 1;
    velmora::win32::MainWindow& window = program.Main();
    window.Show(showCommand);

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The shortcuts first, before a field takes their keys; the Tab key
        // moves through the check box and the two fields.
        if (window.TakeShortcut(message) || IsDialogMessageW(window.Handle(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    // Each command and the start catch their own errors; anything else that
    // gets this far (the windows could not even be made) is said, not left
    // to end the program without a word.
    try {
        return Run(instance, showCommand);
    } catch (...) {
        const std::string text = velmora::core::ErrorText(std::current_exception());
        try {
            MessageBoxW(nullptr, velmora::win32::WideFromUtf8(text).c_str(),
                        velmora::win32::ProgramTitle().c_str(), MB_OK | MB_ICONERROR);
        } catch (...) {
            MessageBoxW(nullptr, L"Out of memory", L"Velmora", MB_OK | MB_ICONERROR);
        }
        return 1;
    }
}
