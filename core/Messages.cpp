#include "Messages.h"

#include "Cipher.h"

#include <new>
#include <stdexcept>

namespace velmora::core {

std::optional<std::string_view> CheckCipheredText(std::u16string_view text) {
    const std::size_t figures = CountFigures(text);
    if (figures == 0) {
        return kNoCipheredText;
    }
    if (figures < kFiguresPerUnit) {
        return kNotEnoughCipheredText;
    }
    return std::nullopt;
}

std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return std::string(kOutOfMemory);
    } catch (const std::length_error&) {
        // A string or buffer asked for more than it can ever hold: for the
        // user it is the same as running out of memory.
        return std::string(kOutOfMemory);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return std::string(kUnknownError);
    }
}

} // namespace velmora::core
