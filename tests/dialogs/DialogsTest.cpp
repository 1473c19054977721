// The dialog seam: the Qt file dialog set up as a request asks (filter,
// selected name, default extension, no overwrite question), the font
// dialog's colour, and the scripted answers that the window's tests use.
#include "Dialogs.h"
#include "QtTestApp.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::dialogs {
namespace {

using settings::kWindowTextColor;
using velmora::testing::WhenDialogShows;

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new velmora::testing::QtTestApp);

// Two filters with one caption, differing only in the case of the pattern, so nothing may look a
// filter up by its caption.
const std::vector<FileFilter> kTwoTextFilters = {{"Text files", "*.txt"}, {"Text files", "*.TXT"}};

TEST(FileNames, QtSpellingRoundTrips) {
    // The names cover a space, letters outside ASCII, a relative path and a character that takes
    // two UTF-16 units in a QString.
    for (const QString& name : {QStringLiteral("/a/b c.txt"), QStringLiteral("/\u00FC\u20AC/x"),
                                QStringLiteral("rel/\U0001F600.txt")}) {
        EXPECT_EQ(FromPath(ToPath(name)), name);
    }
    // Checked against a path built directly, because a round trip alone would also pass if both
    // conversions were wrong in matching ways.
    EXPECT_EQ(ToPath(QStringLiteral("/d/x.txt")), std::filesystem::path("/d/x.txt"));
}

TEST(FileDialogRules, QtDialogIsSetUpAsAsked) {
    QFileDialog dialog;
    FileRequest open;
    open.filters = kTwoTextFilters;
    open.fileName = "/tmp/some.txt";
    ConfigureFileDialog(dialog, open);
    EXPECT_EQ(dialog.nameFilters(), QStringList({"Text files (*.txt)", "Text files (*.TXT)"}));
    // What the person sees: two entries captioned alike, the first chosen.
    const QComboBox* types = nullptr;
    // The dialog holds more than one combo box, so the one for file types is known by its two
    // entries and the caption of the second.
    for (const QComboBox* combo : dialog.findChildren<QComboBox*>()) {
        if (combo->count() == 2 && combo->itemText(1) == "Text files") {
            types = combo;
        }
    }
    // Must stop the test here, as the next lines use the pointer.
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->itemText(0), "Text files");
    EXPECT_EQ(types->currentIndex(), 0);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.selectedFiles(), QStringList{"/tmp/some.txt"});

    QFileDialog save;
    FileRequest request;
    request.save = true;
    request.filters = kTwoTextFilters;
    request.defaultExtension = "txt";
    ConfigureFileDialog(save, request);
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save.defaultSuffix(), "txt");
    EXPECT_TRUE(save.testOption(QFileDialog::DontConfirmOverwrite));
}

class QtDialogsTest : public ::testing::Test {
  protected:
    QTemporaryDir folder;
    QtDialogs dialogs{nullptr};

    QString Path(const QString& name) const { return folder.filePath(name); }
    // Opening for writing is enough to create an empty file, and the QFile closes it on leaving
    // the method.
    void Touch(const QString& name) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

TEST_F(QtDialogsTest, FileDialogsAnsweredLikeAPerson) {
    Touch("one.txt");
    Touch("taken.txt");
    auto choose = [](const QString& name) {
        // The name is copied into the callback, which runs after choose has returned and its
        // parameter is gone.
        return [name](QWidget* shown) {
            auto* dialog = qobject_cast<QFileDialog*>(shown);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(name);
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides it
        };
    };

    FileRequest open;
    open.filters = kTwoTextFilters;
    open.folder = ToPath(folder.path());
    WhenDialogShows(choose(Path("one.txt")));
    EXPECT_EQ(dialogs.ShowFileDialog(open), Path("one.txt"));

    QStringList shownSelected;
    WhenDialogShows([&](QWidget* shown) {
        shownSelected = qobject_cast<QFileDialog*>(shown)->selectedFiles();
        // Closing the dialog counts as cancelling, so the call gives no name even though a file
        // was selected.
        shown->close();
    });
    open.fileName = ToPath(Path("one.txt"));
    EXPECT_EQ(dialogs.ShowFileDialog(open), std::nullopt);
    EXPECT_EQ(shownSelected, QStringList{Path("one.txt")});

    FileRequest save;
    save.save = true;
    save.filters = kTwoTextFilters;
    save.folder = ToPath(folder.path());
    save.defaultExtension = "txt";
    // The bare name is completed twice: the request's folder goes in front and its default
    // extension behind, giving "fresh.txt" in that folder.
    WhenDialogShows(choose("fresh"));
    EXPECT_EQ(dialogs.ShowFileDialog(save), Path("fresh.txt"));

    // No question before overwriting: the window refuses existing names itself.
    WhenDialogShows(choose("taken.txt"));
    EXPECT_EQ(dialogs.ShowFileDialog(save), Path("taken.txt"));
}

QFont TestFont() {
    QFont font(QStringLiteral("DejaVu Sans"), 12);
    font.setBold(true);
    return font;
}

TEST(FontColorDialog, KeepsTheFieldsColourUnlessOneIsChosen) {
    std::vector<settings::ColorValue> offered;
    // Answers for the colour picker in order: first a cancel, then 255. A third click would find
    // the queue empty.
    std::deque<std::optional<settings::ColorValue>> picks = {std::nullopt, 255};
    FontColorDialog dialog(TestFont(), kWindowTextColor, [&](settings::ColorValue current) {
        offered.push_back(current);
        auto pick = picks.front();
        picks.pop_front();
        return pick;
    });
    EXPECT_EQ(dialog.SelectedColor(), kWindowTextColor);
    EXPECT_EQ(dialog.SelectedFont().family(), TestFont().family());
    EXPECT_EQ(dialog.SelectedFont().pointSize(), 12);
    EXPECT_TRUE(dialog.SelectedFont().bold());

    dialog.ColorButton()->click(); // the colour dialog cancelled
    EXPECT_EQ(dialog.SelectedColor(), kWindowTextColor);
    dialog.ColorButton()->click();
    EXPECT_EQ(dialog.SelectedColor(), 255);
    // The picker is offered the dialog's current colour. Both times that is the starting one,
    // because the cancel changed nothing and 255 was taken only after the second offer.
    EXPECT_EQ(offered, (std::vector<settings::ColorValue>{kWindowTextColor, kWindowTextColor}));

    QFont effects = dialog.SelectedFont();
    effects.setUnderline(true);
    effects.setStrikeOut(true);
    // Stands for a person ticking the effects in the chooser: once its font changes, SelectedFont
    // must follow it and no longer give back the font it was opened with.
    dialog.FontChooser()->setCurrentFont(effects);
    EXPECT_TRUE(dialog.SelectedFont().underline());
    EXPECT_TRUE(dialog.SelectedFont().strikeOut());
}

// The chooser, given a regular font of a face whose regular style is named
// "Book", shows it oblique; a bold font of an alias face it shows regular.
// Untouched, the dialog must give each back as it was, on any face.
TEST(FontColorDialog, UntouchedFontComesBackAsGiven) {
    for (const QString& family : QFontDatabase::families()) {
        // The two low bits of style pick bold and italic: 0 is regular, 1 bold, 2 italic and 3
        // both.
        for (int style = 0; style < 4; ++style) {
            QFont given(family, 11);
            given.setBold((style & 1) != 0);
            given.setItalic((style & 2) != 0);
            // The empty colour picker is never called, as the colour button isn't clicked.
            const FontColorDialog dialog(given, 0, {});
            const QFont selected = dialog.SelectedFont();
            EXPECT_EQ(selected.family(), family);
            EXPECT_EQ(selected.bold(), given.bold()) << family.toStdString();
            EXPECT_EQ(selected.italic(), given.italic()) << family.toStdString();
            EXPECT_EQ(selected.pointSize(), 11) << family.toStdString();
        }
    }
    if (QFontDatabase::hasFamily("DejaVu Sans")) {
        const FontColorDialog dialog(QFont("DejaVu Sans", 11), 0, {});
        // Looks at the chooser itself, not at SelectedFont, since a right answer could hide a
        // wrong font on show.
        EXPECT_FALSE(dialog.FontChooser()->currentFont().italic());
    }
}

TEST_F(QtDialogsTest, FontDialogReturnsFontAndColourOrNothing) {
    // Accepting at once, with nothing touched, must return the font and colour that were passed
    // in.
    WhenDialogShows([](QWidget* shown) { qobject_cast<QDialog*>(shown)->accept(); });
    const std::optional<FontChoice> kept = dialogs.ChooseFont(TestFont(), kWindowTextColor);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->color, kWindowTextColor);
    EXPECT_EQ(kept->font.pointSize(), 12);

    WhenDialogShows([](QWidget* shown) { qobject_cast<QDialog*>(shown)->reject(); });
    EXPECT_EQ(dialogs.ChooseFont(TestFont(), 0), std::nullopt);
}

TEST(ScriptedDialogs, FontAndColourAnswers) {
    ScriptedDialogs dialogs;
    // An answer with a font but no colour keeps the colour the caller offered, one with a colour
    // replaces it, and an empty answer is a cancelled dialog.
    dialogs.fontAnswers = {ScriptedDialogs::FontAnswer{TestFont(), std::nullopt},
                           ScriptedDialogs::FontAnswer{TestFont(), 65280}, std::nullopt};
    dialogs.colorAnswers = {16711680, std::nullopt};

    EXPECT_EQ(dialogs.ChooseFont(QFont(), kWindowTextColor)->color, kWindowTextColor);
    EXPECT_EQ(dialogs.ChooseFont(QFont(), kWindowTextColor)->color, 65280);
    EXPECT_EQ(dialogs.ChooseFont(QFont(), 0), std::nullopt);
    EXPECT_EQ(dialogs.ChooseColor(255), 16711680);
    EXPECT_EQ(dialogs.ChooseColor(255), std::nullopt);
    EXPECT_EQ(dialogs.fontsAsked.size(), 3u);
    EXPECT_EQ(dialogs.colorsAsked, (std::vector<settings::ColorValue>{255, 255}));
    // Three font calls and two colour calls have used up exactly the three and two answers given.
    EXPECT_EQ(dialogs.unanswered, 0);
}

} // namespace
} // namespace velmora::dialogs
