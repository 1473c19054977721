// Memory for large texts, in velmora-cli and the window. A large text is a few blocks of
// hundreds of megabytes, each written once from end to end soon after it is
// allocated. Asked for page by page, the first touch of each 4 KiB page
// costs far more than the work done on it (measured on a virtual machine:
// 30 times a memcpy of the same bytes); in 2 MiB pages it costs little. So
// on Linux, blocks of LargeBlock bytes and more are mapped apart and marked
// for the system's large pages; everything else comes from malloc as
// usual. Elsewhere, and under the sanitizers (which must see every block),
// the library's own operator new stays.
//
// This replaces the global operator new of the program that links it: the
// tool, the Qt window and their benchmarks, never a library. In the window
// the shared libraries it loads (Qt's among them) allocate through it too,
// so every block is given back by the same pair of functions.
#include <cstddef>

#if defined(__linux__)

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_KEEP_LIBRARY_NEW 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_KEEP_LIBRARY_NEW 1
#endif

#if !defined(VELMORA_KEEP_LIBRARY_NEW)

#include <string.h> // explicit_bzero
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t LargeBlock = std::size_t{1} << 20;
constexpr std::size_t LargePage = std::size_t{2} << 20;

// Each block carries in front of it the length of its own mapping (0 when
// it came from malloc) and a check word made from that length and the
// block's address; aligned as operator new must be. A pointer whose check
// word does not match was not given by this operator new (a library's own
// malloc, a pointer into a block, one given back twice): trusting its length
// would zero or unmap memory that is not ours, so the program stops there,
// as the C library's allocator stops on a pointer it did not give.
constexpr std::size_t Header = alignof(std::max_align_t);
static_assert(2 * sizeof(std::size_t) <= Header, "the header holds the length and the check");

std::size_t CheckWord(const unsigned char* raw, std::size_t mapped) {
    constexpr std::size_t Salt = static_cast<std::size_t>(0x9E3779B97F4A7C15u);
    return Salt ^ reinterpret_cast<std::uintptr_t>(raw) ^ (mapped * 0x51u);
}

void* WithHeader(void* raw, std::size_t mapped) {
    auto* bytes = static_cast<unsigned char*>(raw);
    const std::size_t check = CheckWord(bytes, mapped);
    std::memcpy(bytes, &mapped, sizeof mapped);
    std::memcpy(bytes + sizeof mapped, &check, sizeof check);
    return bytes + Header;
}

std::size_t MappedLength(const unsigned char* raw) {
    std::size_t mapped = 0;
    std::memcpy(&mapped, raw, sizeof mapped);
    return mapped;
}

// The length of a block being given back, after its check; the check word
// is cleared, so that a second release of it stops too.
std::size_t CheckedLength(unsigned char* raw) {
    const std::size_t mapped = MappedLength(raw);
    std::size_t check = 0;
    std::memcpy(&check, raw + sizeof mapped, sizeof check);
    if (check != CheckWord(raw, mapped)) {
        static const char message[] =
            "velmora: operator delete was given a pointer that operator new did not give\n";
        [[maybe_unused]] const ssize_t written = write(2, message, sizeof message - 1);
        std::abort();
    }
    check = 0;
    std::memcpy(raw + sizeof mapped, &check, sizeof check);
    return mapped;
}

// The mapped block given back last, kept for the next large request. A large
// text's buffers come and go in turn (the field's old text goes as the file's
// new one comes), and memory fresh from the system is cleared before its
// first use, which cost the window's Open a fifth of its time. Only blocks
// up to KeptBlock: the C library keeps no larger ones either, and a larger
// one would hold memory that nobody uses.
constexpr std::size_t KeptBlock = std::size_t{32} << 20;
std::atomic<unsigned char*> kept{nullptr};

// The kept block cut to `mapped` bytes, or nullptr when there is none large
// enough (a smaller one goes back to the system).
unsigned char* TakeKept(std::size_t mapped) {
    unsigned char* block = kept.exchange(nullptr);
    if (block == nullptr) {
        return nullptr;
    }
    const std::size_t length = MappedLength(block);
    if (length < mapped) {
        munmap(block, length);
        return nullptr;
    }
    if (length > mapped) {
        munmap(block + mapped, length - mapped); // whole large pages still
    }
    return block;
}

void Keep(unsigned char* raw, std::size_t mapped) {
    if (mapped > KeptBlock) {
        munmap(raw, mapped);
        return;
    }
    // A block may have held the code or the text: kept, it holds neither,
    // as a block given back to the system would not.
    explicit_bzero(raw + Header, mapped - Header);
    if (unsigned char* previous = kept.exchange(raw)) {
        munmap(previous, MappedLength(previous));
    }
}

void* TryAllocate(std::size_t size) {
    if (size > SIZE_MAX - Header - LargePage) {
        return nullptr;
    }
    if (size < LargeBlock) {
        void* raw = std::malloc(size + Header);
        return raw == nullptr ? nullptr : WithHeader(raw, 0);
    }
    // Whole large pages, starting on one: a large page must lie wholly
    // inside the mapping. One page more is mapped than needed, and what
    // lies before the first boundary and after the block is given back.
    const std::size_t mapped = (size + Header + LargePage - 1) / LargePage * LargePage;
    if (unsigned char* block = TakeKept(mapped)) {
        return WithHeader(block, mapped);
    }
    void* raw = mmap(nullptr, mapped + LargePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        return nullptr;
    }
    auto* first = static_cast<unsigned char*>(raw);
    const std::size_t head =
        (LargePage - reinterpret_cast<std::uintptr_t>(first) % LargePage) % LargePage;
    if (head != 0) {
        munmap(first, head);
    }
    munmap(first + head + mapped, LargePage - head);
    madvise(first + head, mapped, MADV_HUGEPAGE); // only advice: without it, small pages
    return WithHeader(first + head, mapped);
}

void* Allocate(std::size_t size) {
    for (;;) {
        if (void* block = TryAllocate(size)) {
            return block;
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void Release(void* block) noexcept {
    if (block == nullptr) {
        return;
    }
    unsigned char* raw = static_cast<unsigned char*>(block) - Header;
    const std::size_t mapped = CheckedLength(raw);
    if (mapped == 0) {
        std::free(raw);
    } else {
        Keep(raw, mapped);
    }
}

void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

// The forms without alignment; the aligned forms keep their library
// versions, which pair with each other.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void operator delete(void* block) noexcept {
    Release(block);
}
void operator delete[](void* block) noexcept {
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    Release(block);
}

#endif
#endif
