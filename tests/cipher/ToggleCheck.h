// The toggle stream of a table against the literal bit-by-bit flips, over
// random bytes fed a text block at a time.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "CipherSteps.h"
#include "Reference.h"

namespace reference {

// `apply(state, bytes, n)` toggles the next n bytes as the engine does;
// the bytes and the cursor must agree with the literal flips after every
// block.
template <class Apply>
void ExpectTogglesAgree(const velmora::CodeTable& table, std::size_t total, std::uint32_t seed,
                        Apply&& apply) {
    SCOPED_TRACE(testing::Message()
                 << "blocks " << table.CodeBlockCount << ", bytes " << total << ", seed " << seed);
    std::mt19937 rng(seed);
    velmora::ToggleState state = velmora::StartToggles(table, total);
    Toggles literal(table.CodeDigits, total);
    for (std::size_t done = 0; done < total;) {
        const std::size_t n = std::min<std::size_t>(12288, total - done);
        std::vector<std::uint8_t> fast(n), slow(n);
        for (std::size_t i = 0; i < n; ++i) {
            fast[i] = slow[i] = static_cast<std::uint8_t>(rng());
        }
        apply(state, fast.data(), n);
        literal.Apply(table.CodeDigits, static_cast<std::size_t>(table.CodeBlockCount), slow.data(),
                      n);
        ASSERT_EQ(fast, slow) << "at byte " << done;
        ASSERT_EQ(state.ToggleCursor, literal.Cursor);
        done += n;
    }
}

} // namespace reference
