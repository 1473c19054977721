// Texts that "Cipher" and then "Decode" must give back exactly, each with
// the "Lines" setting to cipher it with: the window's core and each window
// run the same list.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmora::test {

struct RoundTrip {
    const char* name;
    std::u16string text;
    bool lines;
};

inline void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.name;
}

inline std::vector<RoundTrip> RoundTripCases() {
    return {
        {"OneCharacter", u"x", false},
        {"CrLfLines", u"first\r\nsecond\r\n\r\nfourth\r\n", false},
        {"CrLfLinesOf70", u"first\r\nsecond\r\n\r\nfourth\r\n", true},
        {"SurrogatePairs", u"\U0001F600 \U00010348\r\n\U0001F9ED!", true},
        {"LoneSurrogate", std::u16string(1, char16_t(0xD800)), false},
        {"OnlyALineBreak", u"\r\n", false},
        {"OnlySpaces", u"   ", false},
        {"NoBreakSpaceAndLineSeparator", u"a\u00A0b\u2028c", false},
        // Around the border of the engine's text blocks of 6,144 units.
        {"LastUnitOfABlock", std::u16string(6144, u'p'), true},
        {"FirstUnitOfTheNextBlock", std::u16string(6145, u'r'), false},
        {"ThreeBlocks", std::u16string(3 * 6144 + 5, u'q'), true},
    };
}

} // namespace velmora::test
