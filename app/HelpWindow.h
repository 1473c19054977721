// The help window: a fixed help text, read-only, shown modally.
#pragma once

#include "platform/MemoField.h"

#include <QDialog>

class HelpWindow : public QDialog {
    Q_OBJECT

  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    velmora::platform::MemoField* helpText = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
};

// The program's one help window, created hidden at start.
extern HelpWindow* theHelpWindow;
