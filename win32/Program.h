// The program: the main window and the help window joined to the core's
// commands. Each label, menu item and shortcut of the window goes to the
// core as its Command, each drop to the core's drop; the core acts through
// the fields and the platform given here.
#pragma once

#include "HelpWindow.h"
#include "MainWindow.h"
#include "ViewField.h"

#include "core/Window.h"

#include <functional>
#include <memory>

namespace velmora::win32 {

// A caption or command label that the core shows and hides.
class PartElement : public core::Element {
  public:
    PartElement(MainWindow& window, int id) : window_(window), id_(id) {}
    void SetVisible(bool visible) override { window_.ShowPart(id_, visible); }

  private:
    MainWindow& window_;
    int id_;
};

class LinesBox : public core::CheckBox {
  public:
    explicit LinesBox(const MainWindow& window) : window_(window) {}
    bool Checked() const override { return window_.LinesChecked(); }
    bool TakeFocus() override { return window_.FocusPart(kIdLines); }

  private:
    const MainWindow& window_;
};

class Program {
  public:
    // Makes the platform once the windows exist; tests give one that answers
    // the dialogs and message boxes from a script.
    using PlatformFactory =
        std::function<std::unique_ptr<core::Platform>(MainWindow&, HelpWindow&)>;

    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Makes both windows (hidden) and starts the core: empty fields, the
    // settings file of the current folder applied.
    bool Create(HINSTANCE instance, const PlatformFactory& platform = {});

    // The main window and the help window.
    MainWindow& Main() { return main_; }
    HelpWindow& Help() { return help_; }
    core::Window& Commands() { return *commands_; }
    core::Platform& Platform() { return *platform_; }
    ViewField& Field(core::FieldId id) { return id == core::FieldId::Text ? *text_ : *code_; }

  private:
    MainWindow main_;
    HelpWindow help_;
    std::unique_ptr<core::Platform> platform_;
    std::unique_ptr<ViewField> text_;
    std::unique_ptr<ViewField> code_;
    std::unique_ptr<PartElement> parts_[8];
    std::unique_ptr<LinesBox> lines_;
    std::unique_ptr<core::Window> commands_;
};

} // namespace velmora::win32
