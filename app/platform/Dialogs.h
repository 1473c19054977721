// Every dialog the main window shows, behind one seam so that tests can
// answer them without a person: `Dialogs` is what the window calls,
// `QtDialogs` shows real dialogs, `ScriptedDialogs` answers from a script.
//
// The file dialogs' rules live in `Dialogs` itself, so that both kinds obey
// them: the filter "Text files|*.txt|Text files|*.TXT" (two entries, the first
// chosen), open dialogs starting at the file name of their last use, save
// dialogs starting empty and giving a name without an extension ".txt", and no
// question before overwriting (the window makes its own test).
#pragma once

#include "core/DisplaySettings.h"

#include <QDialog>
#include <QFont>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QFileDialog;
class QFontDialog;
class QPushButton;

namespace velmora::dialogs {

using settings::ColorValue;

inline constexpr char kTextFilesFilter[] = "Text files|*.txt|Text files|*.TXT";
inline constexpr char kDefaultExtension[] = "txt";

// One entry of a filter: "Text files" and "*.txt".
struct FileFilter {
    QString caption;
    QString patterns; // separated by ";"
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// "caption|patterns|caption|patterns..." split into its entries.
std::vector<FileFilter> ParseFilter(const QString& filter);

// `name` with "." and `extension` added when its last part has no "." at all.
QString WithDefaultExtension(const QString& name, const QString& extension);

// Which file a dialog is for: the text field's or the code field's.
enum class FileRole { Text, Code };

// What a file dialog is to show.
struct FileRequest {
    FileRole role = FileRole::Text;
    bool save = false;
    std::vector<FileFilter> filters; // the first one chosen
    QString fileName;                // to show selected; empty for none
    QString folder;                  // to start in when fileName is empty
    QString defaultExtension;        // save dialogs
};

// A font together with the colour to write it in.
struct FontChoice {
    QFont font;
    ColorValue color = settings::kWindowTextColor;
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // The chosen file's full name, or nullopt when the user cancelled.
    std::optional<QString> OpenFile(FileRole role);
    std::optional<QString> SaveFile(FileRole role);

    // Face, style, size, underline, strike-out and colour. `color` is the
    // field's colour value as it stands; when the user does not choose a
    // colour, that value comes back unchanged (for a field in its designed
    // look the window-text system colour).
    virtual std::optional<FontChoice> ChooseFont(const QFont& font, ColorValue color) = 0;
    // Starts at `color`; the answer is always a plain colour.
    virtual std::optional<ColorValue> ChooseColor(ColorValue color) = 0;

  protected:
    virtual std::optional<QString> ShowFileDialog(const FileRequest& request) = 0;

  private:
    QString lastOpened_[2]; // per FileRole
    QString lastFolder_;    // of the last file chosen in any of them
};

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

  protected:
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

  protected:
    std::optional<QString> ShowFileDialog(const FileRequest& request) override;
};

} // namespace velmora::dialogs
