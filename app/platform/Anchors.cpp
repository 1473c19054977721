#include "platform/Anchors.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace velmora::platform {

namespace {

struct Span {
    int start;
    int length;
};

// One axis: `nearEdge` and `farEdge` say whether the child is anchored to
// the parent's left/top and right/bottom edge.
Span Place(Span designed, bool nearEdge, bool farEdge, int designedParent, int parent) {
    const int grown = parent - designedParent;
    if (nearEdge && farEdge)
        return {designed.start, std::max(0, designed.length + grown)};
    if (farEdge)
        return {designed.start + grown, designed.length};
    if (nearEdge)
        return {designed.start, designed.length};
    if (designedParent <= 0)
        return designed;
    const double centre = (designed.start + designed.length / 2.0) * parent / designedParent;
    return {static_cast<int>(std::lround(centre - designed.length / 2.0)), designed.length};
}

} // namespace

QRect AnchoredGeometry(const QRect& designed, unsigned anchors, const QSize& designedParent,
                       const QSize& parent) {
    const Span x = Place({designed.x(), designed.width()}, (anchors & AnchorLeft) != 0,
                         (anchors & AnchorRight) != 0, designedParent.width(), parent.width());
    const Span y = Place({designed.y(), designed.height()}, (anchors & AnchorTop) != 0,
                         (anchors & AnchorBottom) != 0, designedParent.height(), parent.height());
    return {x.start, y.start, x.length, y.length};
}

AnchorSet::AnchorSet(QWidget* parent, QSize designedSize)
    : QObject(parent), parent_(parent), designedSize_(designedSize) {
    parent->installEventFilter(this);
}

void AnchorSet::Add(QWidget* child, unsigned anchors) {
    items_.push_back({child, child->geometry(), anchors});
}

void AnchorSet::Apply() {
    for (const Item& item : items_) {
        if (item.widget)
            item.widget->setGeometry(
                AnchoredGeometry(item.designed, item.anchors, designedSize_, parent_->size()));
    }
}

bool AnchorSet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent_ && event->type() == QEvent::Resize)
        Apply();
    return QObject::eventFilter(watched, event);
}

} // namespace velmora::platform
