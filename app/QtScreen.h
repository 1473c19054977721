// The core's view of the screen, made of Qt widgets: each class forwards the
// core's calls to a widget or to Qt, and decides nothing.
#pragma once

#include "core/Field.h"
#include "core/Platform.h"
#include "platform/Dialogs.h"

#include <QWidget>

#include <functional>

class QCheckBox;

namespace velmora::platform {
class MemoField;
}

namespace velmora::qt {

// Lets the core show and hide one widget without knowing its kind; captions and command labels are
// both passed in this way. The pointer is borrowed, so the widget must outlive this object.
class QtElement final : public core::Element {
  public:
    explicit QtElement(QWidget* widget) : widget_(widget) {}
    void SetVisible(bool visible) override { widget_->setVisible(visible); }

  private:
    QWidget* widget_;
};

// The core can read the box and move the focus to it, but has no call here to change its state.
class QtCheckBox final : public core::CheckBox {
  public:
    explicit QtCheckBox(QCheckBox* box) : box_(box) {}
    bool Checked() const override;
    bool TakeFocus() override;

  private:
    QCheckBox* box_;
};

// One object stands for one MemoField and borrows it. Text, the modified mark and the selection
// stay in the widget, so there is no second copy to keep in step.
class QtField final : public core::Field {
  public:
    explicit QtField(platform::MemoField* memo) : memo_(memo) {}

    void SetVisible(bool visible) override;
    std::u16string Text() const override;
    void SetText(std::u16string text) override;
    bool Modified() const override;
    void SetModified(bool modified) override;
    bool TakeFocus() override;
    bool HasFocus() const override;
    void SelectAll() override;
    void MoveCaretToEnd() override;
    void SetReadOnly(bool readOnly) override;
    // The font travels in a std::any, so this signature names no Qt type; QtPlatform::ChooseFont
    // looks for a QFont in the one it is given.
    std::any Font() const override;
    void ChangeFont(const core::FontChange& change) override;
    void SetTextColor(settings::ColorValue color) override;
    void SetBackgroundColor(settings::ColorValue color) override;
    void SetScrollBars(settings::ScrollBars bars) override;

  private:
    platform::MemoField* memo_;
};

// Holds the window and the dialogs without owning them, so both must outlive it. What it cannot do
// through those two or through Qt, showing help and setting check marks, comes in as callbacks.
class QtPlatform final : public core::Platform {
  public:
    // Where a drop reads the Ctrl key from (tests set their own).
    using KeyboardState = std::function<Qt::KeyboardModifiers()>;

    // Sets the check mark of a command's menu item.
    using CheckMark = std::function<void(core::Command, bool)>;

    QtPlatform(QWidget* window, dialogs::Dialogs& dialogs, std::function<void()> showHelp,
               CheckMark setChecked)
        : window_(window), dialogs_(dialogs), showHelp_(std::move(showHelp)),
          setChecked_(std::move(setChecked)) {}

    // Passing an empty function brings back the real keyboard.
    void SetKeyboardState(KeyboardState state) { keyboardState_ = std::move(state); }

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
    void RaiseWindow() override;
    void CloseWindow() override;
    void ShowHelp() override;
    // Called without a test for emptiness, so the constructor must be given a usable setChecked,
    // whereas showHelp may be empty.
    void SetChecked(core::Command command, bool checked) override { setChecked_(command, checked); }

  private:
    QWidget* window_;
    dialogs::Dialogs& dialogs_;
    std::function<void()> showHelp_;
    CheckMark setChecked_;
    KeyboardState keyboardState_;
};

} // namespace velmora::qt
