// The folded sweeps of full blocks against the literal bit-by-bit toggle
// stream, over runs of several full blocks: the cursor's wrap within the
// first double block (tables of one block) and the restart in a fresh double
// block for every pass (tables of two and three) are where folding could go
// wrong.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CipherSteps.h"
#include "Reference.h"
#include "ToggleCheck.h"
#include "Toggles.h"

namespace {

using namespace velmora;

constexpr std::uint32_t Seed = 20261217;

TEST(ToggleSweeps, AgreeWithBitByBitFlipsOverManyBlocks) {
    for (const std::u16string code : {u"folded sweeps", u"\u00FF", u"\uFFFF"}) {
        CodeTable table;
        BuildCodeDigits(table, code);
        for (std::size_t total : {2U, 12287U, 12288U, 12290U, 7 * 12288U + 1000U}) {
            detail::ToggleSweeps sweeps(table);
            reference::ExpectTogglesAgree(table, total, Seed,
                                          [&](ToggleState& state, std::uint8_t* bytes,
                                              std::size_t n) { sweeps.Apply(state, bytes, n); });
        }
    }
}

// The walk alone over tables up to the largest the build allows, with every
// digit 0 (the smallest steps) or 7 (the largest): each pass's sweeps start
// within the first block of its own double block, every digit read lies in
// the table, and the next text block starts the walk afresh. In the largest
// table the last pass's limit lies past 2^31 - 1.
TEST(ToggleSteps, StayWithinTheirPassUpToTheLargestTable) {
    for (const std::int32_t blocks : {1, 2, 3, MaxTableBlocks}) {
        for (const std::int64_t digit : {0, 7}) {
            SCOPED_TRACE(testing::Message() << blocks << " blocks, digits " << digit);
            const std::size_t places = std::size_t{122880} * static_cast<std::size_t>(blocks) + 1;
            std::size_t outside = 0;
            const auto digitAt = [&](std::size_t at) {
                outside += at >= places ? 1 : 0;
                return digit;
            };
            ToggleState state;
            state.ToggleCursor = 999; // the furthest start
            for (int textBlock = 0; textBlock < 2; ++textBlock) {
                std::vector<std::size_t> starts;
                detail::WalkToggleSteps(digitAt, blocks, state,
                                        [&](std::size_t cursor) { starts.push_back(cursor); });
                ASSERT_EQ(starts.size(), 3 * static_cast<std::size_t>(blocks));
                for (std::size_t i = 0; i < starts.size(); ++i) {
                    const std::size_t passStart = blocks == 1 ? 0 : i / 3 * 122880;
                    ASSERT_GE(starts[i], passStart) << "sweep " << i;
                    ASSERT_LE(starts[i], passStart + 61440) << "sweep " << i;
                }
                if (blocks > 1) {
                    EXPECT_EQ(state.DoubleBlockCounter, blocks);
                    EXPECT_EQ(state.ToggleCursor, std::int64_t{blocks} * 122880);
                }
            }
            EXPECT_EQ(outside, 0U);
        }
    }
}

} // namespace
