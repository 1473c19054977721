/*
 * Shows the font, colour and file dialogs, or gives scripted answers in their place. QtDialogs
 * runs real modal dialogs over its parent window, while ScriptedDialogs records each question and
 * takes a prepared answer. Both can return an empty optional, as after Cancel, so a caller must
 * test the result before using it. The font dialog joins Qt's font chooser with a colour button,
 * and reports the font it was given with the user's changes applied.
 */
#include "Dialogs.h"

#include "QtDisplaySettings.h"
#include "core/ScriptedAnswers.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace velmora::dialogs {
namespace {

// The shortest style name of the font's face with its weight and slant. Given
// none, the font chooser may pick an oblique style for a regular font.
QString MatchingStyleName(const QFont& font) {
    QString best;
    for (const QString& style : QFontDatabase::styles(font.family())) {
        const bool slanted = style.contains(QLatin1String("italic"), Qt::CaseInsensitive) ||
                             style.contains(QLatin1String("oblique"), Qt::CaseInsensitive);
        // The strict comparison of lengths keeps the first of equally short names. For a bold
        // upright font, "Bold" (4 characters) wins over "Condensed Bold" (14). The slant is read
        // from the style's name, and the result stays empty when no style fits.
        if (QFontDatabase::weight(font.family(), style) == font.weight() &&
            slanted == font.italic() && (best.isEmpty() || style.size() < best.size())) {
            best = style;
        }
    }
    return best;
}

} // namespace

// The inverse of ToPath: a Windows path is a wide string already, while elsewhere its bytes are
// decoded by Qt's own rule for file names, the one encodeName applies the other way.
QString FromPath(const std::filesystem::path& path) {
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

std::filesystem::path ToPath(const QString& name) {
#ifdef Q_OS_WIN
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

void ConfigureFileDialog(QFileDialog& dialog, const FileRequest& request) {
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt's question about replacing a file is turned off; the save command in Unit1Files.cpp
    // refuses a taken name itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Shows each entry by its caption alone: both read "Text files".
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    QStringList filters;
    // Qt wants the patterns in brackets and parted by spaces: the caption "Text files" with
    // "*.txt;*.asc" becomes "Text files (*.txt *.asc)".
    for (const FileFilter& filter : request.filters) {
        filters << QString::fromStdString(filter.caption) + QStringLiteral(" (") +
                       QString::fromStdString(filter.patterns)
                           .split(QLatin1Char(';'))
                           .join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) {
        dialog.selectNameFilter(filters.first());
    }
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (!request.folder.empty()) {
        dialog.setDirectory(FromPath(request.folder));
    }
    if (!request.fileName.empty()) {
        dialog.selectFile(FromPath(request.fileName));
    }
}

FontColorDialog::FontColorDialog(const QFont& font, ColorValue color, ColorChooser chooseColor,
                                 QWidget* parent)
    : QDialog(parent), given_(font), fontChooser_(new QFontDialog(this)),
      colorButton_(new QPushButton(this)), chooseColor_(std::move(chooseColor)), color_(color) {
    setWindowTitle(QStringLiteral("Font"));

    // The platform's font chooser, shown as a part of this dialog.
    fontChooser_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // A QFontDialog is a window by default; as a plain widget it can sit in this dialog's layout.
    fontChooser_->setWindowFlags(Qt::Widget);
    QFont start = font;
    // A face that is not installed ("MS Sans Serif" nearly everywhere) would
    // start the chooser on a generic family with fewer styles (no bold):
    // start it on the face actually drawn instead. Untouched, the given
    // font still comes back (see SelectedFont).
    const QString drawn = QFontInfo(font).family();
    if (drawn.compare(font.family(), Qt::CaseInsensitive) != 0) {
        start.setFamily(drawn);
    }
    if (start.styleName().isEmpty()) {
        start.setStyleName(MatchingStyleName(start));
    }
    fontChooser_->setCurrentFont(start);
    // Read back from the chooser, not copied from the start font, because the chooser may settle
    // on a slightly different font. SelectedFont takes a difference from this value as the user's
    // choice.
    shown_ = fontChooser_->currentFont();

    auto* colorLabel = new QLabel(QStringLiteral("&Color:"), this);
    colorLabel->setBuddy(colorButton_);
    colorButton_->setAccessibleName(QStringLiteral("Color"));
    connect(colorButton_, &QPushButton::clicked, this, [this] { PickColor(); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(colorButton_);
    colorRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fontChooser_);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
    ShowColor();
}

// Starts from the given font, so that one which is not installed keeps its family name. A new
// family, style, weight or slant takes the chooser's whole font, size included; a new size alone
// changes just the size. For example, an 8 point font shown in a substitute face and set to 12
// keeps its own family at 12 points. Underline and strikeout come from the chooser in each case.
QFont FontColorDialog::SelectedFont() const {
    const QFont chosen = fontChooser_->currentFont();
    QFont font = given_;
    if (chosen.family() != shown_.family() || chosen.styleName() != shown_.styleName() ||
        chosen.weight() != shown_.weight() || chosen.italic() != shown_.italic()) {
        font = chosen;
    } else if (chosen.pointSizeF() != shown_.pointSizeF()) {
        font.setPointSizeF(chosen.pointSizeF());
    }
    font.setUnderline(chosen.underline());
    font.setStrikeOut(chosen.strikeOut());
    return font;
}

// Without a chooser function, or when it returns nothing, the colour and its swatch stay as they
// are.
void FontColorDialog::PickColor() {
    if (const std::optional<ColorValue> picked =
            chooseColor_ ? chooseColor_(color_) : std::nullopt) {
        color_ = *picked;
        ShowColor();
    }
}

void FontColorDialog::ShowColor() {
    QPixmap swatch(32, 16);
    swatch.fill(settings::ToQColor(color_));
    colorButton_->setIcon(QIcon(swatch));
    colorButton_->setIconSize(swatch.size());
}

std::optional<FontChoice> QtDialogs::ChooseFont(const QFont& font, ColorValue color) {
    FontColorDialog dialog(
        font, color, [this](ColorValue c) { return ChooseColor(c); }, parent_);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return FontChoice{dialog.SelectedFont(), dialog.SelectedColor()};
}

std::optional<ColorValue> QtDialogs::ChooseColor(ColorValue color) {
    const QColor chosen = QColorDialog::getColor(settings::ToQColor(color), parent_);
    // An invalid colour is how getColor reports Cancel.
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return settings::ToColorValue(chosen);
}

std::optional<QString> QtDialogs::ShowFileDialog(const FileRequest& request) {
    QFileDialog dialog(parent_);
    ConfigureFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

std::optional<FontChoice> ScriptedDialogs::ChooseFont(const QFont& font, ColorValue color) {
    fontsAsked.push_back({font, color});
    const std::optional<FontAnswer> answer = velmora::core::TakeAnswer(fontAnswers, unanswered);
    if (!answer) {
        return std::nullopt;
    }
    // An answer that names no colour keeps the one the caller passed in, as if the user had left
    // it alone.
    return FontChoice{answer->font, answer->color.value_or(color)};
}

std::optional<ColorValue> ScriptedDialogs::ChooseColor(ColorValue color) {
    colorsAsked.push_back(color);
    return velmora::core::TakeAnswer(colorAnswers, unanswered);
}

std::optional<QString> ScriptedDialogs::ShowFileDialog(const FileRequest& request) {
    filesAsked.push_back(request);
    return velmora::core::TakeAnswer(fileAnswers, unanswered);
}

} // namespace velmora::dialogs
