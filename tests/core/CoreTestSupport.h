// The fixture of the core's command tests: a window on a fake screen,
// started in a fresh folder (where the settings file lives).
#pragma once

#include "EngineText.h"
#include "FakeScreen.h"
#include "TestFiles.h"
#include "TestText.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::test {

class CoreWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { screen.window.Start(folder.path()); }
    void TearDown() override {
        EXPECT_EQ(platform().unanswered, 0) << "a dialog was shown that the test did not answer";
        EXPECT_EQ(platform().waiting, 0) << "a command left the hourglass behind";
    }

    core::Window& window() { return screen.window; }
    ScriptedPlatform& platform() { return screen.platform; }
    FakeTextField& text() { return screen.text.field; }
    FakeTextField& code() { return screen.code.field; }
    FakeTextField& field(core::FieldId id) { return screen.Parts(id).field; }

    // A code put in the code field and marked changed, as a loaded code is.
    void SetCode(std::u16string_view value) {
        code().SetText(std::u16string(value));
        code().modified = true;
    }

    // What holds while a command lets events run: it owns the window until
    // it ends, and neither field can be edited.
    void ExpectWindowHeldByTheCommand() {
        EXPECT_TRUE(window().CipherRunning());
        EXPECT_FALSE(window().MayClose());
        EXPECT_TRUE(text().readOnly);
        EXPECT_TRUE(code().readOnly);
    }

    TempFolder folder;
    FakeWindow screen;
};

} // namespace velmora::test
