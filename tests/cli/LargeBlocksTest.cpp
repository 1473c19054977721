// The programs' operator new: small blocks from malloc, large ones mapped
// apart, the last one given back kept for the next. Every size must give
// writable memory of its full length, aligned as operator new promises, and
// a size no machine has must fail cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "Sanitizers.h"

namespace {

TEST(LargeBlocks, EverySizeIsWritableToItsEndAndAligned) {
    constexpr std::size_t large = std::size_t{1} << 20;
    const std::size_t sizes[] = {1,
                                 16,
                                 4096,
                                 large - 17,
                                 large - 16,
                                 large - 1,
                                 large,
                                 large + 1,
                                 (std::size_t{2} << 20) * 3 - 16,
                                 std::size_t{64} << 20};
    for (std::size_t size : sizes) {
        auto* block = new unsigned char[size];
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0U) << size;
        block[size - 1] = 2;
        block[0] = 1;
        EXPECT_EQ(block[size - 1], size == 1 ? 1 : 2) << size;
        delete[] block;

        void* plain = ::operator new(size);
        static_cast<unsigned char*>(plain)[size - 1] = 3;
        ::operator delete(plain, size);
    }
}

// A kept block serves a smaller request cut to its size, wiped of what it
// held (the code or the text), and a kept block too small for a request goes
// back to the system: each must still be writable to its end and given back
// without harm. A wrong length in either cut would fault here or at the next
// mapping.
TEST(LargeBlocks, TheBlockGivenBackLastServesTheNextLargeRequest) {
#if defined(VELMORA_ASAN)
    GTEST_SKIP() << "the sanitizer's own operator new is in use";
#endif
    constexpr std::size_t MiB = std::size_t{1} << 20;
    struct Step {
        std::size_t size;
        bool sameBlock; // the one given back just before, cut to size
    };
    const Step steps[] = {
        {8 * MiB, false}, {3 * MiB, true},   {6 * MiB, false},
        {6 * MiB, true},  {64 * MiB, false}, // too large to keep
        {2 * MiB, false}, {MiB, true},       {4 * MiB - 16, false},
    };
    unsigned char* previous = nullptr;
    for (const Step& step : steps) {
        auto* block = new unsigned char[step.size];
        // A fresh mapping may land where the last one was, so only reuse
        // is certain to show.
        if (step.sameBlock) {
            EXPECT_EQ(block, previous) << step.size;
            EXPECT_TRUE(
                std::all_of(block, block + step.size, [](unsigned char b) { return b == 0; }))
                << step.size << ": a kept block must not show what it held";
        }
        std::memset(block, 7, step.size);
        EXPECT_EQ(block[step.size - 1], 7) << step.size;
        delete[] block;
        previous = block;
    }
}

// More than the address space holds on either side of this program's own
// code: no block of it can be had, with any kernel and any width, where half
// the space (a 64-bit process never gets it) fits in a 32-bit process on a
// 64-bit kernel.
std::size_t BeyondEitherSideOfTheCode() {
    const auto code = reinterpret_cast<std::uintptr_t>(&BeyondEitherSideOfTheCode);
    return std::max<std::size_t>(code, std::numeric_limits<std::size_t>::max() - code) + 1;
}

TEST(LargeBlocks, ASizeNoMachineHasFails) {
#if defined(VELMORA_ASAN)
    GTEST_SKIP() << "the sanitizer's own operator new reports such a size and stops";
#endif
    const std::size_t sizes[] = {std::numeric_limits<std::size_t>::max(),
                                 std::numeric_limits<std::size_t>::max() - 8,
                                 BeyondEitherSideOfTheCode()};
    for (std::size_t size : sizes) {
        EXPECT_EQ(::operator new(size, std::nothrow), nullptr) << size;
        // Through a volatile: an allocation whose result is unused may be
        // dropped by the optimiser, and then nothing throws.
        EXPECT_THROW(
            {
                void* volatile block = ::operator new(size);
                ::operator delete(block);
            },
            std::bad_alloc)
            << size;
    }
}

// A pointer that this operator new did not give (from a library's own
// malloc, or into the middle of a block) must stop the program rather than
// have the 8 bytes before it taken for a length: a plausible one would have
// the memory zeroed and kept, or unmapped, under somebody else's feet.
TEST(LargeBlocksDeathTest, APointerItDidNotGiveStopsTheProgram) {
#if defined(VELMORA_ASAN)
    GTEST_SKIP() << "the sanitizer's own operator new is in use";
#endif
    struct Case {
        const char* name;
        std::size_t lengthBefore; // what the bytes before the pointer say
    };
    constexpr std::size_t Header = alignof(std::max_align_t);
    for (const Case c : {Case{"from malloc, length 0 before it", 0},
                         Case{"a plausible mapped length before it", std::size_t{2} << 20}}) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                auto* raw =
                    static_cast<unsigned char*>(std::malloc((std::size_t{2} << 20) + Header));
                std::memset(raw, 0, Header);
                std::memcpy(raw, &c.lengthBefore, sizeof c.lengthBefore);
                void* volatile foreign = raw + Header; // hidden from the compiler's own check
                ::operator delete(foreign);
            },
            "operator delete was given a pointer that operator new did not give");
    }
    auto* block = new unsigned char[64];
    void* volatile inside = block + 16;
    EXPECT_DEATH(::operator delete[](inside), "did not give");
    delete[] block;
}

} // namespace
