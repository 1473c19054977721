// A replacement of the global operator new and delete for fault tests: it
// can make an allocation fail, and it lets a test look at every block just
// before it is freed. Linked into a test binary, it serves the whole binary.
//
// Every block it hands out is filled with zeros, so that a block that comes
// back with anything but zeros in it held data that was not wiped.
#pragma once

#include <cstddef>

namespace velmora::test {

// Allocations since the program started.
std::size_t AllocationCount();

// The n-th allocation from now throws std::bad_alloc (n = 1: the next one);
// n = 0 disarms. Fires once. With minimumSize, only allocations of at least
// that many bytes count: the large buffers of a long text, which is where
// memory runs out first.
void FailAllocation(std::size_t n, std::size_t minimumSize = 0);

// True while an armed failure has not fired yet.
bool AllocationFailurePending();

// While a watcher is set, each block is shown to it before it is freed.
using FreeWatcher = void (*)(const unsigned char* block, std::size_t size, void* context);
void WatchFrees(FreeWatcher watcher, void* context);

} // namespace velmora::test
