// The help window: a fixed help text, read-only, shown modally.
#pragma once

#include "platform/MemoField.h"

#include <QDialog>

class TForm2 : public QDialog {
    Q_OBJECT

  public:
    explicit TForm2(QWidget* parent = nullptr);

    velmora::platform::MemoField* Memo1 = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
};

// The program's one help window, created hidden at start.
extern TForm2* Form2;
