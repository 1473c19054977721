// The code digit table and the engine's working buffers are key material:
// they must hold only zeros when their memory goes back to the allocator,
// on every way out, a failed allocation included.
//
// AllocHook hands out zero-filled blocks and shows each block to the test
// before it is freed, so a block that is freed with anything but zeros in
// it held data that was not wiped. Figure strings are the one exception:
// they are the ciphered text itself and no secret.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "AllocHook.h"
#include "CipherSteps.h"

namespace {

using namespace velmora;

struct Freed {
    std::size_t blocks = 0;
    std::size_t notWiped = 0;   // held anything but zeros
    std::size_t notFigures = 0; // held anything but zeros and figures 1 to 9
};

void Inspect(const unsigned char* block, std::size_t size, void* context) {
    auto& freed = *static_cast<Freed*>(context);
    ++freed.blocks;
    const auto* end = block + size;
    if (std::any_of(block, end, [](unsigned char c) { return c != 0; })) {
        ++freed.notWiped;
    }
    if (std::any_of(block, end, [](unsigned char c) { return c != 0 && (c < '1' || c > '9'); })) {
        ++freed.notFigures;
    }
}

// Watches every free while it lives.
class WatchedFrees {
  public:
    WatchedFrees() { test::WatchFrees(&Inspect, &freed_); }
    ~WatchedFrees() { test::WatchFrees(nullptr, nullptr); }
    WatchedFrees(const WatchedFrees&) = delete;
    WatchedFrees& operator=(const WatchedFrees&) = delete;
    const Freed& freed() const { return freed_; }

  private:
    Freed freed_;
};

// Letters only, so that a block of it never looks like a figure string.
std::u16string Letters(std::size_t n) {
    std::u16string text;
    for (std::size_t i = 0; i < n; ++i) {
        text += static_cast<char16_t>(i % 61 == 60 ? u'\n' : u'a' + i % 26);
    }
    return text;
}

struct CodeCase {
    const char* name;
    std::u16string code;
};

const CodeCase Codes[] = {
    {"one letter, 1 block", u"a"},
    {"spaces and lines, 2 blocks", u"\u00FF \u00FE\r\nsecret"},
    {"3 blocks", u"\uFFFF"},
    {"long code, 3 blocks", std::u16string(20000, u'\u0F0F')},
};

TEST(Wipe, TheWatcherSeesDataThatIsNotWiped) {
    std::optional<std::u16string> plain(std::in_place, 100, u'k');
    WatchedFrees watch;
    plain.reset();
    EXPECT_EQ(watch.freed().blocks, 1U);
    EXPECT_EQ(watch.freed().notWiped, 1U);
}

TEST(Wipe, BuildRebuildMoveAndDestroyFreeOnlyZeros) {
    for (const auto& c : Codes) {
        SCOPED_TRACE(c.name);
        std::optional<CodeTable> table(std::in_place);
        {
            WatchedFrees watch;
            BuildCodeDigits(*table, c.code);
            // code characters, their scrambled copy, two digit strings
            EXPECT_GE(watch.freed().blocks, 4U);
            EXPECT_EQ(watch.freed().notWiped, 0U) << "first build";
        }
        {
            WatchedFrees watch;
            BuildCodeDigits(*table, u"another code");
            EXPECT_GE(watch.freed().blocks, 6U); // and the old table's two arrays
            EXPECT_EQ(watch.freed().notWiped, 0U) << "rebuild";
        }
        CodeTable other;
        BuildCodeDigits(other, c.code);
        {
            WatchedFrees watch;
            *table = std::move(other);
            EXPECT_EQ(watch.freed().blocks, 2U);
            EXPECT_EQ(watch.freed().notWiped, 0U) << "move over a built table";
        }
        {
            WatchedFrees watch;
            table.reset();
            EXPECT_EQ(watch.freed().blocks, 2U);
            EXPECT_EQ(watch.freed().notWiped, 0U) << "destruction";
        }
    }
}

// Whichever allocation fails, what was built so far is wiped and the
// previous table is still there, whole.
TEST(Wipe, AFailedBuildFreesOnlyZerosAndKeepsThePreviousTable) {
    for (const auto& c : Codes) {
        SCOPED_TRACE(c.name);
        CodeTable table;
        BuildCodeDigits(table, u"previous");
        const auto digits = table.CodeDigits;
        const auto shifts = table.CodeShifts;
        const std::size_t before = test::AllocationCount();
        {
            CodeTable counted;
            BuildCodeDigits(counted, c.code);
        }
        const std::size_t allocations = test::AllocationCount() - before;
        ASSERT_GE(allocations, 6U);
        for (std::size_t k = 1; k <= allocations; ++k) {
            SCOPED_TRACE("failing allocation " + std::to_string(k));
            WatchedFrees watch;
            test::FailAllocation(k);
            EXPECT_THROW(BuildCodeDigits(table, c.code), std::bad_alloc);
            test::FailAllocation(0);
            EXPECT_EQ(watch.freed().notWiped, 0U);
            EXPECT_TRUE(table.CodeDigits == digits);
            EXPECT_EQ(table.CodeShifts, shifts);
        }
    }
}

// Both ways of ciphering and both ways of decoding, the window's and the
// command-line tool's. The ciphered text is on one line: a text in lines
// holds CR LF, which a freed copy of it may keep and which is no secret.
struct Decoder {
    const char* name;
    std::optional<std::u16string> (*decode)(const CodeTable&, const Figures&);
};

const Decoder Decoders[] = {
    {"DecodeFigures", [](const CodeTable& t, const Figures& f) { return DecodeFigures(t, f); }},
    {"DecodeCipheredText",
     [](const CodeTable& t, const Figures& f) {
         return DecodeCipheredText(t, FormatCipheredText(f, false));
     }},
};

TEST(Wipe, CipherAndDecodeFreeOnlyFiguresAndZeros) {
    CodeTable table;
    BuildCodeDigits(table, u"\u00FF"); // 2 blocks: the toggle stream restarts per text block
    const std::u16string text = Letters(6144 + 100);
    Figures figures;
    {
        WatchedFrees watch;
        figures = CipherText(table, text);
        EXPECT_GE(watch.freed().blocks, 1U);
        EXPECT_EQ(watch.freed().notFigures, 0U) << "CipherText";
    }
    {
        std::u16string formatted; // the caller's: freed outside the watch
        WatchedFrees watch;
        formatted = CipherTextFormatted(table, text, true);
        EXPECT_EQ(watch.freed().notFigures, 0U) << "CipherTextFormatted";
    }

    // Spoil one pair of the second text block: the first block decodes and
    // its text must be wiped when the run fails.
    Figures spoiled = figures;
    RestoreFigureOrder(table, spoiled);
    const std::size_t at = spoiled.size() - 4;
    spoiled[at] = spoiled[at + 1] = '1';
    while (true) {
        Figures arranged = spoiled;
        ArrangeFigures(table, arranged);
        if (!DecodeFigures(table, arranged)) {
            spoiled = arranged;
            break;
        }
        ASSERT_LT(spoiled[at], '9') << "every doubled pair decoded";
        ++spoiled[at];
        ++spoiled[at + 1];
    }

    for (const Decoder& d : Decoders) {
        SCOPED_TRACE(d.name);
        std::optional<std::u16string> decoded; // the caller's: freed outside the watch
        {
            WatchedFrees watch;
            decoded = d.decode(table, figures);
            EXPECT_EQ(watch.freed().notFigures, 0U) << "decode";
        }
        EXPECT_EQ(decoded, text);
        WatchedFrees watch;
        EXPECT_FALSE(d.decode(table, spoiled));
        EXPECT_GE(watch.freed().blocks, 2U); // figures and the text so far
        EXPECT_EQ(watch.freed().notFigures, 0U) << "decode failing in the last block";
    }
}

// The byte block lives on the stack. A probe reads the stack just below the
// caller's frame, where the frames of the functions it called lay; a control
// shows first that the probe finds what an unwiped buffer leaves there.
constexpr std::size_t ProbeSize = 256 * 1024;

[[gnu::noinline]] bool StackHolds(const std::string& pattern) {
    std::array<char, ProbeSize> probe; // left uninitialised on purpose
    __asm__ __volatile__("" : : "r"(probe.data()) : "memory");
    return std::search(probe.begin(), probe.end(), pattern.begin(), pattern.end()) != probe.end();
}

[[gnu::noinline]] void LeaveOnStack(const std::string& pattern) {
    std::array<char, 12288> buffer{};
    std::copy(pattern.begin(), pattern.end(), buffer.begin());
    __asm__ __volatile__("" : : "r"(buffer.data()) : "memory");
}

std::string Bytes(std::u16string_view units) {
    std::string bytes;
    for (char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

TEST(Wipe, TheByteBlockIsWipedFromTheStack) {
    CodeTable table;
    BuildCodeDigits(table, u"stack");
    const std::u16string text = Letters(3000);

    // What ciphering leaves in its block: the text's bytes after the toggles.
    std::string toggled = Bytes(text);
    ToggleState state = StartToggles(table, toggled.size());
    ApplyToggles(table, state, reinterpret_cast<std::uint8_t*>(toggled.data()), toggled.size());
    // What decoding leaves in its block: the text's bytes.
    const std::string plain = Bytes(text);
    const std::string toggledProbe = toggled.substr(1000, 64);
    const std::string plainProbe = plain.substr(1000, 64);

    LeaveOnStack(plainProbe);
    if (!StackHolds(plainProbe)) {
        GTEST_SKIP() << "the probe cannot see dead stack frames in this build";
    }
    LeaveOnStack(std::string(64, '\0')); // the control's own trace, gone

    const Figures figures = CipherText(table, text);
    EXPECT_FALSE(StackHolds(toggledProbe)) << "cipher";
    EXPECT_EQ(DecodeFigures(table, figures), text);
    EXPECT_FALSE(StackHolds(plainProbe)) << "decode";
}

} // namespace
