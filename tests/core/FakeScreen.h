// A screen and a platform for the window's commands without any toolkit:
// fields that hold their text and state, parts that remember whether they
// are shown, and a platform that answers every dialog from a script and
// writes down, in order, everything it was asked to do.
#pragma once

#include "core/Field.h"
#include "core/Platform.h"
#include "core/ScriptedAnswers.h"
#include "core/Window.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test {

class FakeElement : public core::Element {
  public:
    explicit FakeElement(bool shown = true) : visible(shown) {}
    void SetVisible(bool shown) override { visible = shown; }
    bool visible;
};

class FakeCheckBox : public core::CheckBox {
  public:
    bool Checked() const override { return checked; }
    bool TakeFocus() override {
        focused = true;
        return true;
    }
    bool checked = false;
    bool focused = false;
};

// What a font is to the fake field: the changes applied to it, in order.
struct FakeFont {
    std::string name = "designed";
};

class FakeTextField final : public core::Field {
  public:
    // A field that goes out of sight loses the focus, as a real one does.
    void SetVisible(bool shown) override {
        visible = shown;
        focused = focused && shown;
    }
    std::u16string Text() const override { return text; }
    void SetText(std::u16string value) override {
        text = std::move(value);
        modified = false;
        allSelected = false;
        caretAtEnd = false;
    }
    bool Modified() const override { return modified; }
    void SetModified(bool value) override { modified = value; }
    bool TakeFocus() override {
        focused = visible;
        return visible;
    }
    bool HasFocus() const override { return focused; }
    void SelectAll() override { allSelected = true; }
    void MoveCaretToEnd() override { caretAtEnd = true; }
    void SetReadOnly(bool value) override { readOnly = value; }
    std::any Font() const override { return font; }
    void ChangeFont(const core::FontChange& change) override { fontChanges.push_back(change); }
    void SetTextColor(settings::ColorValue color) override { textColor = color; }
    void SetBackgroundColor(settings::ColorValue color) override { background = color; }
    void SetScrollBars(settings::ScrollBars bars) override { scrollBars = bars; }

    // What the user does: typing changes the text and sets the flag.
    void Type(std::u16string_view typed) {
        text += typed;
        modified = true;
    }

    bool visible = true;
    std::u16string text;
    bool modified = false;
    bool readOnly = false;
    bool focused = false;
    bool allSelected = false;
    bool caretAtEnd = false;
    FakeFont font;
    std::vector<core::FontChange> fontChanges;
    std::optional<settings::ColorValue> textColor;
    std::optional<settings::ColorValue> background;
    std::optional<settings::ScrollBars> scrollBars;
};

// Every dialog answered from its queue (nullopt: cancelled); a dialog with
// an empty queue counts in `unanswered` and is cancelled. `log` holds one
// line per call, e.g. "message: There is no code", "wait", "done waiting",
// "events", "ctrl".
class ScriptedPlatform final : public core::Platform {
  public:
    void ShowMessage(std::string_view text) override {
        messages.emplace_back(text);
        log.push_back("message: " + std::string(text));
        messageUnderWait.push_back(waiting > 0);
    }
    std::optional<std::filesystem::path> ShowFileDialog(const core::FileRequest& request) override {
        filesAsked.push_back(request);
        log.emplace_back(request.save ? "save dialog" : "open dialog");
        return Take(fileAnswers);
    }
    std::optional<core::FontChoice> ChooseFont(const std::any& font,
                                               settings::ColorValue color) override {
        fontsAsked.push_back({std::any_cast<FakeFont>(font).name, color});
        return Take(fontAnswers);
    }
    std::optional<settings::ColorValue> ChooseColor(settings::ColorValue color) override {
        colorsAsked.push_back(color);
        return Take(colorAnswers);
    }
    void BeginWait() override {
        ++waiting;
        log.emplace_back("wait");
    }
    void EndWait() override {
        --waiting;
        log.emplace_back("done waiting");
    }
    void ProcessPendingEvents() override {
        log.emplace_back("events");
        if (onEvents) {
            onEvents();
        }
    }
    bool ControlKeyDown() override {
        log.emplace_back("ctrl");
        return controlDown;
    }
    void OpenWebAddress(std::string_view address) override { opened.emplace_back(address); }
    void RaiseWindow() override { log.emplace_back("raise"); }
    void CloseWindow() override { log.emplace_back("close"); }
    void SetChecked(core::Command command, bool checked) override { checks[command] = checked; }
    void ShowHelp() override { log.emplace_back("help"); }

    struct FontAsked {
        std::string font;
        settings::ColorValue color;
    };

    std::deque<std::optional<std::filesystem::path>> fileAnswers;
    std::deque<std::optional<core::FontChoice>> fontAnswers;
    std::deque<std::optional<settings::ColorValue>> colorAnswers;
    bool controlDown = false;
    // Runs whenever pending events are processed: what the user did meanwhile.
    std::function<void()> onEvents;

    std::vector<core::FileRequest> filesAsked;
    std::vector<FontAsked> fontsAsked;
    std::vector<settings::ColorValue> colorsAsked;
    std::vector<std::string> messages;
    std::vector<bool> messageUnderWait;
    std::vector<std::string> opened;
    std::vector<std::string> log;
    // Each checkable command's check mark as last set.
    std::map<core::Command, bool> checks;
    int waiting = 0;
    int unanswered = 0;

  private:
    template <class T> std::optional<T> Take(std::deque<std::optional<T>>& answers) {
        return core::TakeAnswer(answers, unanswered);
    }
};

// The parts of one field.
struct FakeFieldParts {
    FakeTextField field;
    FakeElement caption;
    FakeElement latentCaption{false};
    FakeElement hideCommand;
    FakeElement showCommand{false};

    core::FieldParts Parts() { return {field, caption, latentCaption, hideCommand, showCommand}; }
};

// A window on the fake screen. The settings folder is given by the test.
struct FakeWindow {
    FakeFieldParts text;
    FakeFieldParts code;
    FakeCheckBox lines;
    ScriptedPlatform platform;
    core::Window window{core::Screen{text.Parts(), code.Parts(), lines}, platform};

    FakeFieldParts& Parts(core::FieldId id) { return id == core::FieldId::Text ? text : code; }
};

} // namespace velmora::test
