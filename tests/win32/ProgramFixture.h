// The program started in a folder of its own, its dialogs answered by a
// script, for the tests that drive it through its real windows.
#pragma once

#include "Program.h"
#include "ScriptedPlatform.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace velmora::win32 {

inline void PumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A folder of its own for each test, made the current folder (where the
// settings file lives), removed afterwards.
class CurrentTempFolder {
  public:
    CurrentTempFolder() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.path());
    }
    CurrentTempFolder(const CurrentTempFolder&) = delete;
    CurrentTempFolder& operator=(const CurrentTempFolder&) = delete;
    // Back out of the folder first: Windows removes no folder that is a
    // program's current one.
    ~CurrentTempFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    const std::filesystem::path& path() const { return folder_.path(); }

  private:
    test::TempFolder folder_;
    std::filesystem::path previous_;
};

class ProgramFixture : public testing::Test {
  protected:
    void SetUp() override { Start(); }

    // The program as it starts, in the current folder; a second call is a
    // restart.
    void Start() {
        program.reset();
        platform = nullptr;
        program = std::make_unique<Program>();
        ASSERT_TRUE(program->Create(
            GetModuleHandleW(nullptr), [this](MainWindow& window, HelpWindow& help) {
                auto scripted = std::make_unique<ScriptedPlatform>(window, help);
                platform = scripted.get();
                return scripted;
            }));
        PumpMessages();
    }

    HWND Part(int id) { return program->Main().PartWindow(id); }
    void Click(int id) {
        SendMessageW(Part(id), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(Part(id), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        PumpMessages();
    }
    void Menu(core::Command command) {
        SendMessageW(program->Main().Handle(), WM_COMMAND, MAKEWPARAM(CommandId(command), 0), 0);
        PumpMessages();
    }
    // Typed key by key into a field, as the user would: the edit control
    // marks itself modified.
    void Type(int field, std::u16string_view text) {
        for (const char16_t unit : text)
            SendMessageW(Part(field), WM_CHAR, unit, 1);
    }
    std::u16string Text(core::FieldId id) { return program->Field(id).Text(); }
    void SetText(core::FieldId id, std::u16string text) {
        program->Field(id).SetText(std::move(text));
    }

    CurrentTempFolder folder;
    std::unique_ptr<Program> program;
    ScriptedPlatform* platform = nullptr;
};

} // namespace velmora::win32
