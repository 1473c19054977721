// The one "Cipher" and "Decode" flow that the windows, velmora-cli and the
// page run: the order of its checks, when it asks for the code, and what it
// tells its caller when.
#include "core/CipherFlow.h"
#include "core/Messages.h"

#include "EngineText.h"
#include "TestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using core::FlowResult;
using core::Work;

// Writes down every call of the flow, in order.
class LoggedHooks final : public core::FlowHooks {
  public:
    bool CodeChanged() override {
        log.emplace_back("changed?");
        return changed;
    }
    std::u16string Code() override {
        log.emplace_back("code");
        return code;
    }
    void CodeTaken() override { log.emplace_back("taken"); }
    void Refuse(std::string_view message) override {
        log.push_back("refuse: " + std::string(message));
    }
    void BeginWork(Work work) override {
        log.push_back("begin " + Name(work));
        working = true;
    }
    void EndWork(Work work) override {
        log.push_back("end " + Name(work));
        working = false;
    }
    void BetweenBlocks() override {
        ++blocks;
        blocksOutsideWork += working ? 0 : 1;
    }
    void BetweenPasses() override { ++passes; }
    void Ciphered() override { log.emplace_back("ciphered"); }
    bool WaitsOnStrongStretch() const override { return waits; }

    bool changed = true;
    bool waits = false;
    bool working = false;
    int blocksOutsideWork = 0;
    std::u16string code = u"code";
    std::vector<std::string> log;
    int blocks = 0;
    int passes = 0;

  private:
    static std::string Name(Work work) {
        switch (work) {
        case Work::BuildTable:
            return "build";
        case Work::Cipher:
            return "cipher";
        case Work::Decode:
            return "decode";
        }
        return "?";
    }
};

using Log = std::vector<std::string>;

core::CipherOptions Lines() {
    core::CipherOptions options;
    options.lines = true;
    return options;
}

TEST(CipherFlow, AnEmptyTextEndsBeforeTheCodeIsLookedAt) {
    CodeTable table;
    LoggedHooks hooks;
    hooks.code = u"";
    const FlowResult result = core::CipherFlow(table, u"", {}, hooks);
    EXPECT_EQ(result.end, FlowResult::End::Nothing);
    EXPECT_EQ(hooks.log, Log{});
    EXPECT_FALSE(table.Built());
}

TEST(CipherFlow, CiphersAfterBuildingTheTableAndTakesTheCode) {
    CodeTable table;
    LoggedHooks hooks;
    const FlowResult result = core::CipherFlow(table, u"text", Lines(), hooks);
    ASSERT_EQ(result.end, FlowResult::End::Done);
    EXPECT_EQ(Show(result.text), Show(Ciphered(u"code", u"text", true)));
    EXPECT_EQ(hooks.log, (Log{"changed?", "begin build", "code", "end build", "taken",
                              "begin cipher", "ciphered", "end cipher"}));
}

TEST(CipherFlow, AnUnchangedCodeWithATableIsNotAskedFor) {
    CodeTable table;
    LoggedHooks hooks;
    core::CipherFlow(table, u"text", {}, hooks);
    hooks.log.clear();
    hooks.changed = false;
    hooks.code = u"another code, never read";
    const FlowResult result = core::DecodeFlow(table, Ciphered(u"code", u"text", false), hooks);
    ASSERT_EQ(result.end, FlowResult::End::Done);
    EXPECT_EQ(Show(result.text), "text");
    EXPECT_EQ(hooks.log, (Log{"changed?", "taken", "begin decode", "end decode"}));
}

// A table never built is built whatever the caller says of the code.
TEST(CipherFlow, NoTableYetIsBuiltEvenForAnUnchangedCode) {
    CodeTable table;
    LoggedHooks hooks;
    hooks.changed = false;
    EXPECT_EQ(core::CipherFlow(table, u"text", {}, hooks).end, FlowResult::End::Done);
    EXPECT_TRUE(table.Built());
}

TEST(CipherFlow, AFailedBuildKeepsThePreviousTable) {
    CodeTable table;
    LoggedHooks hooks;
    core::CipherFlow(table, u"text", {}, hooks);
    hooks.code = u"   ";
    EXPECT_EQ(core::CipherFlow(table, u"text", {}, hooks).end, FlowResult::End::Refused);
    hooks.changed = false;
    const FlowResult result = core::CipherFlow(table, u"text", {}, hooks);
    ASSERT_EQ(result.end, FlowResult::End::Done);
    EXPECT_EQ(Show(result.text), Show(Ciphered(u"code", u"text", false)));
}

TEST(CipherFlow, ALongTextPausesBetweenBlocksAndPasses) {
    CodeTable table;
    LoggedHooks hooks;
    const std::u16string text(3 * 6144 + 1, u'a');
    const FlowResult result = core::CipherFlow(table, text, {}, hooks);
    ASSERT_EQ(result.end, FlowResult::End::Done);
    EXPECT_GE(hooks.blocks, 3);
    EXPECT_GE(hooks.passes, 1);
    EXPECT_EQ(Show(result.text), Show(Ciphered(u"code", text, false)));
}

// The strong cipher at the cheapest stretch: the flow around it is the point.
core::CipherOptions Strong(bool lines = false) {
    core::CipherOptions options;
    options.lines = lines;
    options.strong = true;
    options.strongOptions.cost = {1, 3};
    return options;
}

// Strong figures from the flow, as a window would hold them.
std::u16string StrongText(std::u16string_view code, std::u16string_view text, bool lines) {
    CodeTable table;
    LoggedHooks hooks;
    hooks.code = code;
    FlowResult result = core::CipherFlow(table, std::u16string(text), Strong(lines), hooks);
    EXPECT_EQ(result.end, FlowResult::End::Done);
    return std::move(result.text);
}

// The strong cipher takes the code itself: the table is neither built nor
// said to stand, so the next classic command still builds it.
TEST(StrongFlow, CiphersWithoutTheTableAndDecodeTakesItBackUnasked) {
    for (const bool lines : {false, true}) {
        CodeTable table;
        LoggedHooks hooks;
        const std::u16string text = u"A text\r\n with \u00e9 and \xd800 alone";
        const FlowResult ciphered = core::CipherFlow(table, text, Strong(lines), hooks);
        ASSERT_EQ(ciphered.end, FlowResult::End::Done);
        EXPECT_EQ(hooks.log, (Log{"code", "begin cipher", "ciphered", "end cipher"}));
        EXPECT_FALSE(table.Built());
        EXPECT_TRUE(IsStrongFigureCount(CountFigures(ciphered.text)));
        EXPECT_EQ(ciphered.text.substr(0, 2), u"\r\n");
        EXPECT_EQ(ciphered.text.find(u"\r\n", 2) != std::u16string::npos, lines);

        hooks.log.clear();
        hooks.changed = false; // a strong text asks for the code whatever
        const FlowResult decoded = core::DecodeFlow(table, ciphered.text, hooks);
        ASSERT_EQ(decoded.end, FlowResult::End::Done);
        EXPECT_EQ(decoded.text, text);
        EXPECT_EQ(hooks.log, (Log{"code", "begin decode", "end decode"}));
        EXPECT_FALSE(table.Built());
    }
}

// A stretch of 64 MiB, two passes: long enough for several waits.
core::CipherOptions StrongWaited() {
    core::CipherOptions options = Strong();
    options.strongOptions.cost = {2, 16};
    options.strongOptions.random = [](void* buffer, std::size_t size) {
        std::fill_n(static_cast<unsigned char*>(buffer), size, 0x5A);
    };
    return options;
}

// Hooks that wait are called between blocks while the strong key is
// stretched, inside the work, and the figures and the decoded text are
// those made without waiting.
TEST(StrongFlow, HooksThatWaitHearFromTheStretchAndGetTheSameResults) {
    const std::u16string text = u"A text\r\n to wait for";
    CodeTable table;
    LoggedHooks alone;
    const FlowResult figures = core::CipherFlow(table, text, StrongWaited(), alone);
    ASSERT_EQ(figures.end, FlowResult::End::Done);
    EXPECT_EQ(alone.blocks, 0);

    LoggedHooks waiting;
    waiting.waits = true;
    const FlowResult waited = core::CipherFlow(table, text, StrongWaited(), waiting);
    EXPECT_EQ(waited.text, figures.text);
    const int cipherBlocks = waiting.blocks;
    EXPECT_GE(cipherBlocks, 1);

    const FlowResult decoded = core::DecodeFlow(table, waited.text, waiting);
    ASSERT_EQ(decoded.end, FlowResult::End::Done);
    EXPECT_EQ(decoded.text, text);
    EXPECT_GE(waiting.blocks, cipherBlocks + 1);
    EXPECT_EQ(waiting.blocksOutsideWork, 0);
    EXPECT_EQ(waiting.log, (Log{"code", "begin cipher", "ciphered", "end cipher", "code",
                                "begin decode", "end decode"}));
}

// The work's end is told on every way out, an exception between blocks or
// during the strong stretch's wait included.
TEST(CipherFlow, AnErrorMidWayStillEndsTheWork) {
    struct Throwing final : core::FlowHooks {
        bool CodeChanged() override { return true; }
        std::u16string Code() override { return u"code"; }
        void Refuse(std::string_view) override {}
        void BeginWork(Work) override { ++open; }
        void EndWork(Work) override { --open; }
        void BetweenBlocks() override { throw std::bad_alloc(); }
        bool WaitsOnStrongStretch() const override { return true; }
        int open = 0;
    };
    LoggedHooks maker;
    CodeTable table;
    const std::u16string strongText = core::CipherFlow(table, u"text", StrongWaited(), maker).text;
    const std::function<FlowResult(core::FlowHooks&)> runs[] = {
        [&](core::FlowHooks& hooks) {
            return core::CipherFlow(table, std::u16string(2 * 6144, u'a'), {}, hooks);
        },
        [&](core::FlowHooks& hooks) {
            return core::CipherFlow(table, u"text", StrongWaited(), hooks);
        },
        [&](core::FlowHooks& hooks) { return core::DecodeFlow(table, strongText, hooks); },
    };
    for (const auto& run : runs) {
        Throwing hooks;
        EXPECT_THROW(run(hooks), std::bad_alloc);
        EXPECT_EQ(hooks.open, 0);
    }
}

TEST(StrongFlow, TheSameTextAndCodeGiveDifferentFiguresEveryTime) {
    EXPECT_NE(StrongText(u"code", u"text", false), StrongText(u"code", u"text", false));
}

// A strong command between classic ones changes nothing of theirs: the
// table of the last classic code serves on, and a code changed since is
// still built before the next classic command.
TEST(StrongFlow, LeavesTheClassicTableAndItsRuleAsTheyWere) {
    CodeTable table;
    LoggedHooks hooks;
    core::CipherFlow(table, u"text", {}, hooks);
    hooks.changed = false;
    hooks.code = u"a strong code";
    ASSERT_EQ(core::CipherFlow(table, u"text", Strong(), hooks).end, FlowResult::End::Done);
    hooks.log.clear();
    FlowResult classic = core::CipherFlow(table, u"text", {}, hooks);
    EXPECT_EQ(Show(classic.text), Show(Ciphered(u"code", u"text", false)));
    EXPECT_EQ(hooks.log, (Log{"changed?", "taken", "begin cipher", "ciphered", "end cipher"}));

    hooks.changed = true;
    hooks.log.clear();
    ASSERT_EQ(core::CipherFlow(table, u"text", Strong(), hooks).end, FlowResult::End::Done);
    EXPECT_EQ(hooks.log, (Log{"code", "begin cipher", "ciphered", "end cipher"})); // not "taken"
    classic = core::CipherFlow(table, u"text", {}, hooks);
    EXPECT_EQ(Show(classic.text), Show(Ciphered(u"a strong code", u"text", false)));
}

enum class Run { Cipher, StrongCipher, Decode };

struct RefusalCase {
    const char* name;
    Run run;
    std::u16string text; // for a strong decode: a strong text under "code", as changed
    std::u16string code;
    Log log;
};

std::u16string Changed(std::u16string text, std::size_t at, char16_t figure) {
    text[at] = figure;
    return text;
}

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Each message comes at its place in the order, the strong cipher's in the
// classic order too, with nothing after it and nothing of the text in the
// result; the decode's checks come before the code is asked for, and a wrong
// code's message while the work is still on. The table stands only where the
// flow took the code, so a strong command never leaves one behind.
TEST_P(RefusalTest, SaysItsMessageAtItsPlace) {
    const RefusalCase& refusal = GetParam();
    CodeTable table;
    LoggedHooks hooks;
    hooks.code = refusal.code;
    FlowResult result;
    switch (refusal.run) {
    case Run::Cipher:
        result = core::CipherFlow(table, refusal.text, {}, hooks);
        break;
    case Run::StrongCipher:
        result = core::CipherFlow(table, refusal.text, Strong(), hooks);
        break;
    case Run::Decode:
        result = core::DecodeFlow(table, refusal.text, hooks);
        break;
    }
    // An empty text says nothing and ends the command.
    EXPECT_EQ(result.end,
              refusal.log.empty() ? FlowResult::End::Nothing : FlowResult::End::Refused);
    EXPECT_TRUE(result.text.empty());
    EXPECT_EQ(hooks.log, refusal.log);
    EXPECT_EQ(table.Built(), std::ranges::count(refusal.log, "taken") == 1);
}

const std::u16string kStrong = StrongText(u"code", u"secret", false);
const Log kStrongWrong{"code", "begin decode",
                       "refuse: With this code the text will not be decoded", "end decode"};
const Log kBuildNoCode{"changed?", "begin build", "code", "end build", "refuse: There is no code"};

INSTANTIATE_TEST_SUITE_P(
    Messages, RefusalTest,
    ::testing::Values(
        RefusalCase{"CipherNoCode", Run::Cipher, u"text", u" \r\n ", kBuildNoCode},
        RefusalCase{"DecodeNoFigures",
                    Run::Decode,
                    u"no figures",
                    u"",
                    {"refuse: There is no ciphered text"}},
        RefusalCase{"DecodeSevenFigures",
                    Run::Decode,
                    u"1234567",
                    u"",
                    {"refuse: Not enough the ciphered text."}},
        RefusalCase{"DecodeNoCode", Run::Decode, u"12345678", u"", kBuildNoCode},
        RefusalCase{"DecodeWrongCode",
                    Run::Decode,
                    u"1234567812345678",
                    u"code",
                    {"changed?", "begin build", "code", "end build", "taken", "begin decode",
                     "refuse: With this code the text will not be decoded", "end decode"}},
        RefusalCase{"StrongCipherNoCode",
                    Run::StrongCipher,
                    u"text",
                    u" \r\n ",
                    {"code", "refuse: There is no code"}},
        RefusalCase{"StrongCipherEmptyText", Run::StrongCipher, u"", u"", {}},
        RefusalCase{"StrongDecodeNoCode",
                    Run::Decode,
                    kStrong,
                    u"\r\n",
                    {"code", "refuse: There is no code"}},
        RefusalCase{"StrongDecodeWrongCode", Run::Decode, kStrong, u"Code", kStrongWrong},
        // A classic text cut to a count no classic text has: the strong
        // decode's refusal, never the newer version's message.
        RefusalCase{"DecodeCutClassicText", Run::Decode, u"123456789", u"code", kStrongWrong},
        RefusalCase{"DecodeCutClassicTextOfAnotherFirstFigure", Run::Decode, u"923456789", u"code",
                    kStrongWrong},
        RefusalCase{"DecodeClassicTextLessItsLastFigure", Run::Decode,
                    Ciphered(u"code", u"a longer text", false).substr(0, 2 + 8 * 13 - 1), u"code",
                    kStrongWrong},
        RefusalCase{"StrongDecodeFigureChanged", Run::Decode,
                    Changed(kStrong, kStrong.size() - 1, kStrong.back() == u'1' ? u'2' : u'1'),
                    u"code", kStrongWrong},
        RefusalCase{"StrongDecodeNewerVersion",
                    Run::Decode,
                    Changed(kStrong, 2, u'2'),
                    u"code",
                    {"code", "begin decode", "refuse: This text was ciphered by a newer Velmora",
                     "end decode"}}),
    [](const ::testing::TestParamInfo<RefusalCase>& c) { return std::string(c.param.name); });

TEST(CipherFlow, HandOverEmptiesTheSecretAndGivesItsText) {
    for (const std::u16string& secret : {std::u16string(u"short"), std::u16string(500, u'k')}) {
        std::u16string held = secret;
        const std::u16string given = core::HandOver(held);
        EXPECT_EQ(given, secret);
        EXPECT_TRUE(held.empty());
    }
}

} // namespace
} // namespace velmora::test
