// The file commands: open and save for each field, and files dropped onto
// the window.
#include "Unit1.h"

#include "DroppedFile.h"
#include "TextFile.h"
#include "platform/ErrorHandler.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <optional>
#include <system_error>

using velmora::dialogs::FileRole;
using velmora::platform::MemoField;
using velmora::platform::PlatformError;
using velmora::platform::ShowMessage;
using velmora::platform::WaitCursor;

namespace {

const QString kNameTaken =
    QStringLiteral("The file with such name already exists. Replace a name of a file");

std::filesystem::path ToPath(const QString& name) {
#ifdef Q_OS_WIN
    return std::filesystem::path(name.toStdWString());
#else
    // The bytes Qt itself would use for this name.
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

// Something other than a folder stands at the path, a dangling link included:
// saving there would replace it. A folder is left to the write, which reports
// it as a file that cannot be created.
bool NameTaken(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// The drop is taken as a copy: a move would let the source delete the file.
std::optional<Qt::DropAction> DropActionFor(const QDropEvent* event) {
    if (event->possibleActions().testFlag(Qt::CopyAction))
        return Qt::CopyAction;
    if (event->possibleActions().testFlag(Qt::LinkAction))
        return Qt::LinkAction;
    return std::nullopt;
}

} // namespace

void TForm1::Label5Click() {
    Command([this] { OpenFile(Memo1, FileRole::Text); });
}

void TForm1::Label6Click() {
    Command([this] { SaveFile(Memo1, FileRole::Text); });
}

void TForm1::Label13Click() {
    Command([this] { OpenFile(memo2, FileRole::Code); });
}

void TForm1::Label14Click() {
    Command([this] { SaveFile(memo2, FileRole::Code); });
}

void TForm1::OpenFile(MemoField* field, FileRole role) {
    const std::optional<QString> name = dialogs_.OpenFile(role);
    if (!name)
        return;
    LoadFile(field, *name);
}

// Reads the file into the field. On a failure the field keeps its text and
// the code field its flag, and the error goes to the error handler once the
// hourglass is gone.
void TForm1::LoadFile(MemoField* field, const QString& name) {
    const WaitCursor wait;
    const velmora::textfile::ReadResult read =
        velmora::textfile::ReadTextFile(ToPath(name), velmora::textfile::Accept::RegularOnly);
    if (!read.ok)
        throw PlatformError(read.error);
    field->SetText(read.text);
    if (field == memo2) {
        // A loaded code counts as changed even when it is the same text:
        // the next "Cipher" or "Decode" builds the table from it.
        memo2->SetModified(true);
        memo2->MoveCaretToEnd();
    }
}

void TForm1::SaveFile(const MemoField* field, FileRole role) {
    const std::optional<QString> name = dialogs_.SaveFile(role);
    if (!name)
        return;
    const std::filesystem::path path = ToPath(*name);
    if (NameTaken(path)) {
        ShowMessage(kNameTaken);
        return;
    }
    velmora::textfile::WriteResult written;
    {
        const WaitCursor wait;
        written = velmora::textfile::WriteNewTextFile(path, field->Text());
    }
    switch (written.status) {
    case velmora::textfile::WriteStatus::Written:
        return;
    case velmora::textfile::WriteStatus::Exists:
        // The name was taken between the test above and the write.
        ShowMessage(kNameTaken);
        return;
    case velmora::textfile::WriteStatus::Failed:
        throw PlatformError(written.error);
    }
}

void TForm1::AcceptDroppedFiles() {
    setAcceptDrops(true);
}

bool TForm1::TakesDrop(const QDropEvent* event) const {
    const QMimeData* mime = event->mimeData();
    return !cipherRunning_ && mime != nullptr && mime->hasUrls() && !mime->urls().isEmpty() &&
           mime->urls().first().isLocalFile() && DropActionFor(event).has_value();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (!TakesDrop(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(*DropActionFor(event));
    event->accept();
}

void TForm1::dropEvent(QDropEvent* event) {
    if (!TakesDrop(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(*DropActionFor(event));
    event->accept();
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths << url.toLocalFile();
    // Handled once the drag is over, as a message posted by the drop: the
    // source is not kept waiting while a message box is open, and the
    // events processed before the Ctrl key is read do not run inside the
    // drag's own handling.
    QTimer::singleShot(0, this, [this, paths] { DropFiles(paths); });
}

void TForm1::DropFiles(const QStringList& paths) {
    Command([this, &paths] {
        raise();
        activateWindow();
        if (paths.isEmpty())
            return;
        const QString& name = paths.first();
        if (!velmora::IsDroppableTextFile(name)) {
            ShowMessage(QStringLiteral("This not a text file."));
            return;
        }
        // A click that was waiting runs now, before the file is read; the
        // Ctrl key counts as it is after that.
        QCoreApplication::processEvents();
        const Qt::KeyboardModifiers keys =
            keyboardState_ ? keyboardState_() : QGuiApplication::queryKeyboardModifiers();
        LoadFile(keys.testFlag(Qt::ControlModifier) ? memo2 : Memo1, name);
    });
}
