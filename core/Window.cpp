// The gate every command passes, the commands that act on the fields
// directly, and the file commands.
#include "Window.h"

#include "CommandError.h"
#include "DroppedFile.h"
#include "Messages.h"
#include "ProgramInfo.h"

#include "TextFile.h"

namespace fs = std::filesystem;

namespace velmora::core {

Window::Window(const Screen& screen, Platform& platform)
    : text_(kTextField, screen.text), code_(kCodeField, screen.code), lines_(screen.lines),
      platform_(platform), dialogs_(platform) {}

void Window::Start() {
    // A current folder that no longer exists leaves the folder empty rather
    // than stopping the start.
    std::error_code error;
    Start(fs::current_path(error));
}

void Window::Start(const fs::path& settingsFolder) {
    text_.field().SetText({});
    code_.field().SetText({});
    settingsFolder_ = settingsFolder;
    // Whatever goes wrong with the settings, the window starts: in its
    // designed look, after the message.
    Guarded([this] { ApplySettings(); });
    ShowCheckMarks();
    // The user starts by typing the text. The window may not be shown yet:
    // the field then takes the focus when it is.
    text_.field().TakeFocus();
}

void Window::Run(Command command) {
    // Every command is named here, so that the compiler finds one that is
    // left out. The gate inside each refuses them all while "Cipher" works.
    switch (command) {
    case Command::OpenText:
        Open(FieldId::Text);
        break;
    case Command::SaveText:
        Save(FieldId::Text);
        break;
    case Command::FontText:
        ChooseFont(FieldId::Text);
        break;
    case Command::ColorText:
        ChooseColor(FieldId::Text);
        break;
    case Command::CarryText:
        SwitchCarry(FieldId::Text);
        break;
    case Command::OpenCode:
        Open(FieldId::Code);
        break;
    case Command::SaveCode:
        Save(FieldId::Code);
        break;
    case Command::FontCode:
        ChooseFont(FieldId::Code);
        break;
    case Command::ColorCode:
        ChooseColor(FieldId::Code);
        break;
    case Command::CarryCode:
        SwitchCarry(FieldId::Code);
        break;
    case Command::Strong:
        SwitchOption(command);
        break;
    case Command::Help:
        Help();
        break;
    case Command::ProgramSite:
        ProgramSite();
        break;
    case Command::Cipher:
        Cipher();
        break;
    case Command::Decode:
        Decode();
        break;
    case Command::AllocateText:
        Allocate(FieldId::Text);
        break;
    case Command::HideText:
        Hide(FieldId::Text);
        break;
    case Command::ShowText:
        Show(FieldId::Text);
        break;
    case Command::HideOrShowText:
        HideOrShow(FieldId::Text);
        break;
    case Command::ClearText:
        Clear(FieldId::Text);
        break;
    case Command::HideCode:
        Hide(FieldId::Code);
        break;
    case Command::ShowCode:
        Show(FieldId::Code);
        break;
    case Command::HideOrShowCode:
        HideOrShow(FieldId::Code);
        break;
    case Command::AllocateCode:
        Allocate(FieldId::Code);
        break;
    case Command::ClearCode:
        Clear(FieldId::Code);
        break;
    case Command::Close:
        Close();
        break;
    }
    ShowCheckMarks();
}

void Window::Guarded(const std::function<void()>& body) {
    // "Cipher" lets events run between its blocks, and "Decode" too while a
    // strong key is stretched; a command that arrives then is dropped, so
    // nothing can change what it reads or rebuild the code table under it.
    if (cipherRunning_) {
        return;
    }
    // The catch sits here, at the command's edge, so that the command's own
    // guards (wait cursor, read-only fields) have undone themselves before
    // the message appears.
    try {
        body();
    } catch (...) {
        try {
            platform_.ShowMessage(ErrorText(std::current_exception()));
        } catch (...) {
            // Not even the message could be shown (memory is gone); the
            // window must still survive, so the error is dropped.
        }
    }
}

void Window::SetLatent(FieldModel& model, bool latent) {
    model.latent = latent;
    model.parts.field.SetVisible(!latent);
    model.parts.caption.SetVisible(!latent);
    model.parts.latentCaption.SetVisible(latent);
    model.parts.showCommand.SetVisible(latent);
    model.parts.hideCommand.SetVisible(!latent);
}

void Window::Hide(FieldId id) {
    Guarded([this, id] { HideField(id); });
}

void Window::HideField(FieldId id) {
    FieldModel& model = ModelOf(id);
    // The keys typed next go where the user can see them: to the other
    // field, else to the "Lines" box; never to the bare window, where they
    // would be lost without a sign, nor to the hidden field.
    if (model.field().HasFocus()) {
        FieldModel& other = ModelOf(id == FieldId::Text ? FieldId::Code : FieldId::Text);
        if (!other.field().TakeFocus()) {
            lines_.TakeFocus();
        }
    }
    SetLatent(model, true);
}

void Window::Show(FieldId id) {
    Guarded([this, id] { SetLatent(ModelOf(id), false); });
}

void Window::HideOrShow(FieldId id) {
    Guarded([this, id] {
        // The key's hide moves the focus on like the label's.
        if (ModelOf(id).latent)
            SetLatent(ModelOf(id), false);
        else
            HideField(id);
    });
}

void Window::Allocate(FieldId id) {
    Guarded([this, id] {
        Field& field = ModelOf(id).field();
        if (!field.TakeFocus()) {
            throw CommandError(std::string(kCannotFocus));
        }
        field.SelectAll();
    });
}

void Window::Clear(FieldId id) {
    Guarded([this, id] {
        FieldModel& model = ModelOf(id);
        model.field().SetText({});
        if (id == FieldId::Code) {
            // The table on hand belongs to a code that is no longer on the
            // screen: the next "Cipher" or "Decode" must not use it silently.
            model.field().SetModified(true);
        }
    });
}

void Window::Close() {
    Guarded([this] { platform_.CloseWindow(); });
}

void Window::Help() {
    Guarded([this] { platform_.ShowHelp(); });
}

void Window::ProgramSite() {
    // Whether a browser opens is the desktop's business; a failure is not
    // reported.
    Guarded([this] { platform_.OpenWebAddress(kWebAddress); });
}

void Window::Open(FieldId id) {
    Guarded([this, id] {
        FieldModel& model = ModelOf(id);
        if (const std::optional<fs::path> name = dialogs_.OpenFile(model.description.fileRole)) {
            LoadFile(model, *name);
        }
    });
}

void Window::Save(FieldId id) {
    Guarded([this, id] { SaveFile(ModelOf(id)); });
}

// On a failure the field keeps its text and the code field its flag, and the
// error is shown once the hourglass is gone.
void Window::LoadFile(FieldModel& model, const fs::path& name) {
    const WaitCursor wait(platform_);
    // Only a regular file: a named pipe or a device would hold the window
    // until someone wrote to it.
    textfile::ReadResult read = textfile::ReadTextFile(name, textfile::Accept::RegularOnly);
    if (!read.ok) {
        throw CommandError(read.error);
    }
    model.field().SetText(std::move(read.text));
    if (model.description.id == FieldId::Code) {
        // A loaded code counts as changed even when it is the same text: the
        // next "Cipher" or "Decode" builds the table from it.
        model.field().SetModified(true);
        model.field().MoveCaretToEnd();
    }
}

void Window::SaveFile(const FieldModel& model) {
    const std::optional<fs::path> name = dialogs_.SaveFile(model.description.fileRole);
    if (!name) {
        return;
    }
    textfile::WriteResult written;
    {
        const WaitCursor wait(platform_);
        written = textfile::WriteNewTextFile(*name, model.field().Text());
    }
    switch (written.status) {
    case textfile::WriteStatus::Written:
        return;
    case textfile::WriteStatus::Exists:
        // The write refuses a taken name before it touches the text, and
        // again when it names the file, should the name be taken meanwhile.
        platform_.ShowMessage(kNameTaken);
        return;
    case textfile::WriteStatus::Failed:
        throw CommandError(written.error);
    }
}

void Window::DropFiles(const std::vector<fs::path>& paths) {
    Guarded([this, &paths] {
        platform_.RaiseWindow();
        if (paths.empty()) {
            return;
        }
        const fs::path& name = paths.front();
        if (!IsDroppableTextFile(name)) {
            platform_.ShowMessage(kNotTextFile);
            return;
        }
        // A click that was waiting runs now, before the file is read; the
        // Ctrl key counts as it is after that.
        platform_.ProcessPendingEvents();
        LoadFile(platform_.ControlKeyDown() ? code_ : text_, name);
    });
}

} // namespace velmora::core
