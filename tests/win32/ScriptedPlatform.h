// The Windows platform with the dialogs and message boxes answered from a
// script, so that a test drives the real window through the core's seam:
// everything else (the wait cursor, the message queue, the keyboard state)
// is the real thing.
#pragma once

#include "Win32Platform.h"
#include "core/ScriptedAnswers.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace velmora::win32 {

class ScriptedPlatform : public Win32Platform {
  public:
    using Win32Platform::Win32Platform;

    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    std::optional<std::filesystem::path> ShowFileDialog(const core::FileRequest& request) override {
        requests.push_back(request);
        return core::TakeAnswer(files, unanswered);
    }
    std::optional<core::FontChoice> ChooseFont(const std::any&, settings::ColorValue) override {
        return font;
    }
    std::optional<settings::ColorValue> ChooseColor(settings::ColorValue) override { return color; }
    void OpenWebAddress(std::string_view address) override { addresses.emplace_back(address); }
    void ShowHelp() override { ++helpShown; }

    std::vector<std::string> messages;
    std::vector<core::FileRequest> requests;
    std::deque<std::optional<std::filesystem::path>> files;
    std::optional<core::FontChoice> font;
    std::optional<settings::ColorValue> color;
    std::vector<std::string> addresses;
    int helpShown = 0;
    int unanswered = 0;
};

} // namespace velmora::win32
