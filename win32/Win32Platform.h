// What the core asks of the system, done with the Windows interfaces: the
// message box, the common dialogs, the wait cursor, the message queue, the
// keyboard, the shell, the menus' check marks, and the main and help
// windows.
#pragma once

#include "core/Platform.h"

#include <windows.h>

namespace velmora::win32 {

class MainWindow;
class HelpWindow;

class Win32Platform : public core::Platform {
  public:
    Win32Platform(MainWindow& window, HelpWindow& help) : window_(window), help_(help) {}

    void ShowMessage(std::string_view text) override;
    std::optional<std::filesystem::path> ShowFileDialog(const core::FileRequest& request) override;
    std::optional<core::FontChoice> ChooseFont(const std::any& font,
                                               settings::ColorValue color) override;
    std::optional<settings::ColorValue> ChooseColor(settings::ColorValue color) override;
    void BeginWait() override;
    void EndWait() override;
    void ProcessPendingEvents() override;
    bool ControlKeyDown() override;
    void OpenWebAddress(std::string_view address) override;
    void SetChecked(core::Command command, bool checked) override;
    void RaiseWindow() override;
    void CloseWindow() override;
    void ShowHelp() override;

  protected:
    MainWindow& window_;
    HelpWindow& help_;

  private:
    int waits_ = 0;
    HCURSOR before_ = nullptr;
    COLORREF customColors_[16] = {};
};

// The title of message boxes: the program file's name without its
// extension.
std::wstring ProgramTitle();

} // namespace velmora::win32
