/*
 * Keeps child widgets in place while their parent is resized. Add records a child's place, and the
 * event filter on the parent calls Apply. Apply starts from the recorded places, not the present
 * ones, so repeated resizes add up no error.
 */
#include "platform/Anchors.h"

#include <QEvent>

namespace velmora::platform {

AnchorSet::AnchorSet(QWidget* parent, QSize designedSize)
    : QObject(parent), parent_(parent), designedSize_(designedSize) {
    parent->installEventFilter(this);
}

void AnchorSet::Add(QWidget* child, unsigned anchors) {
    const QRect designed = child->geometry();
    items_.push_back(
        {child, {designed.x(), designed.y(), designed.width(), designed.height()}, anchors});
}

void AnchorSet::Apply() {
    for (const Item& item : items_) {
        // The QPointer turns null once the child is destroyed; its item is then skipped.
        if (item.widget) {
            const core::Box box = core::Anchored(item.designed, item.anchors,
                                                 {designedSize_.width(), designedSize_.height()},
                                                 {parent_->width(), parent_->height()});
            item.widget->setGeometry(box.x, box.y, box.width, box.height);
        }
    }
}

bool AnchorSet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent_ && event->type() == QEvent::Resize)
        Apply();
    return QObject::eventFilter(watched, event);
}

} // namespace velmora::platform
