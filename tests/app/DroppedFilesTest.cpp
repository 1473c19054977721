// Files dropped onto the window through Qt: the Ctrl key read after the
// waiting events of Qt's queue, and that a drop over a field reaches the
// window instead of pasting the file's name. Which names are taken and
// which field gets the file is tested in the core's tests.
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

using velmora::test::WriteBytes;

namespace {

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
        form->textField->SetText(u"text before");
        form->codeField->SetText(u"code before");
    }

    QString Path(const char* name) const {
        return QString::fromStdString((folder / name).string());
    }

    Qt::KeyboardModifiers keys = Qt::NoModifier;
};

TEST_F(DroppedFilesTest, ReadsTheCtrlKeyAfterTheWaitingEvents) {
    // The key goes down in an event that was waiting when the drop came.
    QTimer::singleShot(0, form.get(), [this] { keys = Qt::ControlModifier; });
    form->DropFiles({Path("a.txt")});
    EXPECT_EQ(Show(form->codeField->Text()), "first file\\u000D\\u000A");
    EXPECT_EQ(Show(form->textField->Text()), "text before");
}

TEST_F(DroppedFilesTest, AWaitingClickRunsBeforeTheFileIsRead) {
    form->textField->SetText(u"x");
    SetCode(u"key");
    QTimer::singleShot(0, form.get(), [this] { Click(form->cipherLabel); });
    form->DropFiles({Path("a.txt")});
    EXPECT_EQ(Show(form->textField->Text()), "first file\\u000D\\u000A")
        << "the file must replace what Cipher made, not the other way round";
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
    QWidget* places[] = {form->textField, form->codeField, form->cipherLabel, form->linesBox};
    for (QWidget* place : places) {
        SCOPED_TRACE(place->objectName().toStdString());
        form->textField->SetText(u"text before");
        ASSERT_TRUE(DragAndDrop(form.get(), CentreOf(form.get(), place), data.get()));
        EXPECT_EQ(Show(form->textField->Text()), "text before") << "handled once the drag is over";
        QTest::qWait(0);
        QCoreApplication::processEvents();
        EXPECT_EQ(Show(form->textField->Text()), "capital");
        EXPECT_EQ(Show(form->codeField->Text()), "code before");
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(DroppedFilesTest, ADragThatCanOnlyMoveIsRefused) {
    const auto data = Files({Path("a.txt")});
    EXPECT_FALSE(
        DragAndDrop(form.get(), CentreOf(form.get(), form->panel), data.get(), Qt::MoveAction));
}

TEST_F(DroppedFilesTest, TextDraggedIntoAFieldStaysTheEditors) {
    QMimeData data;
    data.setText(QStringLiteral("dragged words"));
    form->textField->SetText({});
    ASSERT_TRUE(DragAndDrop(form.get(), CentreOf(form.get(), form->textField), &data));
    QCoreApplication::processEvents();
    EXPECT_EQ(Show(form->textField->Text()), "dragged words");
    EXPECT_EQ(Show(form->codeField->Text()), "code before");
}

} // namespace
