// Standard output gets a text in pieces: the pieces together must be the
// text's encoding as a whole, wherever the cuts fall.
#include "Platform.h"
#include "StandardStreams.h"
#include "Unicode.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace velmora::textfile {
namespace {

using namespace std::string_literals;

std::string InPieces(std::u16string_view text, std::size_t pieceUnits) {
    std::string joined;
    EXPECT_TRUE(EncodeForStandardOutputInPieces(text, pieceUnits, [&](std::string_view piece) {
        EXPECT_LE(piece.size(), kUtf8BytesPerUnit * (pieceUnits + 1));
        joined += piece;
        return true;
    }));
    return joined;
}

const std::string kReplacementUtf8 = "\xEF\xBF\xBD";
const std::string kGrinning = "\xF0\x9F\x98\x80"; // U+1F600, a surrogate pair

struct PieceCase {
    const char* name;
    std::u16string text;
    std::string expected; // with LF line breaks
};

const PieceCase kPieceCases[] = {
    {"PairAfterLoneHigh",
     u"ab\xD83D\xD83D\xDE00"
     "cd",
     "ab" + kReplacementUtf8 + kGrinning + "cd"},
    {"PairAfterLoneLow", u"\xDE00\xD83D\xDE00", kReplacementUtf8 + kGrinning},
    {"Pairs", u"\U0001F600\U0001F600\U0001F600", kGrinning + kGrinning + kGrinning},
    {"LoneHighAtEnd", u"abc\xD83D", "abc" + kReplacementUtf8},
    {"CrLfAndLoneCr", u"a\r\n\r\rb\r\n", "a\n\r\rb\n"},
    {"CrBeforePair", u"\r\U0001F600\r\n", "\r" + kGrinning + "\n"},
    {"NulKept", u"a\0\r\nb"s, "a\0\nb"s},
};

void PrintTo(const PieceCase& c, std::ostream* os) {
    *os << c.name;
}

class PiecesTest : public testing::TestWithParam<PieceCase> {};

TEST_P(PiecesTest, JoinToTheWholeForEveryPieceSize) {
    const PieceCase& c = GetParam();
    if (!platform::kCrLfLineBreaks) {
        EXPECT_EQ(EncodeForStandardOutput(c.text), c.expected);
    }
    for (std::size_t units = 1; units <= c.text.size() + 1; ++units) {
        EXPECT_EQ(InPieces(c.text, units), EncodeForStandardOutput(c.text)) << units << " units";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PiecesTest, testing::ValuesIn(kPieceCases),
                         [](const auto& c) { return std::string(c.param.name); });

// The size the tool writes in: a lone high surrogate just before the cut,
// then a pair across it, must stay U+FFFD and the pair's character.
TEST(PiecesTest, PairAcrossTheToolsPieceBorder) {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    for (std::size_t lead : {kPiece - 2, kPiece - 1, kPiece}) {
        std::u16string text(lead, u'x');
        text += u"\xD83D\xD83D\xDE00\r\n";
        const std::string expected = std::string(lead, 'x') + kReplacementUtf8 + kGrinning +
                                     (platform::kCrLfLineBreaks ? "\r\n" : "\n");
        EXPECT_EQ(InPieces(text, kPiece), expected) << lead << " units before";
    }
}

TEST(PiecesTest, AWriterThatFailsStopsTheRest) {
    int calls = 0;
    EXPECT_FALSE(EncodeForStandardOutputInPieces(u"abcdef", 2, [&](std::string_view) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace velmora::textfile
