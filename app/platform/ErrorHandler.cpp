#include "platform/ErrorHandler.h"

#include "platform/Messages.h"

#include <new>

namespace velmora::platform {

QString ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory");
    } catch (const std::length_error&) {
        // A string or buffer asked for more than it can ever hold: for the
        // user it is the same as running out of memory.
        return QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void RunCommand(const std::function<void()>& command) noexcept {
    try {
        command();
    } catch (...) {
        try {
            ShowMessage(ErrorText(std::current_exception()));
        } catch (...) {
            // Not even the message could be shown (memory is gone); the
            // window must still survive, so the error is dropped.
        }
    }
}

} // namespace velmora::platform
