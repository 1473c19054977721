// Working buffers that are filled before they are read: no zeroing first.
#pragma once

#include <cstddef>
#include <memory>

namespace velmora {

// std::make_unique_for_overwrite<T[]>, or, where the standard library lacks
// it (older libc++, as in some WebAssembly tool chains), the same
// default-initialised array through new.
template <class T> std::unique_ptr<T[]> MakeUninitialized(std::size_t n) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
    return std::make_unique_for_overwrite<T[]>(n);
#else
    return std::unique_ptr<T[]>(new T[n]);
#endif
}

} // namespace velmora
