// Memory that runs out while ciphering or decoding a long text: the caller
// gets std::bad_alloc and nothing else, and the table serves the next run.
#include <gtest/gtest.h>

#include <string>

#include "AllocHook.h"
#include "CipherSteps.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#endif

namespace {

using namespace velmora;

std::u16string MixedText(std::size_t n) {
    std::u16string text;
    for (std::size_t i = 0; i < n; ++i) {
        text += static_cast<char16_t>(i % 50 == 49 ? u'\r' : 0x20 + (i * 7919) % 0x2000);
    }
    return text;
}

// Counts the allocations of `run`, then makes each of them fail in turn.
template <class Run> void FailEachAllocation(const char* what, Run run) {
    const std::size_t before = test::AllocationCount();
    run();
    const std::size_t allocations = test::AllocationCount() - before;
    ASSERT_GE(allocations, 1U) << what;
    for (std::size_t k = 1; k <= allocations; ++k) {
        SCOPED_TRACE(std::string(what) + ", failing allocation " + std::to_string(k));
        test::FailAllocation(k);
        EXPECT_THROW(run(), std::bad_alloc);
        test::FailAllocation(0);
    }
}

TEST(OutOfMemory, EveryAllocationOfCipherAndDecodeFailsWithBadAllocAndTheTableStillServes) {
    CodeTable table;
    BuildCodeDigits(table, u"\uFFFF");                   // 3 blocks
    const std::u16string text = MixedText(2 * 6144 + 7); // three text blocks
    const Figures figures = CipherText(table, text);
    int pauses = 0;
    const BetweenBlocks pause = [&pauses] { ++pauses; };

    FailEachAllocation("cipher", [&] { CipherText(table, text, pause); });
    FailEachAllocation("cipher formatted", [&] { CipherTextFormatted(table, text, true, pause); });
    FailEachAllocation("decode", [&] { DecodeFigures(table, figures); });
    const std::u16string formatted = FormatCipheredText(figures, true);
    FailEachAllocation("decode formatted",
                       [&] { DecodeCipheredText(table, std::u16string(formatted)); });
    FailEachAllocation("gather", [&] { GatherFigures(FormatCipheredText(figures, true)); });

    EXPECT_EQ(CipherText(table, text), figures);
    EXPECT_EQ(DecodeFigures(table, figures), text);
    EXPECT_EQ(DecodeCipheredText(table, std::u16string(formatted)), text);
}

// A window that lets the user's events run between blocks may itself run
// out of memory there; the run ends with that exception, nothing else.
TEST(OutOfMemory, AFailureBetweenBlocksEndsTheRun) {
    CodeTable table;
    BuildCodeDigits(table, u"code");
    const std::u16string text = MixedText(6144 * 3);
    int pauses = 0;
    EXPECT_THROW(CipherText(table, text,
                            [&pauses] {
                                if (++pauses == 2) {
                                    throw std::bad_alloc();
                                }
                            }),
                 std::bad_alloc);
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(DecodeFigures(table, CipherText(table, text)), text);
}

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define VELMORA_ADDRESS_LIMIT_WORKS 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#undef VELMORA_ADDRESS_LIMIT_WORKS
#endif
#endif

#if defined(VELMORA_ADDRESS_LIMIT_WORKS)
// The real thing, in a child process: its address space is capped just
// above what it uses, so that the figures of a long text do not fit.
std::size_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Exits 0 when the cipher of a long text fails with std::bad_alloc and a
// short one still works afterwards.
[[noreturn]] void CipherBeyondTheLimit() {
    CodeTable table;
    BuildCodeDigits(table, u"code");
    const std::u16string text(std::size_t{24} << 20, u'x'); // 48 MB; its figures 192 MB
    const rlim_t cap = AddressSpaceInUse() + (std::size_t{128} << 20);
    const rlimit limit{cap, cap};
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        std::_Exit(3);
    }
    try {
        CipherText(table, text);
        std::_Exit(1);
    } catch (const std::bad_alloc&) {
    }
    const bool serves = DecodeFigures(table, CipherText(table, u"still there")) == u"still there";
    std::_Exit(serves ? 0 : 2);
}

// Whether this system holds a process to the address-space limit it sets.
// A user-mode emulator (the 32-bit build's tests run under one) takes the
// limit and keeps it from its own memory, and the limit reads back as it
// was; such an emulator cannot start the program again for a death test
// either.
bool AddressLimitHolds() {
    const pid_t child = fork();
    if (child == 0) {
        const rlim_t cap = rlim_t{1} << 30;
        const rlimit limit{cap, cap};
        rlimit now{};
        const bool held = setrlimit(RLIMIT_AS, &limit) == 0 && getrlimit(RLIMIT_AS, &now) == 0 &&
                          now.rlim_cur == cap;
        std::_Exit(held ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST(OutOfMemoryDeathTest, ALongTextBeyondTheAddressSpaceLimitGivesBadAlloc) {
    if (!AddressLimitHolds()) {
        GTEST_SKIP() << "this system does not hold a process to an address-space limit "
                        "(as under a user-mode emulator)";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CipherBeyondTheLimit(), ::testing::ExitedWithCode(0), "");
}
#endif

} // namespace
