// The errors the platform layer reports (a field that cannot take the
// focus); the window's commands show them with their text.
#pragma once

#include <stdexcept>

namespace velmora::platform {

// An error that the platform layer reports, with its message text.
class PlatformError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace velmora::platform
