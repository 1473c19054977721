// A fresh main window and help window for each test, shown and active, with
// every message box captured instead of shown, every dialog answered from a
// script, and a fresh empty folder as the current folder at start-up (where
// the settings file lives).
#pragma once

#include "Cipher.h"
#include "EngineText.h"
#include "HelpWindow.h"
#include "MainWindow.h"
#include "TestFiles.h"
#include "TestText.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct CapturedMessage {
    QString text;
    bool waitCursor; // the hourglass was up while the box was open
};

class WindowFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Closes the window and starts a new one in the same folder, as the
    // next run of the program would.
    void Restart();

    // A left click on a command label, as the mouse gives it.
    static void Click(velmora::platform::CommandLabel* label);
    // Typing at the end of the field's text, as the keyboard gives it.
    static void Type(velmora::platform::MemoField* field, const QString& keys);
    // A code put in the code field and marked changed, as a loaded code is.
    void SetCode(std::u16string_view code);

    std::vector<QString> MessageTexts() const;

    velmora::test::TempFolder folder; // current at start-up
    velmora::dialogs::ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> form;
    std::vector<CapturedMessage> messages;

  private:
    void Start();

    velmora::platform::MessageSink previousSink_;
    std::filesystem::path previousFolder_;
};

using velmora::test::CaseName;
using velmora::test::Ciphered;
using velmora::test::Show;

bool WaitCursorShown();
