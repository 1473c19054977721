// Files dragged onto the main window: Qt's side of the drop. What a drop
// loads, and where, is the core's (Window::DropFiles).
#include "MainWindowCore.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace {

// The drop is taken as a copy: a move would let the source delete the file.
std::optional<Qt::DropAction> DropActionFor(const QDropEvent* event) {
    if (event->possibleActions().testFlag(Qt::CopyAction))
        return Qt::CopyAction;
    if (event->possibleActions().testFlag(Qt::LinkAction))
        return Qt::LinkAction;
    return std::nullopt;
}

} // namespace

// Whether a drag or drop is one the window takes: local files, while no
// command runs, offered as a copy or a link. Accepts it as that, or
// ignores it.
bool MainWindow::AcceptDrop(QDropEvent* event) {
    const QMimeData* mime = event->mimeData();
    const std::optional<Qt::DropAction> action = DropActionFor(event);
    if (CipherRunning() || mime == nullptr || !mime->hasUrls() || mime->urls().isEmpty() ||
        !mime->urls().first().isLocalFile() || !action) {
        event->ignore();
        return false;
    }
    event->setDropAction(*action);
    event->accept();
    return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    AcceptDrop(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    AcceptDrop(event);
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (!AcceptDrop(event))
        return;
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths << url.toLocalFile();
    // Handled once the drag is over, as a message posted by the drop: the
    // source is not kept waiting while a message box is open, and the
    // events processed before the Ctrl key is read do not run inside the
    // drag's own handling.
    QTimer::singleShot(0, this, [this, paths] { DropFiles(paths); });
}

void MainWindow::DropFiles(const QStringList& paths) {
    std::vector<std::filesystem::path> names;
    for (const QString& path : paths)
        names.push_back(velmora::dialogs::ToPath(path));
    core_->window.DropFiles(names);
}
