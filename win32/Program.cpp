#include "Program.h"

#include "WideText.h"
#include "Win32Platform.h"

#include <filesystem>

namespace velmora::win32 {

namespace {

using core::FieldId;
using CommandOfField = void (core::Window::*)(FieldId);
using PlainCommand = void (core::Window::*)();

struct FieldCommand {
    int id;
    CommandOfField command;
    FieldId field;
};

// A label and its menu twin run the same command.
constexpr FieldCommand kFieldCommands[] = {
    {kIdOpenText, &core::Window::Open, FieldId::Text},
    {kMenuOpenText, &core::Window::Open, FieldId::Text},
    {kIdSaveText, &core::Window::Save, FieldId::Text},
    {kMenuSaveText, &core::Window::Save, FieldId::Text},
    {kIdAllocateText, &core::Window::Allocate, FieldId::Text},
    {kIdHideText, &core::Window::Hide, FieldId::Text},
    {kIdShowText, &core::Window::Show, FieldId::Text},
    {kIdClearText, &core::Window::Clear, FieldId::Text},
    {kMenuFontText, &core::Window::ChooseFont, FieldId::Text},
    {kMenuColorText, &core::Window::ChooseColor, FieldId::Text},
    {kMenuCarryText, &core::Window::SwitchCarry, FieldId::Text},
    {kIdOpenCode, &core::Window::Open, FieldId::Code},
    {kMenuOpenCode, &core::Window::Open, FieldId::Code},
    {kIdSaveCode, &core::Window::Save, FieldId::Code},
    {kMenuSaveCode, &core::Window::Save, FieldId::Code},
    {kIdAllocateCode, &core::Window::Allocate, FieldId::Code},
    {kIdHideCode, &core::Window::Hide, FieldId::Code},
    {kIdShowCode, &core::Window::Show, FieldId::Code},
    {kIdClearCode, &core::Window::Clear, FieldId::Code},
    {kMenuFontCode, &core::Window::ChooseFont, FieldId::Code},
    {kMenuColorCode, &core::Window::ChooseColor, FieldId::Code},
    {kMenuCarryCode, &core::Window::SwitchCarry, FieldId::Code},
};

struct OtherCommand {
    int id;
    PlainCommand command;
};

constexpr OtherCommand kOtherCommands[] = {
    {kIdCipher, &core::Window::Cipher},
    {kIdDecode, &core::Window::Decode},
    {kIdClose, &core::Window::Close},
    {kMenuHelp, &core::Window::Help},
    {kMenuProgramSite, &core::Window::ProgramSite},
};

// The parts that come and go, in the order of the core's FieldParts.
constexpr int kElementIds[8] = {kIdTextCaption, kIdTextLatent, kIdHideText, kIdShowText,
                                kIdCodeCaption, kIdCodeLatent, kIdHideCode, kIdShowCode};

} // namespace

bool Program::Create(HINSTANCE instance, const PlatformFactory& platform) {
    if (!form1_.Create(instance) || !form2_.Create(instance, form1_.Handle()))
        return false;
    platform_ =
        platform ? platform(form1_, form2_) : std::make_unique<Win32Platform>(form1_, form2_);
    const auto identity = [](const core::FieldDescription& field) {
        return ViewField::Identity{WideFromUtf8(field.accessibleName)};
    };
    text_ = std::make_unique<ViewField>(form1_.PartWindow(kIdTextField), form1_.Dpi(),
                                        identity(core::kTextField));
    code_ = std::make_unique<ViewField>(form1_.PartWindow(kIdCodeField), form1_.Dpi(),
                                        identity(core::kCodeField));
    // The designed scroll bars until the settings file says otherwise.
    text_->SetScrollBars(core::kTextField.designedScrollBars);
    code_->SetScrollBars(core::kCodeField.designedScrollBars);
    for (int i = 0; i < 8; ++i)
        parts_[i] = std::make_unique<PartElement>(form1_, kElementIds[i]);
    lines_ = std::make_unique<LinesBox>(form1_);

    const core::Screen screen{
        {*text_, *parts_[0], *parts_[1], *parts_[2], *parts_[3]},
        {*code_, *parts_[4], *parts_[5], *parts_[6], *parts_[7]},
        *lines_,
    };
    commands_ = std::make_unique<core::Window>(screen, *platform_);

    form1_.SetCommandHandler([this](int id) { Run(id); });
    form1_.SetDropHandler([this](const std::vector<std::wstring>& names) {
        std::vector<std::filesystem::path> paths(names.begin(), names.end());
        commands_->DropFiles(paths);
    });
    form1_.SetCloseFilter([this] { return commands_->MayClose(); });
    form1_.SetDpiHandler([this] {
        text_->SetDpi(form1_.Dpi());
        code_->SetDpi(form1_.Dpi());
    });
    commands_->Start();
    return true;
}

void Program::Run(int id) {
    for (const FieldCommand& entry : kFieldCommands) {
        if (entry.id == id) {
            (commands_.get()->*entry.command)(entry.field);
            return;
        }
    }
    for (const OtherCommand& entry : kOtherCommands) {
        if (entry.id == id) {
            (commands_.get()->*entry.command)();
            return;
        }
    }
}

} // namespace velmora::win32
