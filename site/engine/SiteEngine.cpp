// The engine's face to the site's worker: the same engine, the same table
// rule, messages and reading rules as the windows, over buffers in this
// module's memory that the worker fills and reads as code units.
//
// Every call returns a Status; after Status::Message, velmora_message() holds
// the window's message for it (UTF-8).
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Cipher.h"
#include "Tables.h"
#include "Unicode.h"
#include "Windows1252.h"
#include "core/CipherFlow.h"
#include "core/DroppedFile.h"
#include "core/Messages.h"

namespace {

using velmora::CodeTable;
using velmora::SecureWipe;

enum Status : int { Done = 0, Nothing = 1, Message = 2 };

// The worker posts the progress of a long "Cipher" to the page.
EM_JS(void, velmora_progress, (int step, int blocks), { postProgress(step, blocks); });

// Lives as long as the worker, like the windows' table: an unchanged code
// is built once and serves any number of commands.
CodeTable table;

// A buffer that may hold the text or the code: wiped whenever it is
// replaced or released.
struct Units {
    std::u16string value;
    void Release() {
        SecureWipe(value.data(), value.size() * sizeof(char16_t));
        std::u16string().swap(value);
    }
};

Units text;        // the text field's content, or a result for the text field
Units code;        // the code field's content, wiped once the table is built
std::string bytes; // an opened file's bytes: wiped once read, or on failure
std::string message;
// Set when the table rule let a command go on: the page then takes the code
// field as unchanged, as the windows clear its modified flag.
bool codeTaken = false;

void ReleaseBytes() {
    SecureWipe(bytes.data(), bytes.size());
    std::string().swap(bytes);
}

int Say(std::string_view what) {
    message.assign(what);
    return Message;
}

// The flow as the page runs it: the page says whether the code has changed,
// the code comes from its buffer (wiped once the table is built), and the
// blocks and passes of a long "Cipher" are reported to the page as progress.
class PageFlow final : public velmora::core::FlowHooks {
  public:
    PageFlow(bool codeChanged, int blocks) : codeChanged_(codeChanged), blocks_(blocks) {}

    bool CodeChanged() override { return codeChanged_; }
    std::u16string Code() override { return velmora::core::HandOver(code.value); }
    void CodeTaken() override { codeTaken = true; }
    void Refuse(std::string_view what) override { Say(what); }
    void BetweenBlocks() override { velmora_progress(++step_, blocks_); }
    void BetweenPasses() override { velmora_progress(++step_, blocks_); }

  private:
    bool codeChanged_;
    int blocks_;
    int step_ = 0;
};

// The page's answer for what the flow ended with; the result, if any, in
// `text`. The code's buffer is wiped whatever the end.
int Answer(velmora::core::FlowResult&& result) {
    code.Release();
    switch (result.end) {
    case velmora::core::FlowResult::End::Done:
        text.value = std::move(result.text);
        return Done;
    case velmora::core::FlowResult::End::Nothing:
        return Nothing;
    case velmora::core::FlowResult::End::Refused:
        return Message;
    }
    return Message;
}

// Runs a command; a failed allocation (or a length beyond any buffer) is the
// windows' "Out of memory", and the module stays usable.
template <class Work> int Guarded(Work work) {
    codeTaken = false;
    try {
        return work();
    } catch (...) {
        text.Release();
        code.Release();
        ReleaseBytes();
        return Say(velmora::core::ErrorText(std::current_exception()));
    }
}

int Cipher(bool codeChanged, const velmora::core::CipherOptions& options) {
    // A field's lines are joined by CR LF, whatever the browser made of them.
    text.value = velmora::textfile::NormalizeLineBreaks(std::move(text.value));
    const int blocks = static_cast<int>(text.value.size() / velmora::tables::TextBlockUnits + 1);
    PageFlow flow(codeChanged, blocks);
    return Answer(
        velmora::core::CipherFlow(table, velmora::core::HandOver(text.value), options, flow));
}

int Decode(bool codeChanged) {
    PageFlow flow(codeChanged, 0);
    return Answer(velmora::core::DecodeFlow(table, std::move(text.value), flow));
}

// No byte-order mark: read as on a system whose own encoding is UTF-8.
std::u16string Unmarked(std::string_view raw) {
    return velmora::textfile::DecodeUtf8OrWindows1252(raw);
}

} // namespace

extern "C" {

// Room for n code units of the text (which = 0) or the code (which = 1);
// null when there is not enough memory.
EMSCRIPTEN_KEEPALIVE char16_t* velmora_units(int which, std::size_t n) {
    Units& units = which == 0 ? text : code;
    units.Release();
    try {
        units.value.resize(n);
    } catch (...) {
        return nullptr;
    }
    return units.value.data();
}

EMSCRIPTEN_KEEPALIVE char* velmora_bytes(std::size_t n) {
    ReleaseBytes();
    try {
        bytes.resize(n);
    } catch (...) {
        return nullptr;
    }
    return bytes.data();
}

EMSCRIPTEN_KEEPALIVE int velmora_cipher(int codeChanged, int lines, int strong) {
    return Guarded([&] {
        velmora::core::CipherOptions options;
        options.lines = lines != 0;
        options.strong = strong != 0;
        return Cipher(codeChanged != 0, options);
    });
}

EMSCRIPTEN_KEEPALIVE int velmora_decode(int codeChanged) {
    return Guarded([&] { return Decode(codeChanged != 0); });
}

// An opened file's bytes (from velmora_bytes) become the text, by the
// windows' reading rules.
EMSCRIPTEN_KEEPALIVE int velmora_open() {
    return Guarded([] {
        text.Release();
        text.value = velmora::textfile::DecodeByMark(bytes, Unmarked);
        ReleaseBytes();
        return Done;
    });
}

// The text as a field holds it, for a save: lines joined by CR LF.
EMSCRIPTEN_KEEPALIVE int velmora_field() {
    return Guarded([] {
        text.value = velmora::textfile::NormalizeLineBreaks(std::move(text.value));
        return Done;
    });
}

// Whether a dropped file's name lets it be read, as in the windows.
EMSCRIPTEN_KEEPALIVE int velmora_droppable(const char* name) {
    return Guarded([name] {
        return velmora::core::IsDroppableTextFile(std::filesystem::path(name))
                   ? Done
                   : Say(velmora::core::kNotTextFile);
    });
}

// For what failed outside the module: a string or buffer the browser could
// not give, or anything else.
EMSCRIPTEN_KEEPALIVE void velmora_out_of_memory() {
    Say(velmora::core::kOutOfMemory);
}
EMSCRIPTEN_KEEPALIVE void velmora_unknown_error() {
    Say(velmora::core::kUnknownError);
}

EMSCRIPTEN_KEEPALIVE int velmora_code_taken() {
    return codeTaken ? 1 : 0;
}

// A ciphered text is ASCII: narrowed to a byte a figure in its own memory,
// it leaves the module at half the size. Gives where the bytes start.
EMSCRIPTEN_KEEPALIVE const char* velmora_narrow() {
    char* out = reinterpret_cast<char*>(text.value.data());
    const char16_t* in = text.value.data();
    for (std::size_t i = 0; i < text.value.size(); ++i) {
        out[i] = static_cast<char>(in[i]);
    }
    return out;
}

EMSCRIPTEN_KEEPALIVE const char16_t* velmora_text() {
    return text.value.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t velmora_text_length() {
    return text.value.size();
}
EMSCRIPTEN_KEEPALIVE const char* velmora_message() {
    return message.c_str();
}

// Wipes the table, before the worker is let go: its memory goes back to
// the browser as it stands.
EMSCRIPTEN_KEEPALIVE void velmora_forget() {
    const CodeTable old = std::move(table);
}

// Wipes and frees what a command left: called once its result is taken.
EMSCRIPTEN_KEEPALIVE void velmora_release() {
    text.Release();
    code.Release();
}

} // extern "C"
