// A file's bytes and the text they must give, for tables of decoding cases.
#pragma once

#include <ostream>
#include <string>

namespace velmora::textfile {

struct BytesCase {
    const char* name;
    std::string bytes;
    std::u16string expected;
};

inline void PrintTo(const BytesCase& c, std::ostream* os) {
    *os << c.name;
}

} // namespace velmora::textfile
