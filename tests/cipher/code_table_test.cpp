/*
 * Builds code tables from chosen codes and holds them against a literal reference, against layout
 * rules and against each other. A code goes through two stages: ExpandCode drops spaces and line
 * breaks, stretches the rest and writes one digit for each set bit, and the build then makes
 * blocks, masks and shifts of those digits. A code that cannot be used sets a flag and leaves the
 * earlier digits in place, so several tests build twice on one CodeTable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Cipher.h"
#include "CipherSteps.h"
#include "Reference.h"

namespace {

using velmora::BuildCodeDigits;
using velmora::CodeTable;

CodeTable Built(const std::u16string& code) {
    CodeTable table;
    BuildCodeDigits(table, code);
    return table;
}

std::u16string Repeat(const std::u16string& s, std::size_t times) {
    std::u16string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += s;
    }
    return out;
}

// Codes that exercise the different shapes of the schedule: short and
// stretched, long and padded to 113, bytes with many bits (several blocks),
// NULs mixed in, and characters beyond Latin.
const std::vector<std::pair<const char*, std::u16string>>& SampleCodes() {
    // The code with a NUL inside passes its length, 3, because the constructor that takes only a
    // pointer would stop at the NUL and leave just "a".
    static const std::vector<std::pair<const char*, std::u16string>> codes = {
        {"one letter", u"a"},
        {"tab", u"\t"},
        {"U+00FF", u"\u00FF"},
        {"U+FFFF", u"\uFFFF"},
        {"Cyrillic", u"\u041F\u0430\u0440\u043E\u043B\u044C"},
        {"NUL inside", std::u16string(u"a\0b", 3)},
        {"surrogate pair", u"\U0001F511key"},
        {"phrase", u"correct horse battery staple"},
        {"long, not a multiple of 113", Repeat(u"abcdefghij", 1000) + u"xyz"},
        {"long, many bits", Repeat(u"\u7FFF\uFEFE", 5000)},
    };
    return codes;
}

TEST(BuildCodeDigits, MatchesTheLiteralScheduleForSampleCodes) {
    for (const auto& [name, code] : SampleCodes()) {
        SCOPED_TRACE(name);
        const CodeTable table = Built(code);
        const reference::Table expected = reference::Build(code);
        ASSERT_FALSE(table.CodeMissing);
        EXPECT_EQ(table.CodeBlockCount, static_cast<std::int32_t>(expected.Blocks));
        EXPECT_EQ(table.CodeShifts, expected.Shifts);
        EXPECT_TRUE(table.CodeDigits == expected.Digits);
    }
}

TEST(BuildCodeDigits, TableLayoutHoldsForEveryCode) {
    for (const auto& [name, code] : SampleCodes()) {
        SCOPED_TRACE(name);
        const CodeTable table = Built(code);
        const auto count = static_cast<std::size_t>(table.CodeDigitCount);
        ASSERT_EQ(count % 122880, 0U);
        ASSERT_EQ(count, 122880U * static_cast<std::size_t>(table.CodeBlockCount));
        ASSERT_EQ(table.CodeDigits.size(), count + 1);
        ASSERT_EQ(table.ToggleMasks.size(), count + 1);
        for (std::size_t i = 0; i <= count; ++i) {
            ASSERT_LE(table.CodeDigits[i], 7) << i;
            // The mask has just the bit its digit names: digit 5 gives 1 << 5 = 32. A digit above
            // 7 would give a mask that no longer fits in a byte.
            ASSERT_EQ(table.ToggleMasks[i], 1U << table.CodeDigits[i]) << i;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t inBlock = i % 122880;
            if (inBlock >= 61440) {
                // A block takes 2 x 61,440 places and its second half repeats its first: place
                // 61,440 equals place 0, and in the second block place 184,320 equals place
                // 122,880.
                ASSERT_EQ(table.CodeDigits[i], table.CodeDigits[i - 61440]) << i;
            }
        }
        // One extra entry follows the last block and equals the digit 118 places before the end:
        // with one block, place 122,880 equals place 122,762.
        EXPECT_EQ(table.CodeDigits[count], table.CodeDigits[count - 118]);
        for (std::size_t i = 1; i <= 10; ++i) {
            const std::int32_t s = table.CodeShifts[i];
            EXPECT_GE(s, 0);
            EXPECT_LE(s, 7777);
            // A shift is a decimal number written with the digits 0 to 7 only, so 1238 may not
            // occur. The loop strips digits from the right; a shift of 0 passes at once.
            for (std::int32_t v = s; v > 0; v /= 10) {
                EXPECT_LE(v % 10, 7) << "shift " << i << " = " << s;
            }
        }
    }
}

// One character is stretched to 7,910, so the digits number 7,910 times its set bits, and the
// blocks are that count over 61,440, rounded up: "a" has 3 bits and gives 23,730 digits, 1 block.
// U+FF00 would give no digits at all if the high byte were left out.
TEST(BuildCodeDigits, BlockCountFollowsTheSetBitsOfBothBytes) {
    struct Case {
        const char* name;
        std::u16string code;
        std::int32_t blocks;
    };
    const Case cases[] = {
        {"a: fewer than 61,440 digits", u"a", 1},
        {"U+00FF: 63,280 digits", u"\u00FF", 2},
        {"U+FFFF: 126,560 digits, high byte counts", u"\uFFFF", 3},
        {"U+FF00: only the high byte is set", u"\uFF00", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CodeTable table = Built(c.code);
        EXPECT_EQ(table.CodeBlockCount, c.blocks);
        EXPECT_EQ(table.CodeDigitCount, 122880 * c.blocks);
    }
}

TEST(BuildCodeDigits, LastBlockOfAnUnevenLongTableRepeatsTheFirst) {
    const CodeTable table = Built(u"\uFFFF"); // 126,560 digits: 2 whole blocks and a part
    ASSERT_EQ(table.CodeBlockCount, 3);
    const auto* d = table.CodeDigits.data();
    // Two blocks take 122,880 of the digits and leave 3,680, too few to fill the third. Its first
    // half still has to equal that of the first block over all 61,440 places.
    EXPECT_TRUE(std::equal(d, d + 61440, d + 2 * 122880));
}

TEST(BuildCodeDigits, SpacesAndLineBreaksDoNotCount) {
    const CodeTable plain = Built(u"secret");
    for (const std::u16string variant :
         {u" secret", u"sec ret", u"se\r\ncret", u"secret\n", u"\rs e c r e t\r\n"}) {
        const CodeTable other = Built(variant);
        EXPECT_TRUE(other.CodeDigits == plain.CodeDigits);
        EXPECT_EQ(other.CodeShifts, plain.CodeShifts);
    }
}

// 7,910 is 70 x 113, the length short codes are stretched to, so the second code arrives with
// nothing left to stretch.
TEST(BuildCodeDigits, OneCharacterEqualsItsStretchedForm) {
    const CodeTable one = Built(u"q");
    const CodeTable stretched = Built(std::u16string(7910, u'q'));
    EXPECT_TRUE(one.CodeDigits == stretched.CodeDigits);
    EXPECT_EQ(one.CodeShifts, stretched.CodeShifts);
}

// A NUL counts as a character but has no set bit, so a code of NULs alone gives no digits and is
// as unusable as an empty one.
TEST(BuildCodeDigits, NoUsableCharacterKeepsThePreviousTable) {
    struct Case {
        const char* name;
        std::u16string code;
    };
    const Case cases[] = {
        {"empty", u""},
        {"spaces and line breaks", u"  \r\n \n\r "},
        {"only NUL characters", std::u16string(5, u'\0')},
        {"NULs between spaces", std::u16string(u" \0 \0\r\n", 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CodeTable fresh;
        BuildCodeDigits(fresh, c.code);
        EXPECT_TRUE(fresh.CodeMissing);
        EXPECT_FALSE(fresh.Built());

        CodeTable table = Built(u"previous");
        const auto digits = table.CodeDigits;
        const auto shifts = table.CodeShifts;
        BuildCodeDigits(table, c.code);
        // The flag is what tells that the build failed: the digits and shifts still belong to
        // "previous", and a caller that ignored it would go on with the old code.
        EXPECT_TRUE(table.CodeMissing);
        EXPECT_TRUE(table.CodeDigits == digits);
        EXPECT_EQ(table.CodeShifts, shifts);

        BuildCodeDigits(table, u"x");
        EXPECT_FALSE(table.CodeMissing) << "a later build clears the flag";
    }
}

// Codes at the largest table, 17,476 blocks of 61,440 digits: every set bit
// of a counted character is one digit, and the stretch repeats the first
// characters up to a multiple of 113. Built only where they do not fit: one
// that fits would need gigabytes.
TEST(BuildCodeDigits, CodeTooLongForAnyTableIsReportedAndKeepsThePreviousTable) {
    // 67,107,840 x 16 set bits = 17,476 x 61,440 digits exactly; with 35 NULs
    // (which count but have no set bit) the length is 113 x 593,875, so the
    // stretch adds nothing.
    constexpr std::size_t Dense = 67'107'840;
    std::u16string largest(Dense, u'\uFFFF');
    largest.append(35, u'\0');
    ASSERT_EQ(largest.size() % 113, 0U);

    struct Case {
        const char* name;
        std::size_t at; // the place changed
        char16_t unit;  // what it becomes there
        std::u16string_view added;
        bool fits;
    };
    // U+0001 adds one set bit to a table that is exactly full. A space in place of a NUL leaves
    // 67,107,874 counted characters, one short of a multiple of 113, so the stretch adds the first
    // character, U+FFFF, and with it 16 digits.
    const Case cases[] = {
        {"exactly the largest table", 0, u'\uFFFF', u"", true},
        {"one digit more", Dense, u'\u0001', u"", false},
        {"spaces and line breaks added do not count", 0, u'\uFFFF', u" \r\n \n", true},
        {"a NUL made a space: the stretch repeats the first character", Dense, u' ', u"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string code = largest;
        // The fitting cases write the U+FFFF that already stands at place 0, so only the added
        // text can make a difference.
        code[c.at] = c.unit;
        code += c.added;
        if (c.fits) {
            EXPECT_TRUE(velmora::CodeFitsTable(code));
        } else {
            CodeTable table = Built(u"previous");
            const auto digits = table.CodeDigits;
            BuildCodeDigits(table, code);
            EXPECT_TRUE(table.CodeTooLong);
            EXPECT_FALSE(table.CodeMissing);
            EXPECT_TRUE(table.CodeDigits == digits);
            BuildCodeDigits(table, u"x");
            EXPECT_FALSE(table.CodeTooLong) << "a later build clears the flag";
        }
    }
}

// The size check counts digits from the code alone; the build's first stage
// must give exactly that many, or a code could pass the check and still
// outgrow the table.
TEST(ExpandCode, GivesAsManyDigitsAsTheSizeCheckCounts) {
    struct Case {
        const char* name;
        std::u16string code;
    };
    // The leading U+FFFF shows where the padding comes from: 7,951 characters need 72 more to
    // reach 71 x 113 = 8,023, and taken from the start those hold 16 + 71 x 2 = 158 digits, not 72
    // x 2 = 144.
    const Case cases[] = {
        {"one letter, stretched to 7,910", u"x"},
        {"spaces and line breaks do not count", u" a\r\nb \n"},
        {"NULs count as characters without digits", std::u16string(u"\0z\0", 3)},
        {"one character short of the stretch", std::u16string(7909, u'\u00A5')},
        {"exactly the stretch", std::u16string(7910, u'\u1234')},
        {"past it: padded to a multiple of 113 from the start",
         std::u16string(7950, u'\u0101').insert(0, 1, u'\uFFFF')},
        {"a multiple of 113: no padding", std::u16string(113 * 71, u'\u8001')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string chars;
        std::u16string work;
        std::vector<std::uint8_t> digits;
        const std::size_t f = velmora::detail::ExpandCode(c.code, chars, work, digits);
        EXPECT_EQ(f, velmora::detail::ExpandedDigitCount(c.code));
        // Fewer digits than one block are repeated until they fill it, more than once if needed:
        // "a" and "b" with 3 set bits each give 23,730 digits, which go into 61,440 between two
        // and three times. Eight more places follow the last digit.
        const std::size_t q = std::max<std::size_t>(f, 61440);
        ASSERT_EQ(digits.size(), q + 8);
        for (std::size_t i = f; i < q; ++i) {
            ASSERT_EQ(digits[i], digits[i - f]) << "the repeat up to one block, at " << i;
        }
    }
    std::u16string chars;
    std::u16string work;
    std::vector<std::uint8_t> digits;
    EXPECT_EQ(velmora::detail::ExpandCode(std::u16string(4, u'\0'), chars, work, digits), 0U);
    EXPECT_EQ(velmora::detail::ExpandCode(u" \r\n", chars, work, digits), 0U);
}

// The letters a and b both have three set bits, so the digit counts are equal and only the
// positions of the bits tell the codes apart; "ab" and "ba" differ in order alone.
TEST(BuildCodeDigits, DifferentCodesGiveDifferentTables) {
    EXPECT_FALSE(Built(u"a").CodeDigits == Built(u"b").CodeDigits);
    EXPECT_FALSE(Built(u"ab").CodeDigits == Built(u"ba").CodeDigits);
}

TEST(BuildCodeDigits, MoveLeavesTheSourceEmpty) {
    CodeTable a = Built(u"a");
    // Copied before the move, since the source no longer holds its digits afterwards.
    const auto digits = a.CodeDigits;
    CodeTable b(std::move(a));
    EXPECT_FALSE(a.Built()); // NOLINT(bugprone-use-after-move): the state is specified
    EXPECT_TRUE(b.CodeDigits == digits);
}

} // namespace
