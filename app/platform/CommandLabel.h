// A label used as a command: plain text with the hand-pointer cursor that
// reports a click of the left mouse button. To assistive technology it is a
// push button: its name, its shortcut as its key binding, and a press action
// that does what a click does.
#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

namespace velmora::platform {

class CommandLabel : public QLabel {
    Q_OBJECT

  public:
    CommandLabel(const QString& caption, QWidget* parent);

    // Makes the box as wide as the caption and `height` pixels high,
    // keeping its top left corner.
    void FitToCaption(int height);

    // The key that runs the same command ("Ctrl+E"), told to assistive
    // technology; the label itself does not listen for it.
    void SetKeyBinding(const QString& keys);
    const QString& KeyBinding() const { return keyBinding_; }

    // What a click does, for assistive technology's press action: nothing
    // while the label is hidden or disabled, as a click cannot reach it then.
    bool Press();

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool pressed_ = false;
    QString keyBinding_;
};

// Sets the colour in which a label or check box draws its text.
void SetTextColor(QWidget* widget, const QColor& color);

} // namespace velmora::platform
