// An error that ends a command with its text in a message box.
#pragma once

#include <stdexcept>

namespace velmora::core {

class CommandError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace velmora::core
