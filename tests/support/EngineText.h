// What the engine makes of a text, as a window shows it: the expected
// field contents of the window tests.
#pragma once

#include "CipherSteps.h"

#include <string>
#include <string_view>

namespace velmora::test {

inline std::u16string Ciphered(std::u16string_view code, std::u16string_view text, bool lines) {
    CodeTable table;
    BuildCodeDigits(table, code);
    return FormatCipheredText(CipherText(table, text), lines);
}

} // namespace velmora::test
