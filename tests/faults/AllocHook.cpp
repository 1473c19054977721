/*
 * Routes the unaligned global operator new and delete through one pair of functions, built on
 * calloc and free. Allocate stores the requested size in front of the block, and Release reads it
 * back to tell the watcher how many bytes to look at. The functions that tests call only set or
 * read the state these two consult.
 */
#include "AllocHook.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace velmora::test {

namespace {

// Each block carries its size in front, aligned as operator new must be.
constexpr std::size_t Header = alignof(std::max_align_t);

std::size_t allocations = 0;
std::size_t failCountdown = 0;
std::size_t failMinimumSize = 0;
FreeWatcher watcher = nullptr;
void* watcherContext = nullptr;

void* Allocate(std::size_t size) {
    ++allocations;
    // A request below the minimum leaves the countdown alone. After FailAllocation(2, 100),
    // requests of 50, 200 and 300 bytes leave it at 2, 1 and 0: the third throws, and the 0
    // disarms the hook.
    if (failCountdown != 0 && size >= failMinimumSize && --failCountdown == 0) {
        throw std::bad_alloc();
    }
    // A request of 0 bytes still takes Header bytes, so success never gives null.
    auto* raw = static_cast<unsigned char*>(std::calloc(1, size + Header));
    if (raw == nullptr) {
        throw std::bad_alloc();
    }
    std::memcpy(raw, &size, sizeof size);
    return raw + Header;
}

void Release(void* block) noexcept {
    if (block == nullptr) {
        return;
    }
    // The block must come from Allocate: Header bytes back lies the pointer calloc returned, the
    // one free accepts.
    auto* raw = static_cast<unsigned char*>(block) - Header;
    if (watcher != nullptr) {
        std::size_t size = 0;
        std::memcpy(&size, raw, sizeof size);
        const FreeWatcher w = watcher;
        watcher = nullptr; // a watcher that allocates is not watched itself
        w(static_cast<const unsigned char*>(block), size, watcherContext);
        watcher = w;
    }
    std::free(raw);
}

} // namespace

std::size_t AllocationCount() {
    return allocations;
}

void FailAllocation(std::size_t n, std::size_t minimumSize) {
    failCountdown = n;
    failMinimumSize = minimumSize;
}

bool AllocationFailurePending() {
    return failCountdown != 0;
}

void WatchFrees(FreeWatcher w, void* context) {
    watcher = w;
    watcherContext = context;
}

} // namespace velmora::test

// The replaceable forms without alignment; the aligned forms keep their
// library versions, which pair with each other.
void* operator new(std::size_t size) {
    return velmora::test::Allocate(size);
}
void* operator new[](std::size_t size) {
    return velmora::test::Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // An armed failure throws here too; uncaught, it would end the program at the noexcept
    // boundary.
    try {
        return velmora::test::Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* block) noexcept {
    velmora::test::Release(block);
}
void operator delete[](void* block) noexcept {
    velmora::test::Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    velmora::test::Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    velmora::test::Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    velmora::test::Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    velmora::test::Release(block);
}
