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

namespace velmora::detail {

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
