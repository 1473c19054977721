// The sizes a read asks for, as a 32-bit system computes them: a file's
// 64-bit size either fits the buffer's most units or is refused, and is
// never cut down to what a 32-bit size_t keeps of it.
#include "ReadSizes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace velmora::textfile {
namespace {

constexpr std::uint32_t kMost32 = std::numeric_limits<std::uint32_t>::max();
// What std::string and std::u16string hold at most on 32-bit Linux (GCC
// 12's library, C++20): a string of a file's bytes may take half the
// address space, so twice its size no longer fits 32 bits.
constexpr std::uint32_t kString32 = 0x7FFF'FFFF;
constexpr std::uint32_t kU16String32 = 0x3FFF'FFFF;
constexpr std::uint64_t k4GiB = std::uint64_t{1} << 32;

struct RoomCase {
    std::uint64_t bytes;
    unsigned unitBytes;
    std::uint32_t mostUnits;
    std::optional<std::uint32_t> room;
};

TEST(ReadSizes, RoomIsOneUnitMoreThanTheFileOrNothing) {
    const RoomCase cases[] = {
        {0, 1, kString32, 1},
        {3, 1, kString32, 4},
        {3, 2, kU16String32, 2},
        {kString32 - 1, 1, kString32, kString32},
        {kString32, 1, kString32, std::nullopt},
        // One more than 2^32 - 1 is 2^32, 0 in 32 bits.
        {k4GiB - 1, 1, kMost32, std::nullopt},
        {k4GiB - 1, 1, kString32, std::nullopt},
        {k4GiB - 3, 2, kU16String32, std::nullopt},
        {k4GiB - 3, 2, kMost32, 0x7FFF'FFFF},
        // Sizes whose low 32 bits are small.
        {k4GiB + 5, 1, kMost32, std::nullopt},
        {2 * k4GiB + 2, 2, kMost32, std::nullopt},
        {std::numeric_limits<std::int64_t>::max(), 1, kMost32, std::nullopt},
    };
    for (const RoomCase& c : cases) {
        EXPECT_EQ(ReadRoom(c.bytes, c.unitBytes, c.mostUnits), c.room)
            << c.bytes << " bytes, " << c.unitBytes << " per unit, at most " << c.mostUnits;
    }
}

TEST(ReadSizes, ScaledRoomFitsOrIsNothing) {
    const struct {
        std::uint64_t units;
        unsigned factor;
        unsigned extra;
        std::uint32_t most;
        std::optional<std::uint32_t> room;
    } cases[] = {
        {0, 2, 16, kString32, 16},
        {100, 2, 16, kString32, 216},
        {(kString32 - 16) / 2, 2, 16, kString32, kString32 - 1},
        {(kString32 - 16) / 2 + 1, 2, 16, kString32, std::nullopt},
        // A string of bytes may be as long: twice that plus 16 is 8 in 32 bits.
        {0x7FFF'FFFC, 2, 16, kString32, std::nullopt},
        {0x7FFF'FFFC, 2, 16, kMost32, std::nullopt},
        {k4GiB, 1, 0, kMost32, std::nullopt},
        {0, 1, 16, 15, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScaledRoom(c.units, c.factor, c.extra, c.most), c.room)
            << c.factor << " x " << c.units << " + " << c.extra << ", at most " << c.most;
    }
}

TEST(ReadSizes, GrowthDoublesUpToTheMostAndThenStops) {
    const struct {
        std::uint32_t units;
        std::uint32_t most;
        std::optional<std::uint32_t> grown;
    } cases[] = {
        {0, kString32, 1},
        {1, kString32, 3},
        {0x3000'0000, kString32, 0x6000'0001},
        {0x4000'0000, kString32, kString32},
        {kString32 - 1, kString32, kString32},
        {kString32, kString32, std::nullopt},
        // Twice these is past 2^32.
        {0x8000'0000, kMost32, kMost32},
        {kMost32 - 1, kMost32, kMost32},
        {kMost32, kMost32, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GrownRoom(c.units, c.most), c.grown) << c.units << " of at most " << c.most;
    }
}

} // namespace
} // namespace velmora::textfile
