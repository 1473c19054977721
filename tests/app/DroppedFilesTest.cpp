// Files dropped onto the window: which names are taken, which field gets
// the file, when the Ctrl key is read, and that a drop over a field reaches
// the window instead of pasting the file's name.
#include "DroppedFile.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

using velmora::test::WriteBytes;

namespace {

const QString kNotText = QStringLiteral("This not a text file.");

TEST(DroppedFileExtension, IsTheTailFromTheLastDotWithoutAFolderSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b.txt", ".txt"},
        {"/a/b.TXT", ".txt"},
        {"/a/b.TxT", ".txt"},
        {"/a/b.txt.bak", ".bak"},
        {"/a/b", ""},
        {"/a.txt/b", ""},
        {"/a/.txt", ".txt"},
        {"/a/b.", "."},
        {"/a/b.txt/", ""},
        {"b.Txt", ".txt"},
        {"", ""},
        // Only A to Z become small: these are not ".txt".
        {"/a/b.tx\u0130", ".tx\u0130"},
        {"/a/b.\uFF34XT", ".\uFF34xt"},
    };
    for (const auto& [name, extension] : cases) {
        EXPECT_EQ(velmora::DroppedFileExtension(QString::fromUtf8(name)),
                  QString::fromUtf8(extension))
            << name;
    }
    EXPECT_TRUE(velmora::IsDroppableTextFile(QStringLiteral("/x/NOTES.TXT")));
    EXPECT_FALSE(velmora::IsDroppableTextFile(QStringLiteral("/x/notes.txt.bak")));
}

class DroppedFilesTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        form->SetKeyboardState([this] { return keys; });
        WriteBytes(folder / "a.txt", "first file\n");
        WriteBytes(folder / "b.TXT", "capital");
        WriteBytes(folder / "c.txt.bak", "backup");
        WriteBytes(folder / "noext", "no extension");
        std::filesystem::create_directory(folder / "folder");
        form->Memo1->SetText(u"text before");
        form->memo2->SetText(u"code before");
    }

    QString Path(const char* name) const {
        return QString::fromStdString((folder / name).string());
    }

    Qt::KeyboardModifiers keys = Qt::NoModifier;
};

struct DropCase {
    const char* name;
    std::vector<const char*> files;
    bool ctrl;
    const char* text; // the text field afterwards
    const char* code; // the code field afterwards
    bool codeMarked;  // the code field's flag afterwards
    bool refused;     // "This not a text file."
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class DropCaseTest : public DroppedFilesTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropCaseTest, LoadsTheFirstFileIntoTheFieldTheCtrlKeyChooses) {
    const DropCase& c = GetParam();
    keys = c.ctrl ? Qt::ControlModifier : Qt::NoModifier;
    QStringList paths;
    for (const char* file : c.files)
        paths << Path(file);

    form->DropFiles(paths);
    EXPECT_EQ(Show(form->Memo1->Text()), c.text);
    EXPECT_EQ(Show(form->memo2->Text()), c.code);
    EXPECT_EQ(form->memo2->Modified(), c.codeMarked);
    EXPECT_EQ(MessageTexts(), c.refused ? std::vector<QString>{kNotText} : std::vector<QString>{});
    EXPECT_TRUE(form->isActiveWindow());
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DropCaseTest,
    ::testing::Values(
        DropCase{"Txt", {"a.txt"}, false, "first file\\u000D\\u000A", "code before", false, false},
        DropCase{
            "TxtWithCtrl", {"a.txt"}, true, "text before", "first file\\u000D\\u000A", true, false},
        DropCase{"Capitals", {"b.TXT"}, false, "capital", "code before", false, false},
        DropCase{"CapitalsWithCtrl", {"b.TXT"}, true, "text before", "capital", true, false},
        DropCase{"TxtBak", {"c.txt.bak"}, false, "text before", "code before", false, true},
        DropCase{"TxtBakWithCtrl", {"c.txt.bak"}, true, "text before", "code before", false, true},
        DropCase{"NoExtension", {"noext"}, false, "text before", "code before", false, true},
        DropCase{"NoExtensionWithCtrl", {"noext"}, true, "text before", "code before", false, true},
        DropCase{"Folder", {"folder"}, false, "text before", "code before", false, true},
        DropCase{"FolderWithCtrl", {"folder"}, true, "text before", "code before", false, true},
        DropCase{"ThreeFiles",
                 {"b.TXT", "a.txt", "noext"},
                 false,
                 "capital",
                 "code before",
                 false,
                 false},
        DropCase{"ThreeFilesWithCtrl",
                 {"b.TXT", "a.txt", "noext"},
                 true,
                 "text before",
                 "capital",
                 true,
                 false},
        // Only the first counts, also when it is the one refused.
        DropCase{"ThreeFilesTheFirstRefused",
                 {"noext", "a.txt", "b.TXT"},
                 false,
                 "text before",
                 "code before",
                 false,
                 true}),
    CaseName());

TEST_F(DroppedFilesTest, ReadsTheCtrlKeyAfterTheWaitingEvents) {
    // The key goes down in an event that was waiting when the drop came.
    QTimer::singleShot(0, form.get(), [this] { keys = Qt::ControlModifier; });
    form->DropFiles({Path("a.txt")});
    EXPECT_EQ(Show(form->memo2->Text()), "first file\\u000D\\u000A");
    EXPECT_EQ(Show(form->Memo1->Text()), "text before");
}

TEST_F(DroppedFilesTest, AWaitingClickRunsBeforeTheFileIsRead) {
    form->Memo1->SetText(u"x");
    SetCode(u"key");
    QTimer::singleShot(0, form.get(), [this] { Click(form->Label7); });
    form->DropFiles({Path("a.txt")});
    EXPECT_EQ(Show(form->Memo1->Text()), "first file\\u000D\\u000A")
        << "the file must replace what Cipher made, not the other way round";
}

TEST_F(DroppedFilesTest, AnUnreadableFileKeepsTheFieldAndTheFlag) {
    std::filesystem::create_directory(folder / "dir.txt");
    SetCode(u"code before");
    keys = Qt::ControlModifier;
    form->DropFiles({Path("dir.txt")});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Cannot open file \"") +
                                            Path("dir.txt") + QStringLiteral("\". ")))
        << messages[0].text.toStdString();
    EXPECT_EQ(Show(form->memo2->Text()), "code before");
    EXPECT_TRUE(form->memo2->Modified());
}

// --- Through Qt's drag events, as a drag from a file manager arrives.

std::unique_ptr<QMimeData> Files(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    // File managers also offer the names as text: the editors must not
    // take that.
    data->setText(paths.join(QLatin1Char('\n')));
    return data;
}

// Enters, moves and drops at `point` of the window on the widget there, as
// the platform delivers a drag; true when the drop was accepted.
bool DragAndDrop(QWidget* window, QPoint point, const QMimeData* data,
                 Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
    QWidget* target = window->childAt(point);
    while (target != nullptr && !target->acceptDrops())
        target = target->parentWidget();
    if (target == nullptr)
        target = window;
    const QPoint at = target->mapFrom(window, point);
    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    if (drop.isAccepted() && drop.dropAction() == Qt::MoveAction)
        ADD_FAILURE() << "a file drop must never be taken as a move";
    return drop.isAccepted();
}

QPoint CentreOf(QWidget* window, QWidget* widget) {
    return widget->mapTo(window, widget->rect().center());
}

TEST_F(DroppedFilesTest, AFileDroppedOnAFieldOrALabelReachesTheWindow) {
    const auto data = Files({Path("b.TXT"), Path("a.txt")});
    QWidget* places[] = {form->Memo1, form->memo2, form->Label7, form->CheckBox1};
    for (QWidget* place : places) {
        SCOPED_TRACE(place->objectName().toStdString());
        form->Memo1->SetText(u"text before");
        ASSERT_TRUE(DragAndDrop(form.get(), CentreOf(form.get(), place), data.get()));
        EXPECT_EQ(Show(form->Memo1->Text()), "text before") << "handled once the drag is over";
        QTest::qWait(0);
        QCoreApplication::processEvents();
        EXPECT_EQ(Show(form->Memo1->Text()), "capital");
        EXPECT_EQ(Show(form->memo2->Text()), "code before");
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(DroppedFilesTest, ADragThatCanOnlyMoveIsRefused) {
    const auto data = Files({Path("a.txt")});
    EXPECT_FALSE(
        DragAndDrop(form.get(), CentreOf(form.get(), form->Panel1), data.get(), Qt::MoveAction));
}

TEST_F(DroppedFilesTest, TextDraggedIntoAFieldStaysTheEditors) {
    QMimeData data;
    data.setText(QStringLiteral("dragged words"));
    form->Memo1->SetText({});
    ASSERT_TRUE(DragAndDrop(form.get(), CentreOf(form.get(), form->Memo1), &data));
    QCoreApplication::processEvents();
    EXPECT_EQ(Show(form->Memo1->Text()), "dragged words");
    EXPECT_EQ(Show(form->memo2->Text()), "code before");
}

} // namespace
