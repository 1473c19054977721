// The application's default error handler.
//
// Every command slot runs its body through RunCommand. An exception that
// escapes the body (a failed allocation, a file error, a field that cannot
// take the focus) ends the command and is shown in a message box with its
// text; the window goes on as before. The catch sits at the command's edge
// rather than in QApplication::notify: Qt does not let exceptions pass
// through its signal and event dispatch, and by the time notify saw one it
// would already have unwound through Qt's own frames. Catching here also
// means the command's guards (wait cursor, busy state) have already undone
// themselves when the message appears.
#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>

namespace velmora::platform {

// An error that the platform layer reports, with its message text.
class PlatformError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The text the handler shows for an exception.
QString ErrorText(const std::exception_ptr& error);

// Runs the command; shows any exception escaping it. Never throws.
void RunCommand(const std::function<void()>& command) noexcept;

} // namespace velmora::platform
