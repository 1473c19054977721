/*
 * Checks the steps that put ciphered figures in order and lay them out as text: folds, rotation
 * rounds, the reduction of shifts, the whole figure order, line breaks and the gathering that
 * reads figures back. The engine's passes are compared with literal string operations and then
 * reversed, which must return the input. ArrangeFigures changes its string in place and takes its
 * shifts from a built table, so a table is built before each use, and RestoreFigureOrder needs the
 * same one.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "CipherSteps.h"
#include "Fold.h"
#include "Layout.h"
#include "Reference.h"
#include "RoundChain.h"

namespace {

using namespace velmora;

// The characters run from ' ' to 'y' and start again after 90 places, so up to that length each
// place has a character of its own.
std::string Places(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) {
        s[i] = static_cast<char>(' ' + i % 90);
    }
    return s;
}

TEST(Fold, TakesAlternatelyFromTheBackAndTheFront) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},       {"1", "1"},         {"12", "21"},
        {"123", "312"}, {"12345", "51423"}, {"123456", "615243"},
    };
    // The two ends are taken in turn until they meet, so with an odd length the middle comes last:
    // "12345" gives 5, 1, 4, 2, 3.
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(Fold(in), out) << in;
        EXPECT_EQ(Unfold(out), in) << out;
    }
}

// The engine walks a rotation and three folds as eight straight runs; the
// literal string operations must agree for every length (the tail of fewer
// than 8 places and the wrap points are where that could go wrong).
TEST(FoldRound, AgreesWithLiteralRotationAndFolds) {
    for (std::size_t n = 1; n <= 300; ++n) {
        const std::string in = Places(n);
        // The shifts include both ends of the range: n is a full turn and has to give the same as
        // 0.
        for (std::size_t s : {std::size_t{0}, std::size_t{1}, n / 3, n - n / 5, n - 1, n}) {
            std::string out(n, '\0');
            detail::FoldRound(in.data(), out.data(), n, s);
            ASSERT_EQ(out, reference::Fold3(reference::RotateRight(in, s)))
                << "n=" << n << " s=" << s;
            std::string back(n, '\0');
            detail::UnfoldChain(reinterpret_cast<const std::uint8_t*>(out.data()),
                                reinterpret_cast<std::uint8_t*>(back.data()), n, &s, 1);
            ASSERT_EQ(back, in) << "n=" << n << " s=" << s;
        }
    }
}

TEST(ReducedShift, ValuesAboveTheBoundAreFoldedBack) {
    struct Case {
        std::int32_t shift;
        std::size_t n, expected;
    };
    // A shift up to the bound stays as it is; above it the result is the bound less the remainder.
    // Over 8 places the bound is 7, so 15 gives 7 - 15 % 7 = 6, while 14 leaves no remainder and
    // gives 7. Over 16 places it is 13, and 7777 gives 13 - 3 = 10.
    const Case cases[] = {
        {0, 8, 0},
        {7, 8, 7},
        {14, 8, 7},
        {15, 8, 6},
        {8, 8, 6},
        {13, 16, 13},
        {7777, 16, 13 - 7777 % 13},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReducedShift(c.shift, c.n), c.expected) << c.shift << " over " << c.n;
    }
}

// The figure order against the literal one, from a few figures to texts
// whose passes carry two and three rounds; restoring it gives the figures
// back.
TEST(ArrangeFigures, AgreesWithTheLiteralOrderAndRestores) {
    // A code unit makes 8 figures, so the lengths are multiples of 8; 49,152 is one full text
    // block of 6,144 units and 49,160 is one unit more.
    const struct {
        const char16_t* code;
        std::size_t figures;
    } cases[] = {
        {u"arrangement", 8},
        {u"arrangement", 16},
        {u"arrangement", 24},
        {u"arrangement", 72},
        {u"arrangement", 280},
        {u"arrangement", 1000},
        {u"arrangement", 49152},
        {u"arrangement", 49160},
        {u"a long arrangement", 65536},
        {u"a long arrangement", detail::ThreeRoundsFrom + 16},
    };
    for (const auto& c : cases) {
        const std::uint32_t seed = 20261215 + static_cast<std::uint32_t>(c.figures);
        SCOPED_TRACE(testing::Message() << "figures " << c.figures << ", seed " << seed);
        CodeTable table;
        BuildCodeDigits(table, c.code);
        std::mt19937 rng(seed);
        std::string figures(c.figures, '1');
        for (auto& f : figures) {
            f = static_cast<char>('1' + rng() % 9);
        }
        std::string arranged = figures;
        ArrangeFigures(table, arranged);
        ASSERT_EQ(arranged, reference::Arrange(figures, table.CodeShifts));
        RestoreFigureOrder(table, arranged);
        ASSERT_EQ(arranged, figures);
    }
}

TEST(FormatCipheredText, BreaksLinesOnlyWhenAskedAndLong) {
    struct Case {
        std::size_t figures;
        bool lines;
        std::vector<std::size_t> lineLengths; // after the leading empty line
        bool finalBreak;
    };
    const Case cases[] = {
        {8, false, {8}, false},
        {8, true, {8}, false},
        {64, true, {64}, false},
        {72, false, {72}, false},
        {72, true, {70, 2}, true},
        {280, true, {70, 70, 70, 70}, true},
        {288, true, {70, 70, 70, 70, 8}, true},
    };
    for (const auto& c : cases) {
        const std::string figures = Places(c.figures);
        std::u16string expected = u"\r\n";
        std::size_t at = 0;
        for (std::size_t len : c.lineLengths) {
            for (std::size_t i = 0; i < len; ++i) {
                expected += static_cast<char16_t>(figures[at++]);
            }
            // When the text is broken into lines, the break follows each line, the last one
            // included: 72 figures give 70, a break, 2 and a break. Unbroken text ends without
            // one.
            if (c.finalBreak) {
                expected += u"\r\n";
            }
        }
        EXPECT_EQ(FormatCipheredText(figures, c.lines), expected)
            << c.figures << (c.lines ? " with lines" : "");
    }
}

TEST(GatherFigures, KeepsOnlyOneToNine) {
    // Only ASCII 1 to 9 are figures: the zero is dropped, and so are the digit ones from other
    // scripts, U+0661 and U+FF11.
    EXPECT_EQ(GatherFigures(u"\r\n12 34\r\n\t0a9\u0661\uFF11x5"), "123495");
    EXPECT_EQ(GatherFigures(u"no figures 0 here\r\n"), "");
}

} // namespace

// A window repaints through these calls; they must not change the result.
TEST(Pauses, ArrangingGivesTheSameFiguresWithPauses) {
    CodeTable table;
    BuildCodeDigits(table, u"pauses");
    const std::size_t n = (std::size_t{1} << 24) + 70 * 3 + 5;
    std::string figures(n, '1');
    for (std::size_t i = 0; i < n; ++i) {
        figures[i] = static_cast<char>('1' + (i * 7 + i / 13) % 9);
    }
    std::string quiet = figures;
    ArrangeFigures(table, quiet);
    int pauses = 0;
    ArrangeFigures(table, figures, [&] { ++pauses; });
    const std::size_t perPass = detail::ChainRoundsFor(n);
    // Pauses fall between passes, not after the last. Eleven rounds at three per pass take (11 +
    // 2) / 3 = 4 passes and so 3 pauses; at one per pass there would be 10.
    EXPECT_EQ(static_cast<std::size_t>(pauses), (11 + perPass - 1) / perPass - 1);
    EXPECT_TRUE(figures == quiet);
}

namespace {

TEST(Pauses, CipheringInOneBufferGivesTheSameTextWithPauses) {
    CodeTable table;
    BuildCodeDigits(table, u"pauses");
    // Three whole blocks of 6,144 units and a part of 7, so the ciphering goes through several
    // blocks and ends on an uneven one.
    std::u16string text(3 * 6144 + 7, u'x');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(u' ' + i % 95);
    }
    for (const bool lines : {false, true}) {
        int pauses = 0;
        const auto count = [&] { ++pauses; };
        // One counter serves both callbacks, so the count checked below is their sum, taken afresh
        // for each form.
        EXPECT_TRUE(CipherTextFormatted(table, text, lines, count, count) ==
                    FormatCipheredText(CipherText(table, text), lines));
        EXPECT_GT(pauses, 3) << "blocks and passes both pause";
    }
}

} // namespace
