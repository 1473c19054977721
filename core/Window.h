// The main window's commands, apart from any toolkit: a front-end builds the
// widgets and its menus from the command table (Commands.h), hands their
// parts to a Window, and forwards each click, menu item and shortcut as a
// Command to Run, and each drop to DropFiles.
//
// Every command runs through one gate: none starts while "Cipher" works
// (it lets the front-end process events between its blocks), and an error
// escaping one (a failed allocation, a file error) ends it with a message
// box holding the error's text; the window goes on as before.
#pragma once

#include "CipherFlow.h"
#include "Commands.h"
#include "DisplaySettings.h"
#include "Field.h"
#include "FieldModel.h"
#include "FileDialogs.h"
#include "Platform.h"
#include "WindowOptions.h"

#include "Cipher.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace velmora::core {

// The parts of the screen the commands act on.
struct Screen {
    FieldParts text;
    FieldParts code;
    CheckBox& lines;
};

class Window {
  public:
    Window(const Screen& screen, Platform& platform);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // At start: both fields empty, the settings file looked for in the
    // current folder (or in `settingsFolder`) and applied, every check
    // mark of the menus set, and the focus in the text field.
    void Start();
    void Start(const std::filesystem::path& settingsFolder);

    // Runs the command, then sets the check marks of the menus to match.
    void Run(Command command);

    // The commands one by one, as Run calls them.
    // "Open" and "Save" of a field.
    void Open(FieldId id);
    void Save(FieldId id);
    // "Cipher" and "Decode": the text field by the code field.
    void Cipher();
    void Decode();
    // "Hide", "Show", "Allocate" (select all) and "Clear" of a field. Hiding
    // the field that has the focus moves the focus to the other field (or,
    // if that is hidden too, to the "Lines" box).
    void Hide(FieldId id);
    void Show(FieldId id);
    // Whichever of "Hide" and "Show" the field offers now.
    void HideOrShow(FieldId id);
    void Allocate(FieldId id);
    void Clear(FieldId id);
    // "Font", "Color" and "Carry" of a field, written at once to the
    // settings file.
    void ChooseFont(FieldId id);
    void ChooseColor(FieldId id);
    void SwitchCarry(FieldId id);
    // "Close", "Help" and "Program site".
    void Close();
    void Help();
    void ProgramSite();

    // Files dropped onto the window (call once the drag is over): the first
    // one goes into the text field, or into the code field with Ctrl held.
    void DropFiles(const std::vector<std::filesystem::path>& paths);

    // True while "Cipher" or "Decode" works and may let events run: the
    // front-end takes no drop and does not close then.
    bool CipherRunning() const { return cipherRunning_; }
    // A close asked for by the window system (its close button) is a
    // command like "Close": refused while "Cipher" or "Decode" works.
    bool MayClose() const { return !cipherRunning_; }

    const FieldModel& Model(FieldId id) const { return id == FieldId::Text ? text_ : code_; }
    // Whether a checkable command's menu item shows its check mark: "Carry"
    // while the field's lines wrap, a window option while it is on.
    bool Checked(Command command) const;
    // The settings file, once Start has found its folder.
    std::filesystem::path SettingsFile() const;

    // For tests: runs inside "Cipher" after each block's pending events, and
    // after those of each wait during the strong key's stretch.
    void SetBetweenBlocksHook(std::function<void()> hook) { betweenBlocksHook_ = std::move(hook); }

  private:
    FieldModel& ModelOf(FieldId id) { return id == FieldId::Text ? text_ : code_; }
    void Guarded(const std::function<void()>& body);
    void ShowCheckMarks();
    // The command of a window option (a row with a settings key, see
    // WindowOptions.h): Run's case for it calls this.
    void SwitchOption(Command command);
    void RunCipher();
    void RunDecode();
    void LoadFile(FieldModel& model, const std::filesystem::path& name);
    void SaveFile(const FieldModel& model);
    void ApplySettings();
    void ApplyScrollBars(FieldModel& model, settings::ScrollBars bars);
    void ApplyFieldSettings(FieldModel& model, const settings::FieldSettings& values);
    void HideField(FieldId id);
    void SetLatent(FieldModel& model, bool latent);
    void CheckWritten(const settings::WriteResult& result) const;

    FieldModel text_;
    FieldModel code_;
    CheckBox& lines_;
    Platform& platform_;
    FileDialogs dialogs_;
    CodeTable codeTable_;
    WindowOptions options_;
    std::filesystem::path settingsFolder_;
    bool cipherRunning_ = false;
    std::function<void()> betweenBlocksHook_;
};

} // namespace velmora::core
