// A label used as a command: plain text with the hand-pointer cursor that
// reports a click of the left mouse button.
#pragma once

#include <QColor>
#include <QLabel>

namespace velmora::platform {

class CommandLabel : public QLabel {
    Q_OBJECT

  public:
    CommandLabel(const QString& caption, QWidget* parent);

    // Makes the box as wide as the caption and `height` pixels high,
    // keeping its top left corner.
    void FitToCaption(int height);

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool pressed_ = false;
};

// Sets the colour in which a label or check box draws its text.
void SetTextColor(QWidget* widget, const QColor& color);

} // namespace velmora::platform
