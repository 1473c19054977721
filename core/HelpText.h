// The help window's text.
#pragma once

#include <string>
#include <vector>

namespace velmora::core {

// One entry per line, UTF-8.
std::vector<std::string> HelpLines();

// The lines joined by CR LF, as the help window's field takes them.
std::u16string HelpText();

} // namespace velmora::core
