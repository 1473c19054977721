// Texts at the field's CR LF boundary, the same for either editor behind
// it: what goes in and what must read back.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct TextCase {
    const char* name;
    std::u16string set;
    std::u16string read;
};

inline void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// Every case but the one where the editors differ: `last` is added at the
// end.
inline std::vector<TextCase> BoundaryCases(const TextCase& last) {
    std::vector<TextCase> cases = {
        {"Empty", u"", u""},
        {"CrLf", u"\r\none\r\ntwo", u"\r\none\r\ntwo"},
        {"TrailingAndEmptyLines", u"\r\n\r\nx\r\n\r\n", u"\r\n\r\nx\r\n\r\n"},
        {"LoneLf", u"\none\ntwo\n", u"\r\none\r\ntwo\r\n"},
        {"LoneCr", u"\rone\rtwo\r", u"\r\none\r\ntwo\r\n"},
        {"CrBeforeCrLf", u"a\r\r\nb", u"a\r\n\r\nb"},
        {"LfCr", u"a\n\rb", u"a\r\n\r\nb"},
        {"SurrogatePairs", u"\U0001F600 \U00010348\U0001F9ED", u"\U0001F600 \U00010348\U0001F9ED"},
        {"LoneSurrogates", std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)},
         std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)}},
        // The stock editor's plain-text export would turn these into a
        // space and a line break; the field must not.
        {"NoBreakSpaceAndLineSeparator", u"a\u00A0b\u2028c", u"a\u00A0b\u2028c"},
        {"TabAndNul", std::u16string{u'a', u'\t', u'\0', u'b'},
         std::u16string{u'a', u'\t', u'\0', u'b'}},
    };
    cases.push_back(last);
    return cases;
}
