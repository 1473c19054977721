#include "TextFile.h"
#include "platform/Messages.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Set up as the window's own main does: a file size limit fails a save
    // rather than ending the process, and so on.
    velmora::textfile::PrepareProcess();
    // Run by hand, the tests still need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A message box that no test captured would wait for a person forever.
    velmora::platform::SetMessageSink([](const QString& text) {
        ADD_FAILURE() << "message box nobody expected: " << text.toStdString();
    });
    return RUN_ALL_TESTS();
}
