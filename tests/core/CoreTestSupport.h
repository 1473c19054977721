// The fixture of the core's command tests: a window on a fake screen,
// started in a fresh folder (where the settings file lives).
#pragma once

#include "FakeScreen.h"
#include "TestFiles.h"

#include "CipherSteps.h"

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

    TempFolder folder;
    FakeWindow screen;
};

// What the engine makes of the text with the code, as the window shows it.
inline std::u16string Ciphered(std::u16string_view code, std::u16string_view text, bool lines) {
    CodeTable table;
    BuildCodeDigits(table, code);
    return FormatCipheredText(CipherText(table, text), lines);
}

// Printable form of a UTF-16 string for failure messages.
inline std::string Show(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x7f) {
            out.push_back(static_cast<char>(c));
        } else {
            char buffer[12];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
            out += buffer;
        }
    }
    return out;
}

// Names a parameterised case after the `name` field of its parameter.
struct CaseName {
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        return info.param.name;
    }
};

} // namespace velmora::test
