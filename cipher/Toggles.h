// The toggle stream of a whole run, with the sweeps of full blocks folded.
//
// A full block (12,288 bytes, 5 repetitions) sweeps 61,440 consecutive
// digits from its cursor: exactly once around its double block's cycle,
// which repeats every 61,440 digits. So byte i of the block is flipped by the
// digits at places y, y + 12,288, ..., y + 49,152 of the cycle, where
// y = (cursor + i) mod 12,288, whatever the cursor. XOR-ing those five masks
// once per double block gives a 12,288-byte table, and a sweep becomes one
// XOR with that table read from place cursor mod 12,288 on: a fifth of the
// work. Other blocks (the last one, short texts) take the plain sweeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CipherSteps.h"
#include "Tables.h"

namespace velmora::detail {

// Runs the steps of one block over a table of `blockCount` blocks whose
// digits digitAt(place) gives, calling sweep(cursor) where each sweep starts,
// and leaves the state ready for the next block. The cursor and the limit
// run in 64 bits: in a table of MaxTableBlocks blocks the last pass sets a
// limit past 2^31 - 1.
template <class DigitAt, class Sweep>
void WalkToggleSteps(DigitAt&& digitAt, std::int32_t blockCount, ToggleState& state,
                     Sweep&& sweep) {
    namespace t = tables;
    std::int64_t cursor = state.ToggleCursor;
    if (state.DoubleBlockCounter > 0) {
        cursor %= t::DoubleBlock;
        state.Limit = t::DigitBlock;
        state.DoubleBlockCounter = 0;
    }
    for (std::int32_t pass = 0; pass < blockCount; ++pass) {
        for (int step = 0; step < 3; ++step) {
            const auto at = static_cast<std::size_t>(cursor);
            const std::int64_t q = 100 * digitAt(at) +
                                   10 * digitAt(at + static_cast<std::size_t>(t::StepOffsets[0])) +
                                   digitAt(at + static_cast<std::size_t>(t::StepOffsets[1]));
            cursor += q == 0 ? t::ZeroStep : q;
            if (cursor > state.Limit) {
                cursor -= t::DigitBlock;
            }
            sweep(static_cast<std::size_t>(cursor));
        }
        if (blockCount > 1) {
            ++state.DoubleBlockCounter;
            cursor = std::int64_t{state.DoubleBlockCounter} * t::DoubleBlock;
            state.Limit = cursor + t::DigitBlock;
        }
    }
    // At most blockCount x DoubleBlock, which a table keeps below 2^31.
    state.ToggleCursor = static_cast<std::int32_t>(cursor);
}

template <class Sweep>
void WalkToggleSteps(const CodeTable& table, ToggleState& state, Sweep&& sweep) {
    const std::uint8_t* digits = table.CodeDigits.data();
    WalkToggleSteps([digits](std::size_t at) { return std::int64_t{digits[at]}; },
                    table.CodeBlockCount, state, sweep);
}

class ToggleSweeps {
  public:
    explicit ToggleSweeps(const CodeTable& table) : table_(table) {}
    ToggleSweeps(const ToggleSweeps&) = delete;
    ToggleSweeps& operator=(const ToggleSweeps&) = delete;

    // The same flips and state as ApplyToggles(table, state, bytes, count).
    void Apply(ToggleState& state, std::uint8_t* bytes, std::size_t count);

  private:
    const std::uint8_t* Folded(std::size_t doubleBlock);

    const CodeTable& table_;
    // Both follow the toggle cursor, which the code's digits move.
    Wiped<std::vector<std::uint8_t>> folded_; // 12,288 bytes per double block, made when first used
    Wiped<std::vector<std::uint8_t>> made_;   // 1 once a double block's table is made
};

} // namespace velmora::detail
