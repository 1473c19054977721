#include "platform/CommandLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>

namespace velmora::platform {
namespace {

// A screen reader lists a label as text to read and offers no way to run
// it; as a button it is announced as something to press, by the name the
// window gives it ("Open text"), with its key.
class CommandButtonAccessible : public QAccessibleWidget {
  public:
    explicit CommandButtonAccessible(CommandLabel* label)
        : QAccessibleWidget(label, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Accelerator) {
            return Label()->KeyBinding();
        }
        if (t == QAccessible::Name && Label()->accessibleName().isEmpty()) {
            return Label()->text();
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override {
        // After the call returns, as a stock button's press comes: the
        // command may open a dialog with an event loop of its own, and the
        // caller waits for its answer until then.
        if (action == pressAction()) {
            QMetaObject::invokeMethod(Label(), &CommandLabel::Press, Qt::QueuedConnection);
        }
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction() && !Label()->KeyBinding().isEmpty()) {
            return {Label()->KeyBinding()};
        }
        return {};
    }

  private:
    CommandLabel* Label() const { return static_cast<CommandLabel*>(widget()); }
};

QAccessibleInterface* CommandButtonFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(CommandLabel::staticMetaObject.className())) {
        if (auto* label = qobject_cast<CommandLabel*>(object)) {
            return new CommandButtonAccessible(label);
        }
    }
    return nullptr;
}

} // namespace

CommandLabel::CommandLabel(const QString& caption, QWidget* parent) : QLabel(parent) {
    // Before the first label is asked for its accessible object.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(CommandButtonFactory);
        return true;
    }();
    (void)factoryInstalled;
    setTextFormat(Qt::PlainText);
    setText(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void CommandLabel::FitToCaption(int height) {
    resize(fontMetrics().horizontalAdvance(text()), height);
}

void CommandLabel::SetKeyBinding(const QString& keys) {
    keyBinding_ = keys;
}

bool CommandLabel::Press() {
    if (!isVisible() || !isEnabled()) {
        return false;
    }
    emit clicked();
    return true;
}

void CommandLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

// Like a button: the click counts only when the button is let go over the
// label it was pressed on.
void CommandLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        event->accept();
        if (rect().contains(event->position().toPoint()))
            emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void SetTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

} // namespace velmora::platform
