// velmora-cli's operator new: small blocks from malloc, large ones mapped
// apart. Every size must give writable memory of its full length, aligned
// as operator new promises, and a size no machine has must fail cleanly.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ASAN 1
#endif
#endif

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

TEST(LargeBlocks, ASizeNoMachineHasFails) {
#if defined(VELMORA_ASAN)
    GTEST_SKIP() << "the sanitizer's own operator new reports such a size and stops";
#endif
    const std::size_t sizes[] = {std::numeric_limits<std::size_t>::max(),
                                 std::numeric_limits<std::size_t>::max() - 8,
                                 std::numeric_limits<std::size_t>::max() / 2};
    for (std::size_t size : sizes) {
        EXPECT_EQ(::operator new(size, std::nothrow), nullptr) << size;
        EXPECT_THROW(static_cast<void>(::operator new(size)), std::bad_alloc) << size;
    }
}

} // namespace
