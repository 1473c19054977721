// The errors the platform layer reports (a field that cannot take the
// focus): the core's command errors, shown with their text.
#pragma once

#include "core/CommandError.h"

namespace velmora::platform {

using PlatformError = core::CommandError;

} // namespace velmora::platform
