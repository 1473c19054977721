// The strong cipher gives every text back exactly, in both of its forms,
// and never the same figures twice.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>

#include "CipherSteps.h"
#include "Strong.h"
#include "StrongLayout.h"
#include "StrongSupport.h"

namespace {

using namespace velmora;
using namespace velmora::strongtest;

// n code units of English-like text with CR LF line ends.
std::u16string English(std::size_t n) {
    static const std::u16string words[] = {u"the ",     u"code ",    u"keeps ",  u"a ",
                                           u"secret, ", u"figures ", u"travel ", u"well.\r\n"};
    std::u16string text;
    for (std::size_t i = 0; text.size() < n; ++i) {
        text += words[(i * 5 + i / 3) % std::size(words)];
    }
    text.resize(n);
    return text;
}

// n code units of anything: every value, lone surrogates and pairs.
std::u16string AnyUnits(std::size_t n, std::mt19937& random) {
    std::u16string text(n, u'\0');
    std::uniform_int_distribution<unsigned> unit(0, 0xFFFF);
    std::uniform_int_distribution<unsigned> kind(0, 7);
    for (auto& u : text) {
        switch (kind(random)) {
        case 0:
            u = static_cast<char16_t>(0xD800 + unit(random) % 0x800); // a surrogate
            break;
        case 1:
            u = static_cast<char16_t>(unit(random) % 0x80);
            break;
        default:
            u = static_cast<char16_t>(unit(random));
        }
    }
    return text;
}

void ExpectRoundTrip(const std::u16string& text, std::u16string_view code) {
    const std::string figures = StrongCipher(text, code, Cheap());
    ASSERT_TRUE(IsStrongFigureCount(figures.size()));
    const StrongDecoded decoded = StrongDecodeFigures(figures, code);
    ASSERT_EQ(decoded.status, StrongStatus::Ok);
    EXPECT_TRUE(decoded.text == text);
}

TEST(StrongRoundTrip, SizesAroundBlocksAndChunks) {
    // 6,144 units is a block of the classic cipher; 65,531 units of one
    // byte fill the first chunk exactly (5 bytes go to the length).
    const std::size_t chunkText = strong::ChunkBytes - strong::LengthBytes;
    for (const std::size_t n :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{6143}, std::size_t{6144},
          std::size_t{6145}, chunkText - 1, chunkText, chunkText + 1, 2 * strong::ChunkBytes + 7}) {
        SCOPED_TRACE(n);
        ExpectRoundTrip(English(n), u"Velmora");
    }
}

TEST(StrongRoundTrip, EveryKindOfCodeUnit) {
    const std::u16string cases[] = {
        std::u16string(1, u'\0'),
        std::u16string(u"a\0b\0\0", 5),
        u"\r\n\r\n\r",
        u"\n\r",
        u"\xD800",                         // a lone high surrogate
        u"\xDFFF",                         // a lone low surrogate
        u"\xDC00\xD800",                   // halves the wrong way round
        u"\xD800\xD800\xDC00",             // a lone high one before a pair
        u"\U0001F600\U0010FFFF\U00010000", // pairs
        u"\x7F\x80\x7FF\x800\xFFFF\xFEFF",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string_view(text).size()));
        ExpectRoundTrip(text, u"code");
    }
}

TEST(StrongRoundTrip, RandomUnitsAcrossChunkBorders) {
    const auto seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // Characters of three and four bytes straddle the chunk borders at
    // every offset sooner or later.
    for (const std::size_t n : {std::size_t{50}, std::size_t{30000}, std::size_t{70000}}) {
        ExpectRoundTrip(AnyUnits(n, random), AnyUnits(12, random));
    }
}

TEST(StrongRoundTrip, TextFormDecodesInPlaceWithAndWithoutLines) {
    const std::u16string text = English(3000);
    for (const bool lines : {false, true}) {
        std::u16string formatted = StrongCipherTextFormatted(text, u"k e y", lines, CheapFixed());
        const std::string figures = StrongCipher(text, u"k e y", CheapFixed());
        EXPECT_TRUE(formatted == FormatCipheredText(figures, lines));
        // Words, "0" and extra line breaks among the figures do not count.
        formatted.insert(0, u"Dear friend 0,\r\n");
        formatted += u"\r\n-- 0 --";
        const StrongDecoded decoded = StrongDecodeCipheredText(std::move(formatted), u"key");
        ASSERT_EQ(decoded.status, StrongStatus::Ok);
        EXPECT_TRUE(decoded.text == text);
    }
}

TEST(StrongRoundTrip, CodeIgnoresSpacesAndLineBreaksOnly) {
    const std::string figures = StrongCipher(u"text", u" a b\r\nc ", Cheap());
    EXPECT_EQ(StrongDecodeFigures(figures, u"abc").status, StrongStatus::Ok);
    EXPECT_EQ(StrongDecodeFigures(figures, u"\nabc\r\n").status, StrongStatus::Ok);
    const std::u16string others[] = {u"abc\t", u"ab",  u"ABC", std::u16string(u"abc\0", 4),
                                     u"abd",   u"cba", u""};
    for (const auto& other : others) {
        EXPECT_EQ(StrongDecodeFigures(figures, other).status, StrongStatus::WrongCode);
    }
}

TEST(StrongRoundTrip, EmptyAndLoneSurrogateCodesWork) {
    for (const std::u16string_view code : {u"", u"   \r\n", u"\xD800", u"\xDC00"}) {
        ExpectRoundTrip(u"x", code);
    }
    const std::string figures = StrongCipher(u"x", u"\xD800", Cheap());
    EXPECT_EQ(StrongDecodeFigures(figures, u"\xDC00").status, StrongStatus::WrongCode);
}

TEST(StrongRoundTrip, SameTextAndCodeGiveDifferentFiguresEveryTime) {
    const std::string first = StrongCipher(u"meet at noon", u"code", Cheap());
    const std::string second = StrongCipher(u"meet at noon", u"code", Cheap());
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
}

TEST(StrongRoundTrip, FiguresOnlyAndNeverAMultipleOfFour) {
    for (std::size_t n = 0; n < 300; n += 7) {
        const std::string figures = StrongCipher(English(n), u"c", Cheap());
        EXPECT_EQ(figures.find_first_not_of("123456789"), std::string::npos);
        EXPECT_NE(figures.size() % 4, 0U) << n;
    }
}

TEST(StrongRoundTrip, AThousandEnglishCharactersTakeAtMost3000FiguresAndTheFixedPart) {
    // The fixed part: frame, header, one chunk's tag and the length, as
    // figures, plus the one byte that may keep the count off multiples of 4.
    const std::size_t fixed =
        strong::FrameFigures + strong::FiguresForBytes(strong::HeaderBytes + strong::ChunkTagBytes +
                                                       strong::LengthBytes + 1);
    const std::string figures = StrongCipher(English(1000), u"c", Cheap());
    EXPECT_LE(figures.size(), 3000 + fixed);
    EXPECT_LE(fixed, 200U);
}

TEST(StrongRoundTrip, LengthShowsOnlyBySizeClass) {
    // Texts whose lengths share a size class give figures of one count.
    const std::size_t a = StrongCipher(English(1000), u"c", Cheap()).size();
    const std::size_t b = StrongCipher(English(1010), u"c", Cheap()).size();
    EXPECT_EQ(a, b);
}

TEST(StrongRoundTrip, DefaultCostWorks) {
    const std::string figures = StrongCipher(u"one guess costs", u"a long code");
    const StrongDecoded decoded = StrongDecodeFigures(figures, u"a long code");
    ASSERT_EQ(decoded.status, StrongStatus::Ok);
    EXPECT_TRUE(decoded.text == u"one guess costs");
}

} // namespace

namespace {

TEST(StrongCipherCost, CostsNoDecodeAcceptsAreNotWritten) {
    // A text nobody could decode is a mistake of the caller, not a text.
    for (const velmora::StrongCost cost :
         {velmora::StrongCost{0, 3}, velmora::StrongCost{1, 2}, velmora::StrongCost{1, 19},
          velmora::StrongCost{5, 18}, velmora::StrongCost{256, 3}}) {
        EXPECT_THROW(velmora::StrongCipher(u"x", u"c", velmora::StrongOptions{cost, nullptr}),
                     std::invalid_argument);
    }
}

} // namespace

namespace {

TEST(StrongCodeMissing, SameRuleAsTheClassicTable) {
    const std::pair<std::u16string, bool> cases[] = {
        {u"", true},
        {u" \r\n ", true},
        {std::u16string(3, u'\0'), true},
        {std::u16string(u" \0\r\n", 4), true},
        {u"a", false},
        {u"\t", false},
        {u"\xD800", false},
        {std::u16string(u"\0x", 2), false},
    };
    for (const auto& [code, missing] : cases) {
        EXPECT_EQ(velmora::StrongCodeMissing(code), missing);
        velmora::CodeTable table;
        velmora::BuildCodeDigits(table, code);
        EXPECT_EQ(table.CodeMissing, missing);
    }
}

} // namespace
