// Absolute placement with anchors: each child keeps its distance to the
// parent's edges it is anchored to when the parent is resized. A child
// anchored to neither the left nor the right edge keeps its centre at the
// same proportion of the parent's width (and likewise for top and bottom).
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

namespace velmora::platform {

enum Anchor : unsigned {
    AnchorLeft = 1u,
    AnchorTop = 2u,
    AnchorRight = 4u,
    AnchorBottom = 8u,
};

// The geometry of a child with the given anchors, placed at `designed` in a
// parent of `designedParent` size, once the parent is `parent` large.
QRect AnchoredGeometry(const QRect& designed, unsigned anchors, const QSize& designedParent,
                       const QSize& parent);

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
        QRect designed;
        unsigned anchors;
    };
    QWidget* parent_;
    QSize designedSize_;
    std::vector<Item> items_;
};

} // namespace velmora::platform
