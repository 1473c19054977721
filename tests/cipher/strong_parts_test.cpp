// The pieces of the strong form on their own: the block code, the frame,
// the compact bytes of a text, the size classes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "StrongFigures.h"
#include "StrongLayout.h"
#include "StrongText.h"

namespace {

using namespace velmora::strong;

// Checks the layers under the strong cipher one at a time, without a code or a key. Bytes become
// figures in groups of five, a frame of version and count goes in front, and a text passes through
// its byte form and back. Expected values are written out by hand where they are small; larger
// sizes are held to bounds and to the inverse function. Writers and readers are fed in uneven
// portions, since they must carry a half-done group or character from one call to the next.
std::string Figures(const std::vector<std::uint8_t>& bytes) {
    std::string out(FiguresForBytes(bytes.size()), '\0');
    FigureWriter writer(reinterpret_cast<std::uint8_t*>(out.data()));
    // In two portions, so that a group is split between them.
    const std::size_t half = bytes.size() / 2;
    writer.Put(bytes.data(), half);
    writer.Put(bytes.data() + half, bytes.size() - half);
    const std::uint8_t* end = writer.Finish();
    // The writer must end exactly where FiguresForBytes said it would, as the buffer has no spare
    // room.
    EXPECT_EQ(end, reinterpret_cast<const std::uint8_t*>(out.data()) + out.size());
    return out;
}

// A group is read as one number with its first byte highest, then written in base 9 with one added
// to each digit, so no figure is 0. The last case shows both the order and the border: five bytes
// worth 1 give twelve 1s and a 2, and the sixth byte starts a new group, 111.
TEST(StrongBlockCode, KnownGroups) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* figures;
    };
    const Case cases[] = {
        {{}, ""},
        {{0x00}, "111"},
        {{0xFF}, "424"}, // 255 = 3*81 + 1*9 + 3
        {{0x00, 0x00}, "111111"},
        {{0xFF, 0xFF, 0xFF}, "45622121"}, // 2^24 - 1 in base 9, one added to each digit
        {{0x00, 0x00, 0x00, 0x00, 0x00}, "1111111111111"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "4914136196987"}, // 2^40 - 1
        {{0x00, 0x00, 0x00, 0x00, 0x01, 0x00}, "1111111111112111"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Figures(c.bytes), c.figures);
    }
}

// A group takes the fewest figures that can hold it: two bytes need six, because 9^5 is 59,049 and
// falls short of 65,536. Five bytes take 13, so six bytes take 13 + 3 = 16. Counts between these,
// such as 14, belong to no number of bytes and must give an empty result.
TEST(StrongBlockCode, FigureCountsOfEveryByteCount) {
    const std::size_t figures[] = {0, 3, 6, 8, 11, 13, 16, 19, 21, 24, 26};
    for (std::size_t bytes = 0; bytes < std::size(figures); ++bytes) {
        EXPECT_EQ(FiguresForBytes(bytes), figures[bytes]);
        EXPECT_EQ(BytesForFigures(figures[bytes]), bytes);
    }
    const std::size_t noCount[] = {1, 2, 4, 5, 7, 9, 10, 12, 14, 15, 17, 18, 20, 22, 23, 25};
    for (const std::size_t none : noCount) {
        EXPECT_FALSE(BytesForFigures(none).has_value()) << none;
    }
}

TEST(StrongBlockCode, RoundTripsAndRefusesGroupsTooLarge) {
    // 23 bytes are four full groups and one of three, so the short last group is read back too.
    std::vector<std::uint8_t> bytes(23);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 53 + 7);
    }
    const std::string figures = Figures(bytes);
    std::vector<std::uint8_t> back(bytes.size());
    FigureReader reader(reinterpret_cast<const std::uint8_t*>(figures.data()), bytes.size());
    // Stops inside the first group; the next call has to begin with that group's fifth byte.
    ASSERT_TRUE(reader.Take(back.data(), 4));
    ASSERT_TRUE(reader.Take(back.data() + 4, back.size() - 4));
    EXPECT_EQ(back, bytes);
    std::uint8_t more = 0;
    EXPECT_FALSE(reader.Take(&more, 1));

    // The largest figures of a group of 5, 1 and 3 bytes stand for numbers
    // beyond its bytes.
    for (const auto& [text, count] : {std::pair{"9999999999999", 5}, std::pair{"4914136196988", 5},
                                      std::pair{"445", 1}, std::pair{"45622122", 3}}) {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(count));
        FigureReader tooLarge(reinterpret_cast<const std::uint8_t*>(text), out.size());
        EXPECT_FALSE(tooLarge.Take(out.data(), out.size())) << text;
    }
}

TEST(StrongFrame, VersionThenCount) {
    std::string frame(FrameFigures, '\0');
    auto* f = reinterpret_cast<std::uint8_t*>(frame.data());
    WriteFrame(185, f); // 185 = 2*81 + 2*9 + 5
    // One version figure, then ten for the count: 185 has the base 9 digits 2, 2, 5, which become
    // 336 behind leading 1s.
    EXPECT_EQ(frame, "11111111336");
    EXPECT_TRUE(CountMatches(f, 185));
    EXPECT_FALSE(CountMatches(f, 186));
    // 5 ends in the same figure as 185, so a comparison of the last figure alone would pass here.
    EXPECT_FALSE(CountMatches(f, 5));
}

TEST(StrongText, BytesOfEachKindOfUnit) {
    struct Case {
        std::u16string text;
        std::vector<std::uint8_t> bytes;
    };
    // Pairs become one character of four bytes, while a lone surrogate gets three bytes of its
    // own, which strict UTF-8 forbids. That is what lets any sequence of units come back
    // unchanged.
    const Case cases[] = {
        {u"A", {0x41}},
        {std::u16string(1, u'\0'), {0x00}},
        {u"\r\n", {0x0D, 0x0A}},
        {u"\x80", {0xC2, 0x80}},
        {u"\x7FF", {0xDF, 0xBF}},
        {u"\x800", {0xE0, 0xA0, 0x80}},
        {u"\xFFFF", {0xEF, 0xBF, 0xBF}},
        {u"\xD800", {0xED, 0xA0, 0x80}},
        {u"\xDFFF", {0xED, 0xBF, 0xBF}},
        {u"\U0001F600", {0xF0, 0x9F, 0x98, 0x80}},
        {u"\xDC00\xD800", {0xED, 0xB0, 0x80, 0xED, 0xA0, 0x80}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodedSize(c.text), c.bytes.size());
        // The call that ends the loop still asks for a byte after the text, so the buffer must
        // reach beyond the expected size.
        std::vector<std::uint8_t> out(c.bytes.size() + 3, 0xEE);
        TextEncoder encoder(c.text);
        // A byte at a time: characters split across portions.
        std::size_t written = 0;
        while (encoder.Fill(out.data() + written, 1) == 1) {
            ++written;
        }
        out.resize(written);
        EXPECT_EQ(out, c.bytes);

        // Filled with question marks, so that a NUL the decoder failed to write is not mistaken
        // for one it wrote.
        std::u16string back(c.text.size(), u'?');
        TextDecoder decoder(back.data(), back.size());
        for (const std::uint8_t b : c.bytes) {
            ASSERT_TRUE(decoder.Feed(&b, 1));
        }
        EXPECT_TRUE(decoder.Complete());
        EXPECT_TRUE(back == c.text);
    }
}

TEST(StrongText, DecoderRefusesWhatTheEncoderNeverWrites) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::size_t units; // the length the text claims
    };
    const Case refused[] = {
        {{0x80}, 1},                   // a continuation byte first
        {{0xC0, 0x80}, 1},             // overlong NUL
        {{0xC1, 0xBF}, 1},             // overlong
        {{0xE0, 0x9F, 0xBF}, 1},       // overlong three bytes
        {{0xF0, 0x8F, 0xBF, 0xBF}, 2}, // overlong four bytes
        {{0xF4, 0x90, 0x80, 0x80}, 2}, // beyond U+10FFFF
        {{0xF8, 0x80, 0x80, 0x80}, 1}, // no such first byte
        {{0xFF}, 1},
        {{0xC2, 0x41}, 2},                         // a character cut short
        {{0xED, 0xA0, 0x80, 0xED, 0xB0, 0x80}, 2}, // a pair as two halves
        {{0xF0, 0x9F, 0x98, 0x80}, 1},             // a pair where one unit is left
        {{0x41, 0x42, 0x43}, 2},                   // more units than the length says
        {{0x41, 0x00, 0x01}, 2},                   // padding not all zeros
        {{0x41, 0xC2}, 2},                         // the text ends inside a character
    };
    for (const Case& c : refused) {
        std::u16string out(c.units, u'\0');
        TextDecoder decoder(out.data(), c.units);
        // Some faults show only at the end, such as a text that stops inside a character, so
        // either call may be the one that refuses.
        const bool fed = decoder.Feed(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(fed && decoder.Complete()) << testing::PrintToString(c.bytes);
    }
}

TEST(StrongText, DecoderTakesZerosAfterTheText) {
    std::u16string out(1, u'\0');
    TextDecoder decoder(out.data(), 1);
    const std::uint8_t bytes[] = {0x00, 0x00, 0x00, 0x00};
    EXPECT_TRUE(decoder.Feed(bytes, 4)); // a NUL, then three bytes of padding
    EXPECT_TRUE(decoder.Complete());
    EXPECT_EQ(out[0], u'\0');
}

TEST(StrongSizeClass, PaddedSizes) {
    const std::pair<std::size_t, std::size_t> cases[] = {
        {0, 0},     {1, 1},       {5, 5},       {6, 6},         {9, 10},        {17, 18},
        {100, 104}, {1005, 1024}, {1025, 1088}, {65536, 65536}, {65537, 67584}, {1000000, 1015808},
    };
    for (const auto& [n, padded] : cases) {
        EXPECT_EQ(PaddedSize(n), padded) << n;
    }
    // The added 1 keeps the loop moving: 1 * 3 / 2 is 1 again, but with it n runs 1, 2, 4, 7, 11.
    for (std::size_t n = 1; n < 200000; n = n * 3 / 2 + 1) {
        EXPECT_GE(PaddedSize(n), n);
        EXPECT_LE(PaddedSize(n), n + n / 8 + 1) << n;
    }
}

TEST(StrongPlan, CountsNeverMultiplesOfFourAndHoldTheText) {
    for (std::size_t textBytes = 0; textBytes < 140000; textBytes += 997) {
        const StrongPlan plan = PlanForTextBytes(textBytes);
        EXPECT_NE(plan.figures % 4, 0U);
        EXPECT_GE(plan.plainBytes, textBytes + LengthBytes);
        // Rounds up: 65,536 bytes fill one chunk, and 65,537 need a second.
        EXPECT_EQ(plan.chunks, (plan.plainBytes + ChunkBytes - 1) / ChunkBytes);
        // Without the frame, the figures must be a count that some number of bytes really gives,
        // or a decoder could not size its buffer.
        EXPECT_EQ(BytesForFigures(plan.figures - FrameFigures), plan.sealedBytes);
    }
}

} // namespace
