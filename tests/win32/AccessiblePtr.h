// An accessible object as a screen reader holds it, and the child ids it
// asks about.
#pragma once

#include <oleacc.h>
#include <windows.h>

#include <memory>

namespace velmora::win32 {

struct Releaser {
    void operator()(IUnknown* object) const { object->Release(); }
};
using AccessiblePtr = std::unique_ptr<IAccessible, Releaser>;

inline VARIANT Child(long id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// The object itself, not one of its children.
inline VARIANT Self() {
    return Child(CHILDID_SELF);
}

} // namespace velmora::win32
