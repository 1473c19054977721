// The key's stretch on a second thread while the caller waits: the same
// figures and texts as without waiting, the waiting called on the caller's
// own thread, and a waiting that throws leaves nothing running behind it.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "StrongSupport.h"

namespace {

using velmora::StrongCipher;
using velmora::StrongCipherTextFormatted;
using velmora::StrongDecodeCipheredText;
using velmora::StrongDecodeFigures;
using velmora::StrongOptions;
using velmora::StrongStatus;
using velmora::StrongWaiting;
using velmora::strongtest::FixedRandom;

// A stretch long enough (64 MiB, two passes) that the caller waits several
// times, yet well within what a decode accepts.
constexpr velmora::StrongCost WaitedCost{2, 16};

const std::u16string kText = u"Meet at the old mill\r\nat noon \xd83d\xde00";
const std::u16string kCode = u"grey heron";

StrongOptions Waited(StrongWaiting waiting = {}) {
    StrongOptions options{WaitedCost, FixedRandom};
    options.waiting = std::move(waiting);
    return options;
}

// Counts its calls and checks that each comes on the thread that made it.
struct WaitCounter {
    std::thread::id caller = std::this_thread::get_id();
    int calls = 0;
    bool elsewhere = false;
    StrongWaiting Waiting() {
        return [this] {
            ++calls;
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
        };
    }
};

struct Case {
    const char* name;
    // Runs the engine with the given waiting; what it gives, as text.
    std::function<std::u16string(const StrongWaiting&)> run;
};

std::u16string Widen(const std::string& figures) {
    return std::u16string(figures.begin(), figures.end());
}

std::vector<Case> Cases() {
    const std::string figures = StrongCipher(kText, kCode, Waited());
    return {
        {"Figures",
         [](const StrongWaiting& w) { return Widen(StrongCipher(kText, kCode, Waited(w))); }},
        {"TextForm",
         [](const StrongWaiting& w) {
             return StrongCipherTextFormatted(kText, kCode, true, Waited(w));
         }},
        {"DecodeFigures",
         [figures](const StrongWaiting& w) {
             const auto decoded = StrongDecodeFigures(figures, kCode, {}, w);
             EXPECT_EQ(decoded.status, StrongStatus::Ok);
             return decoded.text;
         }},
        {"DecodeText",
         [figures](const StrongWaiting& w) {
             const auto decoded = StrongDecodeCipheredText(Widen(figures), kCode, {}, w);
             EXPECT_EQ(decoded.status, StrongStatus::Ok);
             return decoded.text;
         }},
        {"DecodeWrongCode",
         [figures](const StrongWaiting& w) {
             const auto decoded = StrongDecodeFigures(figures, u"grey herons", {}, w);
             EXPECT_EQ(decoded.status, StrongStatus::WrongCode);
             return decoded.text;
         }},
    };
}

TEST(StrongWaiting, SameResultsAsWithoutAndCalledOnTheCallersThread) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::u16string alone = c.run({});
        WaitCounter counter;
        EXPECT_EQ(c.run(counter.Waiting()), alone);
        EXPECT_GE(counter.calls, 1);
        EXPECT_FALSE(counter.elsewhere);
    }
    // And the figures of a stretch that was waited on decode to the text.
    const std::string figures = StrongCipher(kText, kCode, Waited());
    EXPECT_EQ(StrongDecodeFigures(figures, kCode).text, kText);
}

// What a waiting throws comes out once the stretch is over (a thread still
// running then would end the program), and the engine works on afterwards.
TEST(StrongWaiting, AThrowingWaitingPropagatesAndTheEngineGoesOn) {
    struct Stop : std::runtime_error {
        Stop() : std::runtime_error("stop") {}
    };
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        EXPECT_THROW(c.run([&calls] {
            ++calls;
            throw Stop();
        }),
                     Stop);
        EXPECT_EQ(calls, 1);
        WaitCounter counter;
        EXPECT_EQ(c.run(counter.Waiting()), c.run({}));
    }
}

} // namespace
