// The hourglass for as long as a command works, and the previous cursor back
// on every way out of it, an exception included.
#pragma once

#include <QGuiApplication>

namespace velmora::platform {

class WaitCursor {
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace velmora::platform
