// "Cipher" and "Decode" from a text to a result or a message, written once
// for the windows, velmora-cli and the page's engine: the checks and their
// order, the table rule, the engine call and the messages. What each of them
// does its own way goes through FlowHooks.
//
// Standard library and the engine only: the page's engine is built from this
// with emscripten, and velmora-cli for Windows too.
#pragma once

#include "Cipher.h"
#include "Strong.h"

#include <string>
#include <string_view>

namespace velmora::core {

// What the engine is asked besides the text and the code.
struct CipherOptions {
    bool lines = false; // the figures in lines of 70
    // The strong cipher (Strong.h) instead of the classic one. It takes the
    // code itself, not the table: the table and the code field's modified
    // flag stay as they were, for the next classic command.
    bool strong = false;
    // The strong engine's own options; front-ends leave them as they are.
    StrongOptions strongOptions;
};

// The stretches of engine work, for BeginWork and EndWork.
enum class Work { BuildTable, Cipher, Decode };

class FlowHooks {
  public:
    virtual ~FlowHooks() = default;

    // Whether the code has changed since the table was last built (the
    // window's code field's modified flag). Whatever it says, a table that
    // was never built is built.
    virtual bool CodeChanged() = 0;
    // The code's text, asked for when the table is to be built or the
    // strong cipher is to run; the flow wipes the string it gets once the
    // table stands or the strong engine is done.
    virtual std::u16string Code() = 0;
    // The table now stands for the code, built now or unchanged since: the
    // window clears the code field's modified flag.
    virtual void CodeTaken() {}
    // A message that ends the command; the text stays as it was. Said while
    // the work that found it is still on (the window's hourglass stays
    // while its message box is open).
    virtual void Refuse(std::string_view message) = 0;

    // Around each stretch of the engine's work, on every way out of it: the
    // window's hourglass, and during "Cipher" its fields made read-only.
    virtual void BeginWork(Work) {}
    virtual void EndWork(Work) {}
    // Between the blocks of a long "Cipher", and between the passes that
    // reorder its figures: the window lets its events run, the page reports
    // progress. velmora-cli does neither.
    virtual void BetweenBlocks() {}
    virtual void BetweenPasses() {}
    // Whether the strong cipher's key stretch, which takes a good part of a
    // second in one piece, runs on a second thread while this one calls
    // BetweenBlocks every few milliseconds, in "Cipher" and "Decode" alike:
    // the windows, so that they keep painting. Not velmora-cli, which has
    // nothing to do meanwhile, nor the page, whose engine has no threads and
    // already runs apart from the page.
    virtual bool WaitsOnStrongStretch() const { return false; }
    // Once the text is ciphered and freed, before the result is handed
    // back, with the work still on: after a long "Cipher" the window lets
    // its events run once more so that a huge result does not freeze it
    // before the field shows it.
    virtual void Ciphered() {}
};

struct FlowResult {
    enum class End {
        Done,    // `text` is the result
        Nothing, // an empty text to cipher: nothing is said, nothing changes
        Refused, // the message went to FlowHooks::Refuse
    };
    End end = End::Nothing;
    std::u16string text;
};

// "Cipher": an empty text ends the command at once; then the table rule (or,
// strong, the code's own check); then the engine. The text is wiped and freed as soon as it is
// ciphered, before the caller takes the result: velmora-cli, which holds nothing else, so keeps its
// peak at the text and its figures, not at both plus a copy.
FlowResult CipherFlow(CodeTable& table, std::u16string text, const CipherOptions& options,
                      FlowHooks& hooks);

// "Decode": too few figures end the command before the table is looked at;
// then, by the number of figures, either the strong engine with the code's
// own check or the table rule and the classic engine; each decodes inside
// the text's own memory, and nothing comes back unless all of it does.
FlowResult DecodeFlow(CodeTable& table, std::u16string text, FlowHooks& hooks);

// A secret string (a code, a text) to give to the flow, which wipes what it
// gets: a copy comes back, and `secret` is wiped and emptied. A move would
// leave a short string's characters behind in the emptied object.
std::u16string HandOver(std::u16string& secret);

} // namespace velmora::core
