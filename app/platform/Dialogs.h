// Every dialog the main window shows, behind one seam so that tests can
// answer them without a person: `Dialogs` is what the window's platform
// calls, `QtDialogs` shows real dialogs, `ScriptedDialogs` answers from a
// script. The file dialogs' rules (filter, remembered names, default
// extension) are the core's (core/FileDialogs.h); here they are only shown.
#pragma once

#include "core/DisplaySettings.h"
#include "core/Platform.h"

#include <QDialog>
#include <QFont>
#include <QString>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QFileDialog;
class QFontDialog;
class QPushButton;

namespace velmora::dialogs {

using settings::ColorValue;

using core::FileFilter;
using core::FileRequest;
using core::FileRole;

// A font together with the colour to write it in.
struct FontChoice {
    QFont font;
    ColorValue color = settings::kWindowTextColor;
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // The chosen file's full name, or nullopt when the user cancelled.
    virtual std::optional<QString> ShowFileDialog(const FileRequest& request) = 0;

    // Face, style, size, underline, strike-out and colour. `color` is the
    // field's colour value as it stands; when the user does not choose a
    // colour, that value comes back unchanged (for a field in its designed
    // look the window-text system colour).
    virtual std::optional<FontChoice> ChooseFont(const QFont& font, ColorValue color) = 0;
    // Starts at `color`; the answer is always a plain colour.
    virtual std::optional<ColorValue> ChooseColor(ColorValue color) = 0;
};

// A file name as Qt spells it, and back: the bytes Qt itself would use.
QString FromPath(const std::filesystem::path& path);
std::filesystem::path ToPath(const QString& name);

// Sets up `dialog` as `request` says.
void ConfigureFileDialog(QFileDialog& dialog, const FileRequest& request);

// The font dialog with a colour: the platform's font chooser (face, style,
// size, underline, strike-out) and below it a colour row whose button asks
// `chooseColor`. The chooser does not always show the font it is given (a
// face whose regular style it shows as oblique, an alias whose bold it does
// not list): the face, style and size that the person leaves alone are
// returned as given.
class FontColorDialog : public QDialog {
  public:
    using ColorChooser = std::function<std::optional<ColorValue>(ColorValue)>;

    FontColorDialog(const QFont& font, ColorValue color, ColorChooser chooseColor,
                    QWidget* parent = nullptr);

    QFont SelectedFont() const;
    ColorValue SelectedColor() const { return color_; }

    QFontDialog* FontChooser() const { return fontChooser_; }
    QPushButton* ColorButton() const { return colorButton_; }

  private:
    void PickColor();
    void ShowColor();

    QFont given_; // the field's font
    QFont shown_; // what the chooser made of it
    QFontDialog* fontChooser_;
    QPushButton* colorButton_;
    ColorChooser chooseColor_;
    ColorValue color_;
};

class QtDialogs final : public Dialogs {
  public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}

    std::optional<FontChoice> ChooseFont(const QFont& font, ColorValue color) override;
    std::optional<ColorValue> ChooseColor(ColorValue color) override;
    std::optional<QString> ShowFileDialog(const FileRequest& request) override;

  private:
    QWidget* parent_;
};

// Answers each dialog with the next answer of its queue (nullopt: the user
// cancelled) and records what each dialog was asked. A dialog whose queue is
// empty counts in `unanswered` and is cancelled.
class ScriptedDialogs final : public Dialogs {
  public:
    struct FontAnswer {
        QFont font;
        std::optional<ColorValue> color; // nullopt: no colour chosen
    };
    struct FontAsked {
        QFont font;
        ColorValue color;
    };

    std::deque<std::optional<QString>> fileAnswers;
    std::deque<std::optional<FontAnswer>> fontAnswers;
    std::deque<std::optional<ColorValue>> colorAnswers;

    std::vector<FileRequest> filesAsked;
    std::vector<FontAsked> fontsAsked;
    std::vector<ColorValue> colorsAsked;
    int unanswered = 0;

    std::optional<FontChoice> ChooseFont(const QFont& font, ColorValue color) override;
    std::optional<ColorValue> ChooseColor(ColorValue color) override;
    std::optional<QString> ShowFileDialog(const FileRequest& request) override;
};

} // namespace velmora::dialogs
