// A QApplication on the offscreen platform for the tests of one executable,
// created before the first test and deleted after the last.
#pragma once

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velmora::testing {

class QtTestApp : public ::testing::Environment {
  public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[16] = "velmora-test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Runs `answer` with the modal dialog once it is shown, as a person would
// answer it; `answer` must close it. A further dialog that the answer brings
// up (a question) is closed at once and fails the test instead of hanging it.
inline void WhenDialogShows(std::function<void(QWidget*)> answer) {
    QTimer::singleShot(0, [answer = std::move(answer)] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
            ADD_FAILURE() << "no modal dialog shown";
            return;
        }
        QTimer watchdog;
        watchdog.setInterval(0);
        QObject::connect(&watchdog, &QTimer::timeout, [dialog] {
            QWidget* extra = QApplication::activeModalWidget();
            if (extra != nullptr && extra != dialog) {
                ADD_FAILURE() << "unexpected dialog " << extra->metaObject()->className();
                extra->close();
            }
        });
        watchdog.start();
        answer(dialog);
    });
}

} // namespace velmora::testing
