// "Cipher" and "Decode": the window's side of the cipher flow.
#include "Window.h"

namespace velmora::core {
namespace {

// The flow as the window runs it: the code and its modified flag come from
// the code field, messages go to message boxes, the hourglass shows while
// the engine works.
class WindowFlow final : public FlowHooks {
  public:
    WindowFlow(Field& text, Field& code, Platform& platform, bool& cipherRunning,
               const std::function<void()>& betweenBlocksHook)
        : text_(text), code_(code), platform_(platform), cipherRunning_(cipherRunning),
          betweenBlocksHook_(betweenBlocksHook) {}

    bool CodeChanged() override { return code_.Modified(); }
    std::u16string Code() override { return code_.Text(); }
    void CodeTaken() override { code_.SetModified(false); }
    void Refuse(std::string_view message) override { platform_.ShowMessage(message); }

    // Events run between the blocks of "Cipher", and during the strong
    // key's stretch in "Decode" too: until the end no command may start (see
    // Window::Guarded) and neither field may be edited, so the code, its
    // table and the text stay what this command read.
    void BeginWork(Work work) override {
        platform_.BeginWait();
        if (LetsEventsRun(work)) {
            cipherRunning_ = true;
            text_.SetReadOnly(true);
            code_.SetReadOnly(true);
        }
    }
    void EndWork(Work work) override {
        if (LetsEventsRun(work)) {
            code_.SetReadOnly(false);
            text_.SetReadOnly(false);
            cipherRunning_ = false;
        }
        platform_.EndWait();
    }
    void BetweenBlocks() override {
        platform_.ProcessPendingEvents();
        if (betweenBlocksHook_) {
            betweenBlocksHook_();
        }
    }
    // The engine pauses between the passes over the figures of a text of
    // more than one block; such a text pauses once more before the field
    // takes the result, so that a huge one never freezes the window.
    void BetweenPasses() override {
        paused_ = true;
        platform_.ProcessPendingEvents();
    }
    void Ciphered() override {
        if (paused_) {
            platform_.ProcessPendingEvents();
        }
    }
    bool WaitsOnStrongStretch() const override { return true; }

  private:
    static bool LetsEventsRun(Work work) { return work == Work::Cipher || work == Work::Decode; }

    Field& text_;
    Field& code_;
    Platform& platform_;
    bool& cipherRunning_;
    const std::function<void()>& betweenBlocksHook_;
    bool paused_ = false;
};

} // namespace

void Window::Cipher() {
    Guarded([this] { RunCipher(); });
}

void Window::Decode() {
    Guarded([this] { RunDecode(); });
}

void Window::RunCipher() {
    WindowFlow flow(text_.field(), code_.field(), platform_, cipherRunning_, betweenBlocksHook_);
    CipherOptions options;
    options.lines = lines_.Checked();
    options.strong = Checked(Command::Strong);
    FlowResult result = CipherFlow(codeTable_, text_.field().Text(), options, flow);
    if (result.end == FlowResult::End::Done) {
        text_.field().SetText(std::move(result.text));
    }
}

// The classic decode processes no events until it ends: the hourglass is
// the only sign of work. The strong one lets them run while its key is
// stretched.
void Window::RunDecode() {
    WindowFlow flow(text_.field(), code_.field(), platform_, cipherRunning_, betweenBlocksHook_);
    FlowResult result = DecodeFlow(codeTable_, text_.field().Text(), flow);
    if (result.end == FlowResult::End::Done) {
        text_.field().SetText(std::move(result.text));
    }
}

} // namespace velmora::core
