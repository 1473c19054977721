// "Cipher" and "Decode": the window's side of the cipher engine.
#include "Window.h"

#include "Messages.h"

namespace velmora::core {

namespace {

// Undoes what a command set up, on every way out of it.
template <class Undo> class ScopeExit {
  public:
    explicit ScopeExit(Undo undo) : undo_(std::move(undo)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { undo_(); }

  private:
    Undo undo_;
};

} // namespace

void Window::Cipher() {
    Command([this] { RunCipher(); });
}

void Window::Decode() {
    Command([this] { RunDecode(); });
}

// Builds the code table when the code has changed since the last build (or
// there is none yet); an unchanged code serves any number of commands.
// False when there is no code: the command ends.
bool Window::ApplyTableRule() {
    Field& code = code_.field();
    if (!code.Modified() && codeTable_.Built()) {
        return true;
    }
    {
        const WaitCursor wait(platform_);
        std::u16string text = code.Text();
        const ScopeExit wipe([&text] { SecureWipe(text.data(), text.size() * sizeof(char16_t)); });
        BuildCodeDigits(codeTable_, text);
    }
    if (codeTable_.CodeMissing) {
        platform_.ShowMessage(kNoCode);
        return false;
    }
    code.SetModified(false);
    return true;
}

void Window::RunCipher() {
    std::u16string text = text_.field().Text();
    if (text.empty() || !ApplyTableRule()) {
        return;
    }

    const WaitCursor wait(platform_);
    // Events run between blocks: until the end no command may start (see
    // Command) and neither field may be edited, so the code, its table and
    // the text stay what this command read.
    cipherRunning_ = true;
    text_.field().SetReadOnly(true);
    code_.field().SetReadOnly(true);
    const ScopeExit running([this] {
        code_.field().SetReadOnly(false);
        text_.field().SetReadOnly(false);
        cipherRunning_ = false;
    });

    // The engine pauses between the passes over the figures of a text of
    // more than one block; such a text pauses once more before the field
    // takes the result, so that a huge one never freezes the window.
    bool paused = false;
    const auto pause = [this, &paused] {
        paused = true;
        platform_.ProcessPendingEvents();
    };
    const auto betweenBlocks = [this] {
        platform_.ProcessPendingEvents();
        if (betweenBlocksHook_) {
            betweenBlocksHook_();
        }
    };
    std::u16string shown =
        CipherTextFormatted(codeTable_, text, lines_.Checked(), betweenBlocks, pause);
    std::u16string().swap(text); // freed before the field takes the result
    if (paused) {
        platform_.ProcessPendingEvents();
    }
    text_.field().SetText(std::move(shown));
}

// Processes no events until it ends: the hourglass is the only sign of work.
void Window::RunDecode() {
    std::u16string text = text_.field().Text();
    if (const std::optional<std::string_view> refused = CheckCipheredText(text)) {
        platform_.ShowMessage(*refused);
        return;
    }
    if (!ApplyTableRule()) {
        return;
    }
    const WaitCursor wait(platform_);
    std::optional<std::u16string> decoded = DecodeCipheredText(codeTable_, std::move(text));
    if (!decoded) {
        platform_.ShowMessage(kNotDecoded);
        return;
    }
    text_.field().SetText(std::move(*decoded));
}

} // namespace velmora::core
