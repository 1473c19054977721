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
#include "Toggles.h"

namespace {

using namespace velmora;

constexpr std::uint32_t Seed = 20261217;

TEST(ToggleSweeps, AgreeWithBitByBitFlipsOverManyBlocks) {
    for (const std::u16string code : {u"folded sweeps", u"\u00FF", u"\uFFFF"}) {
        CodeTable table;
        BuildCodeDigits(table, code);
        for (std::size_t total : {2U, 12287U, 12288U, 12290U, 7 * 12288U + 1000U}) {
            SCOPED_TRACE(testing::Message() << "blocks " << table.CodeBlockCount << ", bytes "
                                            << total << ", seed " << Seed);
            std::mt19937 rng(Seed);
            detail::ToggleSweeps sweeps(table);
            ToggleState state = StartToggles(table, total);
            reference::Toggles literal(table.CodeDigits, total);
            for (std::size_t done = 0; done < total;) {
                const std::size_t n = std::min<std::size_t>(12288, total - done);
                std::vector<std::uint8_t> fast(n), slow(n);
                for (std::size_t i = 0; i < n; ++i) {
                    fast[i] = slow[i] = static_cast<std::uint8_t>(rng());
                }
                sweeps.Apply(state, fast.data(), n);
                literal.Apply(table.CodeDigits, static_cast<std::size_t>(table.CodeBlockCount),
                              slow.data(), n);
                ASSERT_EQ(fast, slow) << "at byte " << done;
                ASSERT_EQ(state.ToggleCursor, literal.Cursor);
                done += n;
            }
        }
    }
}

} // namespace
