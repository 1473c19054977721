#include "CipherFlow.h"

#include "Messages.h"
#include "ScopeExit.h"

#include <utility>

namespace velmora::core {
namespace {

// The work's end on every way out, an exception included.
class WorkScope {
  public:
    WorkScope(FlowHooks& hooks, Work work) : hooks_(hooks), work_(work) { hooks_.BeginWork(work); }
    WorkScope(const WorkScope&) = delete;
    WorkScope& operator=(const WorkScope&) = delete;
    ~WorkScope() { hooks_.EndWork(work_); }

  private:
    FlowHooks& hooks_;
    Work work_;
};

void Release(std::u16string& secret) {
    SecureWipe(secret.data(), secret.size() * sizeof(char16_t));
    std::u16string().swap(secret);
}

FlowResult Refused(FlowHooks& hooks, std::string_view message) {
    hooks.Refuse(message);
    return {FlowResult::End::Refused, {}};
}

// Builds the table when the code has changed since the last build (or there
// is none yet); an unchanged code serves any number of commands. A failed
// build (no code, or one too long) leaves the previous table as it was.
std::optional<std::string_view> ApplyTableRule(CodeTable& table, FlowHooks& hooks) {
    if (hooks.CodeChanged() || !table.Built()) {
        {
            const WorkScope work(hooks, Work::BuildTable);
            std::u16string code = hooks.Code();
            const ScopeExit wipe([&code] { Release(code); });
            BuildCodeDigits(table, code);
        }
        if (table.CodeMissing) {
            return kNoCode;
        }
        if (table.CodeTooLong) {
            return kCodeTooLong;
        }
    }
    hooks.CodeTaken();
    return std::nullopt;
}

// The strong stretch's waiting, when the hooks ask for it.
StrongWaiting WaitingFor(FlowHooks& hooks) {
    if (!hooks.WaitsOnStrongStretch()) {
        return {};
    }
    return [&hooks] { hooks.BetweenBlocks(); };
}

// The strong engine takes the code itself, not a table: each command asks
// for it and wipes it when done. Kept in one string from the hook's answer
// to the wipe, so that no moved-from copy of a short code stays behind.
FlowResult StrongCipherFlow(std::u16string& text, const CipherOptions& options, FlowHooks& hooks) {
    std::u16string code = hooks.Code();
    const ScopeExit wipe([&code] { Release(code); });
    if (StrongCodeMissing(code)) {
        return Refused(hooks, kNoCode);
    }
    const WorkScope work(hooks, Work::Cipher);
    StrongOptions strongOptions = options.strongOptions;
    if (StrongWaiting waiting = WaitingFor(hooks)) {
        strongOptions.waiting = std::move(waiting);
    }
    FlowResult result{FlowResult::End::Done,
                      StrongCipherTextFormatted(text, code, options.lines, strongOptions)};
    Release(text);
    hooks.Ciphered();
    return result;
}

FlowResult StrongDecodeFlow(std::u16string& text, FlowHooks& hooks) {
    std::u16string code = hooks.Code();
    const ScopeExit wipe([&code] { Release(code); });
    if (StrongCodeMissing(code)) {
        return Refused(hooks, kNoCode);
    }
    const WorkScope work(hooks, Work::Decode);
    StrongDecoded decoded = StrongDecodeCipheredText(std::move(text), code, {}, WaitingFor(hooks));
    switch (decoded.status) {
    case StrongStatus::Ok:
        return {FlowResult::End::Done, std::move(decoded.text)};
    case StrongStatus::MadeByNewerVersion:
        return Refused(hooks, kMadeByNewerVersion);
    case StrongStatus::WrongCode:
        break;
    }
    return Refused(hooks, kNotDecoded);
}

} // namespace

FlowResult CipherFlow(CodeTable& table, std::u16string text, const CipherOptions& options,
                      FlowHooks& hooks) {
    const ScopeExit wipe([&text] { Release(text); }); // also when refused
    if (text.empty()) {
        return {};
    }
    if (options.strong) {
        return StrongCipherFlow(text, options, hooks);
    }
    if (const std::optional<std::string_view> refused = ApplyTableRule(table, hooks)) {
        return Refused(hooks, *refused);
    }
    const WorkScope work(hooks, Work::Cipher);
    FlowResult result{FlowResult::End::Done,
                      CipherTextFormatted(
                          table, text, options.lines, [&hooks] { hooks.BetweenBlocks(); },
                          [&hooks] { hooks.BetweenPasses(); })};
    Release(text);
    hooks.Ciphered();
    return result;
}

FlowResult DecodeFlow(CodeTable& table, std::u16string text, FlowHooks& hooks) {
    if (const std::optional<std::string_view> refused = CheckCipheredText(text)) {
        return Refused(hooks, *refused);
    }
    if (IsStrongFigureCount(CountFigures(text))) {
        return StrongDecodeFlow(text, hooks);
    }
    if (const std::optional<std::string_view> refused = ApplyTableRule(table, hooks)) {
        return Refused(hooks, *refused);
    }
    const WorkScope work(hooks, Work::Decode);
    std::optional<std::u16string> decoded = DecodeCipheredText(table, std::move(text));
    if (!decoded) {
        return Refused(hooks, kNotDecoded);
    }
    return {FlowResult::End::Done, std::move(*decoded)};
}

std::u16string HandOver(std::u16string& secret) {
    std::u16string copy = secret;
    Release(secret);
    return copy;
}

} // namespace velmora::core
