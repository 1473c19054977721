// Line breaks on the way into the view, and which texts need it.
#include "core/textview/LineBreaks.h"
#include "core/textview/TextView.h"

#include "Fakes.h"

#include <gtest/gtest.h>

namespace velmora::textview::test {
namespace {

// In: every CR LF, lone CR and lone LF becomes one LF; out: CR LF.
TEST(LineBreaksTest, BreaksComeInAsLfAndGoOutAsCrLf) {
    const struct {
        std::u16string in;
        std::u16string view;
        std::u16string out;
    } cases[] = {
        {u"", u"", u""},
        {u"a\r\nb\r\n", u"a\nb\n", u"a\r\nb\r\n"},
        {u"\none\ntwo\n", u"\none\ntwo\n", u"\r\none\r\ntwo\r\n"},
        {u"\rone\rtwo\r", u"\none\ntwo\n", u"\r\none\r\ntwo\r\n"},
        {u"a\r\r\nb", u"a\n\nb", u"a\r\n\r\nb"},
        {u"a\n\rb", u"a\n\nb", u"a\r\n\r\nb"},
        {u"a\u2028b\u2029c\uFDD0d", u"a\u2028b\u2029c\uFDD0d", u"a\u2028b\u2029c\uFDD0d"},
        {std::u16string{u'a', u'\0', char16_t(0xD800), u'\t'},
         std::u16string{u'a', u'\0', char16_t(0xD800), u'\t'},
         std::u16string{u'a', u'\0', char16_t(0xD800), u'\t'}},
    };
    for (const auto& c : cases) {
        std::u16string text = c.in;
        ToViewBreaks(text);
        EXPECT_EQ(Show(text), Show(c.view)) << Show(c.in);
        EXPECT_EQ(Show(ToCrLf(text)), Show(c.out)) << Show(c.in);
    }
}

// The rule's lines are the view's unwrapped rows: only CR and LF end one.
TEST(LineBreaksTest, LongLinesAndLargeTextsNeedTheView) {
    const std::u16string line(kLongLine, u'7');
    const struct {
        const char* name;
        std::u16string text;
        bool needs;
        std::size_t rows;
    } cases[] = {
        {"a line just short enough", line, false, 1},
        {"one unit more", line + u"7", true, 1},
        {"broken by CR LF", line + u"\r\n" + line, false, 2},
        {"broken by a lone CR", line + u"\r" + line, false, 2},
        {"broken by a lone LF", line + u"\n" + line, false, 2},
        // A stock editor would end its line there and give it back as CR LF;
        // the view keeps the separator in its row.
        {"U+2029 does not break it", line + u"\u2029" + line, true, 1},
        {"U+2028 does not break it", line + u"\u2028" + line, true, 1},
        {"short lines, large text",
         std::u16string(kLargeText / 2, u'\n') + std::u16string(kLargeText / 2 + 1, u'\n'), true,
         kLargeText + 2},
        {"short lines, just small enough", std::u16string(kLargeText, u'\n'), false,
         kLargeText + 1},
    };
    const FakeMeasurer measurer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NeedsTextView(c.text), c.needs);
        TextView view(measurer);
        view.SetText(std::u16string(c.text));
        EXPECT_EQ(view.RowCount(), c.rows);
    }
}

} // namespace
} // namespace velmora::textview::test
