/*
 * Tests the cipher first against the slow reference, then by round trips, and last on damaged and
 * arbitrary figures. Built makes the table that the steps and whole-text calls share, and
 * RandomText supplies repeatable text. ReferenceCipher takes digits and shifts from the engine's
 * own table, so agreement with it covers the enciphering and not the building of that table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "CipherSteps.h"
#include "Reference.h"
#include "Tables.h"
#include "ToggleCheck.h"

namespace {

using namespace velmora;
namespace t = velmora::tables;

// std::mt19937 yields the same sequence on every platform, so a fixed seed makes failures
// repeatable.
constexpr std::uint32_t Seed = 20261215;

CodeTable Built(const std::u16string& code) {
    CodeTable table;
    BuildCodeDigits(table, code);
    return table;
}

// Text of n code units drawn from the whole 16-bit range, CR LF and
// surrogate pairs included, from a seed printed on failure.
std::u16string RandomText(std::size_t n, std::uint32_t seed) {
    // Half the draws are printable ASCII; the rest split evenly between CR LF, a surrogate pair
    // and any unit at all, lone surrogates included. Two-unit pieces can overshoot n by one, so
    // the final resize may cut a pair in half.
    std::mt19937 rng(seed);
    std::u16string text;
    while (text.size() < n) {
        switch (rng() % 6) {
        case 0:
            text += u"\r\n";
            break;
        case 1:
            text += u"\U0001F600";
            break;
        case 2:
            text += static_cast<char16_t>(rng() & 0xFFFF);
            break;
        default:
            text += static_cast<char16_t>(u' ' + rng() % 95);
            break;
        }
    }
    text.resize(n);
    return text;
}

// The literal cipher: reference toggles and a table scan for every nibble.
std::string ReferenceCipher(const CodeTable& table, const std::u16string& text) {
    // Each unit becomes two bytes, low byte first, and each nibble a two-figure number, so one
    // unit gives eight figures. The toggles and the selector cursor live outside the block loop
    // because both carry over from block to block.
    const auto& cd = table.CodeDigits;
    reference::Toggles toggles(cd, 2 * text.size());
    std::int64_t cursor = t::SelectorStart;
    std::string raw;
    for (std::size_t start = 0; start < text.size(); start += 6144) {
        const std::size_t units = std::min<std::size_t>(6144, text.size() - start);
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < units; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(text[start + i] & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(text[start + i] >> 8));
        }
        toggles.Apply(cd, static_cast<std::size_t>(table.CodeBlockCount), bytes.data(),
                      bytes.size());
        // Checked once per block, since a full block moves the cursor by only 24576. With a count
        // of 122881, a cursor at 100000 leaves 22881 digits, and that becomes the new cursor.
        if (table.CodeDigitCount - cursor < 36864) {
            cursor = table.CodeDigitCount - cursor;
        }
        for (std::uint8_t b : bytes) {
            // Each byte reads three digits but advances the cursor by two: the digit that picks
            // the row for its low nibble also decides odd or even for the next byte.
            const bool odd = cd.at(static_cast<std::size_t>(cursor)) % 2 == 1;
            const auto& high = odd ? t::OddHighNibbles : t::EvenHighNibbles;
            const auto& low = odd ? t::OddLowNibbles : t::EvenLowNibbles;
            const auto c1 = std::find(high.begin(), high.end(), b & 0xF0) - high.begin();
            const auto c2 = std::find(low.begin(), low.end(), b & 0x0F) - low.begin();
            const auto r1 = cd.at(static_cast<std::size_t>(++cursor));
            raw += std::to_string(t::FigureTable[r1][static_cast<std::size_t>(c1)]);
            const auto r2 = cd.at(static_cast<std::size_t>(++cursor));
            raw += std::to_string(t::FigureTable[8U + r2][static_cast<std::size_t>(c2)]);
        }
    }
    return reference::Arrange(raw, table.CodeShifts);
}

TEST(ApplyToggles, AgreesWithBitByBitFlipsAcrossBlocks) {
    // The codes are chosen for their table sizes. An ASCII unit has at most 7 set bits, so 7910
    // units give at most 55370 digits, extended to one block; U+FFFF has 16, giving 126560 digits
    // and three blocks.
    for (const std::u16string code : {u"one block", u"\uFFFF"}) {
        const CodeTable table = Built(code);
        // 2 and 6 bytes are repeated many times over, 12288 fills one text block exactly, and
        // 30000 makes two full blocks and a rest of 5424, so state must carry between calls.
        for (std::size_t total : {2U, 6U, 12288U, 30000U}) {
            reference::ExpectTogglesAgree(
                table, total, Seed, [&](ToggleState& state, std::uint8_t* bytes, std::size_t n) {
                    ApplyToggles(table, state, bytes, n);
                });
        }
    }
}

// A block's figures are read back from the same selector cursor they were
// written from: both steps reflect it near the table's end themselves, and
// leave it at the same place. A failed read moves nothing.
TEST(BlockFigures, DecodingUndoesEncodingFromTheSameCursor) {
    const CodeTable table = Built(u"\u00FF");
    const std::int32_t reflectBelow = t::SelectorReflectBelow;
    // After the usual start come cursors that leave exactly reflectBelow digits, then one fewer,
    // to test both sides of the limit, and last one that leaves a single digit.
    const std::int32_t starts[] = {t::SelectorStart, table.CodeDigitCount - reflectBelow,
                                   table.CodeDigitCount - reflectBelow + 1,
                                   table.CodeDigitCount - 1};
    std::mt19937 rng(Seed);
    std::vector<std::uint8_t> bytes(t::TextBlockBytes);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(rng());
    }
    for (std::int32_t start : starts) {
        std::string figures(4 * bytes.size(), '\0');
        std::int32_t encoder = start;
        EncodeBlockFigures(table, bytes.data(), bytes.size(), encoder, figures.data());

        std::vector<std::uint8_t> back(bytes.size());
        std::int32_t decoder = start;
        std::size_t position = 0;
        ASSERT_TRUE(
            DecodeBlockFigures(table, figures, position, bytes.size(), decoder, back.data()))
            << "start " << start;
        EXPECT_EQ(back, bytes) << "start " << start;
        EXPECT_EQ(decoder, encoder) << "start " << start;
        EXPECT_EQ(position, figures.size());

        // The damage sits at the very end, so a decoder that had already advanced its cursor or
        // position through the block would be caught by the checks below.
        figures[figures.size() - 1] = '0'; // no figure: the last pair cannot be read
        decoder = start;
        position = 0;
        EXPECT_FALSE(
            DecodeBlockFigures(table, figures, position, bytes.size(), decoder, back.data()));
        EXPECT_EQ(decoder, start);
        EXPECT_EQ(position, 0U);
    }
}

TEST(CipherText, AgreesWithTheLiteralCipher) {
    for (const std::u16string code : {u"k", u"\u00FF", u"\uFFFF"}) {
        const CodeTable table = Built(code);
        // 6144 units fill one text block exactly and 6145 put a single unit into a second, where
        // the toggle and selector state must carry on correctly.
        for (std::size_t n : {1U, 9U, 6144U, 6145U}) {
            const std::u16string text = RandomText(n, Seed + static_cast<std::uint32_t>(n));
            ASSERT_EQ(CipherText(table, text), ReferenceCipher(table, text))
                << "blocks " << table.CodeBlockCount << ", units " << n;
        }
    }
}

// Round trips across the block border and the selector's reflection, with
// tables of one, two and three blocks.
TEST(CipherText, RoundTripsAcrossBlockBorders) {
    const std::u16string codes[] = {u"a", u"\u00FF", u"\uFFFF"};
    // Sizes fall on both sides of the 6144-unit border. 30000 units take five blocks; the first
    // four would move the selector 98304 digits, leaving too few in a one-block table, so the
    // reflection is reached as well.
    const std::size_t sizes[] = {1, 2, 3, 8, 6143, 6144, 6145, 12288, 12289, 30000};
    for (const auto& code : codes) {
        const CodeTable table = Built(code);
        for (std::size_t n : sizes) {
            const std::uint32_t seed = Seed + static_cast<std::uint32_t>(n);
            SCOPED_TRACE(testing::Message() << "blocks " << table.CodeBlockCount << ", units " << n
                                            << ", seed " << seed);
            const std::u16string text = RandomText(n, seed);
            const Figures figures = CipherText(table, text);
            ASSERT_EQ(figures.size(), 8 * n);
            ASSERT_EQ(figures.find_first_not_of("123456789"), std::string::npos);
            const auto decoded = DecodeFigures(table, figures);
            ASSERT_TRUE(decoded.has_value());
            ASSERT_TRUE(*decoded == text);
        }
    }
}

TEST(CipherText, IsDeterministicAndCallsBackBetweenFullBlocksOnly) {
    const CodeTable table = Built(u"code");
    // The callback count is (n - 1) / 6144 rounded down: 12288 units are two full blocks with one
    // gap between them, so one call, and none after the last block.
    const std::pair<std::size_t, int> cases[] = {
        {1, 0}, {6144, 0}, {6145, 1}, {12288, 1}, {12289, 2}};
    for (const auto& [n, calls] : cases) {
        const std::u16string text = RandomText(n, Seed);
        int seen = 0;
        const Figures once = CipherText(table, text, [&] { ++seen; });
        EXPECT_EQ(seen, calls) << n;
        // This second run passes no callback, so equality also shows that the callback leaves the
        // figures unchanged.
        EXPECT_EQ(CipherText(table, text), once) << n;
    }
}

TEST(DecodeFigures, AnyLayoutOfTheFiguresDecodes) {
    const CodeTable table = Built(u"layout");
    const std::u16string text = u"Line one\r\nLine two \U0001F511\r\n\tend";
    const Figures figures = CipherText(table, text);
    const std::u16string oneLine = FormatCipheredText(figures, false);
    const std::u16string lines = FormatCipheredText(figures, true);
    std::u16string spaced;
    for (std::size_t i = 0; i < oneLine.size(); ++i) {
        spaced += oneLine[i];
        if (i % 7 == 0) {
            spaced += u" \t\r\n";
        }
    }
    // Covers one line, several lines, a line without its first two characters, blanks strewn
    // through the figures, and surrounding prose. The note's only digit is 0, which is not among
    // the figures 1 to 9, so the prose adds nothing to gather.
    for (const std::u16string& form :
         {oneLine, lines, oneLine.substr(2), spaced, u"Note 0:\r\n" + lines + u"\r\nbye"}) {
        const auto decoded = DecodeFigures(table, GatherFigures(form));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_TRUE(*decoded == text);
    }
    EXPECT_EQ(GatherFigures(lines), figures);
}

TEST(DecodeFigures, WrongCodeOrDamagedFiguresFail) {
    const CodeTable table = Built(u"right code");
    const std::u16string text = RandomText(500, Seed);
    const Figures figures = CipherText(table, text);
    // Besides an unrelated code, these are the right one with its last letter missing, with a
    // different case, and one whose table has two blocks instead of one.
    for (const std::u16string wrong : {u"wrong code", u"right cod", u"Right code", u"\u00FF"}) {
        EXPECT_FALSE(DecodeFigures(Built(wrong), figures).has_value());
    }
    int decodedAnyway = 0;
    // 500 units make 4000 figures, so the positions are the first two, one near the middle and the
    // last. Dropping or adding one figure leaves 3999 or 4001, neither of which divides into whole
    // units.
    for (std::size_t at : {0U, 1U, 1999U, 3999U}) {
        Figures dropped = figures;
        dropped.erase(at, 1);
        Figures added = figures;
        added.insert(at, "5");
        decodedAnyway += DecodeFigures(table, dropped).has_value();
        decodedAnyway += DecodeFigures(table, added).has_value();
    }
    EXPECT_EQ(decodedAnyway, 0);
}

TEST(DecodeFigures, CountsThatAreNoWholeByteFail) {
    const CodeTable table = Built(u"count");
    const Figures figures = CipherText(table, u"ab");
    // The full text has 16 figures. Four of them make a whole byte but only half a code unit, and
    // must be refused like the lengths that split a byte; zero stands for empty input.
    for (std::size_t n : {0U, 4U, 7U, 9U, 10U, 11U, 13U}) {
        Figures f = n <= figures.size() ? figures.substr(0, n) : figures + std::string(n - 16, '1');
        EXPECT_FALSE(DecodeFigures(table, f).has_value()) << n;
    }
    EXPECT_FALSE(DecodeFigures(CodeTable{}, figures).has_value()) << "no table built";
}

// Whatever the figures, decoding returns an answer: no crash, no read past
// a buffer (run under the sanitizers), no hang.
TEST(DecodeFigures, ArbitraryInputNeverMisbehaves) {
    const CodeTable tables[] = {Built(u"a"), Built(u"\u00FF"), Built(u"\uFFFF")};
    std::mt19937 rng(Seed);
    for (int i = 0; i < 300; ++i) {
        const std::size_t n = 8 + rng() % 200;
        std::string junk(n, '\0');
        for (auto& c : junk) {
            // About three in four characters are figures from 1 to 9, so decoding often gets past
            // the first pairs before it meets a byte that is no figure.
            c = static_cast<char>(rng() % 4 == 0 ? rng() : '1' + rng() % 9);
        }
        (void)DecodeFigures(tables[i % 3], junk);
    }
    // A real ciphered text cut short at every byte boundary of its last block.
    const Figures whole = CipherText(tables[2], RandomText(6145, Seed));
    // Cuts run from 8 to 49124 of the 49160 figures. The step is odd, so the 13 cuts meet every
    // remainder modulo 8, inside a pair or a byte as well as between whole units.
    for (std::size_t cut = 8; cut < whole.size(); cut += 4093) {
        (void)DecodeFigures(tables[2], std::string_view(whole).substr(0, cut));
    }
}

} // namespace
