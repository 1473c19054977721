// Absolute placement with anchors: each child keeps its distance to the
// parent's edges it is anchored to when the parent is resized, by the
// core's rule (core/Anchors.h).
#pragma once

#include "core/Anchors.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <vector>

namespace velmora::platform {

enum Anchor : unsigned {
    AnchorLeft = core::kAnchorLeft,
    AnchorTop = core::kAnchorTop,
    AnchorRight = core::kAnchorRight,
    AnchorBottom = core::kAnchorBottom,
};

class AnchorSet : public QObject {
  public:
    // `designedSize` is the parent's size that the children's places were
    // given for.
    AnchorSet(QWidget* parent, QSize designedSize);

    // Records the child's present geometry as its designed place.
    void Add(QWidget* child, unsigned anchors);

    // Places every child for the parent's present size.
    void Apply();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Item {
        QPointer<QWidget> widget;
        core::Box designed;
        unsigned anchors;
    };
    QWidget* parent_;
    QSize designedSize_;
    std::vector<Item> items_;
};

} // namespace velmora::platform
