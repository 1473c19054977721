// Everything the window's commands ask of the system besides the fields:
// message boxes, the file, font and colour dialogs, the wait cursor, the
// event queue, the keyboard, the web browser, the menus' check marks and
// the window itself.
#pragma once

#include "Commands.h"
#include "DisplaySettings.h"

#include <any>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::core {

// Which field a file dialog is for.
enum class FileRole { Text, Code };

// One entry of a file dialog's filter: "Text files" and "*.txt".
struct FileFilter {
    std::string caption;
    std::string patterns; // separated by ";"
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// What a file dialog is to show (see FileDialogs.h for the rules).
struct FileRequest {
    FileRole role = FileRole::Text;
    bool save = false;
    std::vector<FileFilter> filters; // the first one chosen
    std::filesystem::path fileName;  // to show selected; empty for none
    std::filesystem::path folder;    // to start in when fileName is empty
    std::string defaultExtension;    // save dialogs, without the "."
};

// A font chosen in the font dialog, with the colour to write it in.
struct FontChoice {
    std::any font;              // the front-end's own font type
    std::string face;           // UTF-8
    std::int32_t pointSize = 0; // whole points
    settings::FontStyle style;
    settings::ColorValue color = settings::kWindowTextColor;
};

class Platform {
  public:
    virtual ~Platform() = default;

    // The simple message box: the text (UTF-8) and an OK button, titled with
    // the program file's name; returns when it is closed.
    virtual void ShowMessage(std::string_view text) = 0;

    // The chosen file's full name, or nullopt when the user cancelled. A
    // save dialog asks nothing before naming an existing file: the commands
    // make their own test.
    virtual std::optional<std::filesystem::path> ShowFileDialog(const FileRequest& request) = 0;
    // Starts at `font` (from Field::Font) and `color`, the field's colour
    // value as it stands; when the user chooses no colour, `color` comes
    // back unchanged.
    virtual std::optional<FontChoice> ChooseFont(const std::any& font,
                                                 settings::ColorValue color) = 0;
    // Starts at `color`; the answer is always a plain colour.
    virtual std::optional<settings::ColorValue> ChooseColor(settings::ColorValue color) = 0;

    // The hourglass from BeginWait to the matching EndWait (they nest).
    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;

    // Handles the events that are waiting (paints, clicks, keys) and returns.
    virtual void ProcessPendingEvents() = 0;
    // Whether Ctrl is held down now.
    virtual bool ControlKeyDown() = 0;

    // Opens the address in the web browser; a failure is not reported.
    virtual void OpenWebAddress(std::string_view address) = 0;

    // The check mark of a checkable command's menu item (Commands.h).
    virtual void SetChecked(Command command, bool checked) = 0;

    // The main window: to the front and active; closed; the help window
    // shown modally.
    virtual void RaiseWindow() = 0;
    virtual void CloseWindow() = 0;
    virtual void ShowHelp() = 0;
};

// The hourglass for as long as it lives, on every way out an exception
// included.
class WaitCursor {
  public:
    explicit WaitCursor(Platform& platform) : platform_(platform) { platform_.BeginWait(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor() { platform_.EndWait(); }

  private:
    Platform& platform_;
};

} // namespace velmora::core
