/*
 * Joins the two windows to the core. Create makes the windows, then the platform, then wraps the
 * window's controls in adapters and hands these to a core::Window, which acts through them. In the
 * other direction the main window's callbacks turn commands, drops, close requests and resolution
 * changes into calls on the core and the fields.
 */
#include "Program.h"

#include "WideText.h"
#include "Win32Platform.h"

#include <filesystem>

namespace velmora::win32 {

namespace {

// The parts that come and go, in the order of the core's FieldParts.
constexpr int kElementIds[8] = {kIdTextCaption, kIdTextLatent, kIdHideText, kIdShowText,
                                kIdCodeCaption, kIdCodeLatent, kIdHideCode, kIdShowCode};

} // namespace

bool Program::Create(HINSTANCE instance, const PlatformFactory& platform) {
    // The help window takes the main window's handle, so the main one comes first. If either
    // fails, commands_, platform_ and the fields stay null and the accessors that dereference them
    // must not be used.
    if (!main_.Create(instance) || !help_.Create(instance, main_.Handle()))
        return false;
    platform_ = platform ? platform(main_, help_) : std::make_unique<Win32Platform>(main_, help_);
    const auto identity = [](const core::FieldDescription& field) {
        return ViewField::Identity{WideFromUtf8(field.accessibleName)};
    };
    text_ = std::make_unique<ViewField>(main_.PartWindow(kIdTextField), main_.Dpi(),
                                        identity(core::kTextField));
    code_ = std::make_unique<ViewField>(main_.PartWindow(kIdCodeField), main_.Dpi(),
                                        identity(core::kCodeField));
    // The designed scroll bars until the settings file says otherwise.
    text_->SetScrollBars(core::kTextField.designedScrollBars);
    code_->SetScrollBars(core::kCodeField.designedScrollBars);
    for (int i = 0; i < 8; ++i)
        parts_[i] = std::make_unique<PartElement>(main_, kElementIds[i]);
    lines_ = std::make_unique<LinesBox>(main_);

    // The index decides the owner: entries 0 to 3 of kElementIds go to the text field, 4 to 7 to
    // the code field.
    const core::Screen screen{
        {*text_, *parts_[0], *parts_[1], *parts_[2], *parts_[3]},
        {*code_, *parts_[4], *parts_[5], *parts_[6], *parts_[7]},
        *lines_,
    };
    commands_ = std::make_unique<core::Window>(screen, *platform_);

    main_.SetCommandHandler([this](core::Command command) { commands_->Run(command); });
    main_.SetDropHandler([this](const std::vector<std::wstring>& names) {
        std::vector<std::filesystem::path> paths(names.begin(), names.end());
        commands_->DropFiles(paths);
    });
    main_.SetCloseFilter([this] { return commands_->MayClose(); });
    main_.SetDpiHandler([this] {
        text_->SetDpi(main_.Dpi());
        code_->SetDpi(main_.Dpi());
    });
    // Comes last, when the handlers are set.
    commands_->Start();
    return true;
}

} // namespace velmora::win32
