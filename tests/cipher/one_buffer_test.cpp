// Ciphering into the text form's own buffer and decoding inside the ciphered
// text's buffer must give exactly what the separate steps give: the same
// text form, the same decoded text, the same failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "CipherSteps.h"
#include "RoundChain.h"

namespace {

using namespace velmora;

constexpr std::uint32_t Seed = 20261218;

CodeTable Built(const std::u16string& code) {
    CodeTable table;
    BuildCodeDigits(table, code);
    return table;
}

std::u16string RandomText(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::u16string text(n, u' ');
    for (auto& c : text) {
        c = rng() % 4 == 0 ? static_cast<char16_t>(rng() & 0xFFFF)
                           : static_cast<char16_t>(u' ' + rng() % 95);
    }
    return text;
}

// Lengths where the layout or the passes change: one figure line or more,
// lines that end the text exactly, one round per pass (with the result in
// the other half of the buffer), two and three rounds per pass (8 figures a
// code unit), several full blocks.
constexpr std::size_t Lengths[] = {1,
                                   8,
                                   9,
                                   35,
                                   36,
                                   detail::TwoRoundsFrom / 8 - 1,
                                   detail::TwoRoundsFrom / 8,
                                   20000,
                                   detail::ThreeRoundsFrom / 8};

TEST(CipherTextFormatted, EqualsCipheringThenFormatting) {
    for (const std::u16string code : {u"k", u"\uFFFF"}) {
        const CodeTable table = Built(code);
        for (std::size_t n : Lengths) {
            const std::uint32_t seed = Seed + static_cast<std::uint32_t>(n);
            const std::u16string text = RandomText(n, seed);
            const Figures figures = CipherText(table, text);
            for (bool lines : {false, true}) {
                ASSERT_EQ(CipherTextFormatted(table, text, lines),
                          FormatCipheredText(figures, lines))
                    << "blocks " << table.CodeBlockCount << ", units " << n << ", lines " << lines
                    << ", seed " << seed;
            }
        }
    }
}

TEST(CipherTextFormatted, NoTextOrNoTableGivesTheEmptyForm) {
    EXPECT_EQ(CipherTextFormatted(Built(u"k"), u"", true), u"\r\n");
    EXPECT_EQ(CipherTextFormatted(CodeTable{}, u"text", false), u"\r\n");
}

// Long enough that the counting eight units at a time must carry its sums
// over several times, with figures, near misses ('0', ':') and other
// characters mixed.
TEST(CountFigures, CountsEveryFigureOfALongText) {
    std::mt19937 rng(Seed);
    const std::u16string pool = u"0123456789:/\r\n \u0661\uFF11\u0031\u0131";
    std::u16string text(1200007, u' ');
    for (auto& c : text) {
        c = rng() % 8 == 0 ? pool[rng() % pool.size()] : static_cast<char16_t>(u'1' + rng() % 9);
    }
    const auto expected = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char16_t c) { return c >= u'1' && c <= u'9'; }));
    EXPECT_EQ(CountFigures(text), expected) << "seed " << Seed;
    EXPECT_EQ(GatherFigures(text).size(), expected) << "seed " << Seed;
}

TEST(DecodeCipheredText, DecodesAnyFormOfTheFigures) {
    const CodeTable table = Built(u"in place");
    std::mt19937 rng(Seed);
    for (std::size_t n : Lengths) {
        const std::u16string text = RandomText(n, Seed + static_cast<std::uint32_t>(n));
        for (bool lines : {false, true}) {
            const std::u16string form = CipherTextFormatted(table, text, lines);
            // Notes, zeros and line breaks between the figures leave gaps that
            // the gathering in place closes up.
            std::u16string noted = u"note 0\r\n";
            for (char16_t c : form) {
                noted += c;
                if (rng() % 3 == 0) {
                    noted += u" x0\t";
                }
            }
            for (const std::u16string& ciphered : {form, noted}) {
                EXPECT_EQ(CountFigures(ciphered), 8 * n);
                const auto decoded = DecodeCipheredText(table, std::u16string(ciphered));
                ASSERT_TRUE(decoded.has_value()) << "units " << n << ", seed " << Seed;
                ASSERT_EQ(*decoded, text) << "units " << n << ", seed " << Seed;
            }
        }
    }
}

TEST(DecodeCipheredText, FailsWhereDecodingTheGatheredFiguresFails) {
    const CodeTable table = Built(u"in place");
    const CodeTable wrong = Built(u"in placE");
    const std::u16string form = CipherTextFormatted(table, RandomText(100, Seed), false);
    EXPECT_FALSE(DecodeCipheredText(wrong, std::u16string(form)).has_value());
    EXPECT_FALSE(DecodeCipheredText(CodeTable{}, std::u16string(form)).has_value());
    // Too few figures, or a count that is no multiple of 4.
    for (std::size_t figures : {0U, 4U, 7U, 9U, 10U, 11U, 13U}) {
        const std::u16string cut = form.substr(0, 2 + figures);
        EXPECT_EQ(DecodeCipheredText(table, std::u16string(cut)).has_value(),
                  DecodeFigures(table, GatherFigures(cut)).has_value())
            << figures << " figures";
        EXPECT_FALSE(DecodeCipheredText(table, std::u16string(cut)).has_value());
    }
}

} // namespace
