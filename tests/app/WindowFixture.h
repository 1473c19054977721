// A fresh main window and help window for each test, shown and active, with
// every message box captured instead of shown.
#pragma once

#include "Unit1.h"
#include "Unit2.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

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

    // A left click on a command label, as the mouse gives it.
    static void Click(velmora::platform::CommandLabel* label);
    // Typing at the end of the field's text, as the keyboard gives it.
    static void Type(velmora::platform::MemoField* field, const QString& keys);
    // A code put in the code field and marked changed, as a loaded code is.
    void SetCode(std::u16string_view code);

    std::vector<QString> MessageTexts() const;

    std::unique_ptr<TForm1> form;
    std::vector<CapturedMessage> messages;

  private:
    velmora::platform::MessageSink previousSink_;
};

// What the engine makes of the text with the code, as the window shows it.
std::u16string Ciphered(std::u16string_view code, std::u16string_view text, bool lines);

// Printable form of a UTF-16 string for failure messages.
std::string Show(std::u16string_view text);

bool WaitCursorShown();

// Names a parameterised case after the `name` field of its parameter.
struct CaseName {
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        return info.param.name;
    }
};
