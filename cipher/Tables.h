// The cipher's constant tables. Every ciphered text ever saved depends on
// these values: they are frozen. The known-answer vectors in the tests fail
// if any of them changes. The properties the algorithms rely on are checked
// at compile time at the end of this file.
#pragma once

#include <array>
#include <cstdint>

namespace velmora::tables {

// Sizes of the cipher's structures.
inline constexpr std::int32_t StretchLength = 7910;  // 70 x 113 code characters
inline constexpr std::int32_t ScrambleBlock = 113;   // code characters per scramble block
inline constexpr std::int32_t DigitBlock = 61440;    // digits per table block
inline constexpr std::int32_t DoubleBlock = 122880;  // a block and its repeat
inline constexpr std::int32_t LastDigitLag = 118;    // the extra last digit repeats this far back
inline constexpr std::int32_t TextBlockUnits = 6144; // code units ciphered per block
inline constexpr std::int32_t TextBlockBytes = 12288;
inline constexpr std::int32_t FullBlockRepetitions = 5;
inline constexpr std::int32_t SelectorReflectBelow = 36864;
inline constexpr std::int32_t ShiftCount = 10;
inline constexpr std::int32_t FoldsPerRound = 3;

enum class BitOrder : std::uint8_t { MostSignificantFirst, LeastSignificantFirst };

// Assigns bit k of a byte (bit 0 least significant) to digit Digit[k].
struct DigitMap {
    std::array<std::uint8_t, 8> Digit;
    BitOrder Order;
};

// Where the four digits of one shift value are read in the mixed digit string.
enum class PlaceKind : std::uint8_t {
    FromStart,   // a place counted from 1 at the start
    BackFromEnd, // a distance back from the last digit (0 = the last digit)
    AroundMiddle // a distance forward (+) or back (-) from the middle place
};

struct ShiftPlaces {
    PlaceKind Kind;
    std::array<std::int32_t, 4> Place; // thousands, hundreds, tens, units
};

// Places 1..113 within a block: character k of a scrambled block is the
// character that stood at place BlockScramble[k-1].
inline constexpr std::array<std::uint8_t, 113> BlockScramble = {
    29,  42, 91,  14, 78,  52, 21,  106, 51, 27, 6,  46,  89,  97, 108, 44,  57, 103, 17,
    3,   18, 105, 31, 55,  41, 92,  64,  9,  39, 69, 75,  20,  62, 16,  2,   49, 15,  45,
    53,  61, 81,  50, 113, 33, 34,  112, 23, 19, 24, 101, 28,  35, 87,  60,  13, 37,  70,
    110, 95, 73,  72, 38,  36, 74,  54,  47, 7,  77, 107, 58,  90, 84,  85,  80, 8,   11,
    99,  65, 25,  66, 67,  88, 109, 63,  10, 86, 56, 71,  76,  4,  59,  111, 83, 82,  100,
    96,  22, 32,  43, 12,  40, 104, 79,  68, 1,  5,  30,  102, 93, 94,  48,  26, 98,
};

inline constexpr std::array<DigitMap, 9> DigitMaps = {{
    {{{1, 2, 4, 5, 6, 0, 3, 7}}, BitOrder::MostSignificantFirst},
    {{{7, 3, 5, 1, 0, 4, 6, 2}}, BitOrder::LeastSignificantFirst},
    {{{4, 6, 3, 5, 7, 1, 0, 2}}, BitOrder::MostSignificantFirst},
    {{{1, 7, 2, 4, 0, 6, 5, 3}}, BitOrder::MostSignificantFirst},
    {{{6, 1, 4, 3, 7, 2, 5, 0}}, BitOrder::LeastSignificantFirst},
    {{{0, 5, 1, 2, 7, 6, 4, 3}}, BitOrder::LeastSignificantFirst},
    {{{0, 3, 7, 2, 1, 5, 6, 4}}, BitOrder::LeastSignificantFirst},
    {{{5, 6, 4, 2, 0, 1, 7, 3}}, BitOrder::LeastSignificantFirst},
    {{{0, 2, 4, 7, 5, 3, 6, 1}}, BitOrder::LeastSignificantFirst},
}};

inline constexpr std::array<ShiftPlaces, 10> ShiftPositions = {{
    {PlaceKind::FromStart, {{17842, 15199, 26482, 57499}}},
    {PlaceKind::BackFromEnd, {{50478, 24091, 52296, 59478}}},
    {PlaceKind::AroundMiddle, {{5334, -11735, 4968, 15737}}},
    {PlaceKind::FromStart, {{5551, 30744, 40320, 12472}}},
    {PlaceKind::AroundMiddle, {{-17982, 6358, -27389, -20839}}},
    {PlaceKind::BackFromEnd, {{60432, 47988, 36613, 12763}}},
    {PlaceKind::FromStart, {{52084, 37293, 45228, 16910}}},
    {PlaceKind::BackFromEnd, {{58781, 9344, 53695, 41814}}},
    {PlaceKind::AroundMiddle, {{26019, -28837, 5019, 14536}}},
    {PlaceKind::FromStart, {{19391, 57683, 30035, 26791}}},
}};

inline constexpr std::array<std::int32_t, 3> ToggleStartPositions = {51232, 50064, 51879};
inline constexpr std::array<std::int32_t, 2> StepOffsets = {958, 313};
inline constexpr std::int32_t ZeroStep = 124;

inline constexpr std::array<std::array<std::uint8_t, 16>, 16> FigureTable = {{
    {21, 92, 78, 63, 13, 27, 89, 87, 28, 45, 77, 73, 25, 79, 51, 57},
    {61, 18, 97, 98, 88, 24, 91, 76, 44, 82, 62, 17, 75, 46, 71, 67},
    {32, 49, 94, 22, 54, 33, 66, 23, 35, 72, 65, 47, 53, 26, 38, 55},
    {31, 81, 16, 69, 96, 58, 42, 84, 74, 56, 83, 95, 19, 85, 39, 12},
    {52, 59, 43, 68, 11, 29, 48, 36, 15, 41, 14, 86, 37, 99, 64, 93},
    {34, 75, 16, 94, 35, 76, 37, 36, 49, 98, 77, 54, 39, 47, 95, 53},
    {44, 46, 96, 66, 22, 87, 83, 42, 19, 59, 45, 51, 21, 34, 25, 56},
    {81, 26, 43, 69, 38, 11, 72, 23, 63, 73, 74, 91, 85, 65, 67, 79},
    {42, 58, 37, 38, 31, 81, 84, 33, 71, 51, 95, 18, 44, 28, 85, 45},
    {83, 21, 41, 12, 15, 46, 19, 11, 69, 73, 22, 16, 34, 43, 91, 59},
    {39, 29, 93, 64, 53, 66, 49, 94, 62, 76, 74, 72, 88, 87, 26, 27},
    {36, 17, 75, 54, 48, 79, 65, 68, 25, 55, 47, 82, 63, 13, 98, 24},
    {32, 67, 35, 23, 86, 56, 57, 96, 99, 14, 89, 92, 61, 77, 52, 97},
    {78, 18, 31, 42, 54, 73, 56, 91, 23, 93, 77, 41, 39, 57, 25, 65},
    {67, 22, 74, 12, 37, 96, 27, 58, 95, 45, 69, 83, 66, 89, 49, 29},
    {64, 53, 46, 68, 14, 47, 94, 32, 17, 36, 76, 11, 35, 84, 13, 24},
}};

inline constexpr std::array<std::uint8_t, 16> OddHighNibbles = {
    160, 176, 96, 224, 240, 0, 64, 32, 144, 48, 112, 16, 192, 128, 208, 80};
inline constexpr std::array<std::uint8_t, 16> OddLowNibbles = {3, 14, 13, 12, 7, 11, 6, 8,
                                                               0, 15, 9,  1,  4, 10, 2, 5};
inline constexpr std::array<std::uint8_t, 16> EvenHighNibbles = {
    176, 208, 48, 160, 96, 224, 64, 80, 0, 32, 192, 128, 240, 16, 144, 112};
inline constexpr std::array<std::uint8_t, 16> EvenLowNibbles = {14, 15, 4, 1, 5,  9, 12, 0,
                                                                8,  11, 6, 2, 13, 7, 10, 3};

inline constexpr std::int32_t SelectorStart = 6548;

// ---------------------------------------------------------------------------
// Compile-time checks of the properties the algorithms rely on.

namespace check {

template <class T, std::size_t N>
constexpr bool IsPermutation(const std::array<T, N>& values, int first, int step) {
    std::array<bool, N> seen{};
    for (auto v : values) {
        const int offset = static_cast<int>(v) - first;
        if (offset < 0 || offset % step != 0 || offset / step >= static_cast<int>(N)) {
            return false;
        }
        if (seen[static_cast<std::size_t>(offset / step)]) {
            return false;
        }
        seen[static_cast<std::size_t>(offset / step)] = true;
    }
    return true;
}

constexpr bool DigitMapsValid() {
    bool msb = false, lsb = false;
    for (const auto& m : DigitMaps) {
        if (!IsPermutation(m.Digit, 0, 1)) {
            return false;
        }
        (m.Order == BitOrder::MostSignificantFirst ? msb : lsb) = true;
    }
    return msb && lsb;
}

constexpr bool ShiftPositionsValid() {
    std::array<int, 3> kinds{};
    for (const auto& s : ShiftPositions) {
        ++kinds[static_cast<std::size_t>(s.Kind)];
        for (auto p : s.Place) {
            switch (s.Kind) {
            case PlaceKind::FromStart:
                if (p < 1 || p > DigitBlock)
                    return false;
                break;
            case PlaceKind::BackFromEnd:
                if (p < 0 || p >= DigitBlock)
                    return false;
                break;
            case PlaceKind::AroundMiddle:
                if (p < -(DigitBlock / 2 - 1) || p > DigitBlock / 2)
                    return false;
                break;
            }
        }
    }
    return kinds[0] >= 2 && kinds[1] >= 2 && kinds[2] >= 2;
}

constexpr bool IsFigurePair(int v) {
    return v / 10 >= 1 && v / 10 <= 9 && v % 10 >= 1;
}

// Each row holds 16 different pairs; each half (high rows, low rows) holds
// all 81 pairs, so that every pair can be written whatever row a digit picks.
constexpr bool FigureTableValid() {
    for (int half = 0; half < 2; ++half) {
        std::array<bool, 100> covered{};
        for (int row = half * 8; row < half * 8 + 8; ++row) {
            std::array<bool, 100> inRow{};
            for (auto v : FigureTable[static_cast<std::size_t>(row)]) {
                if (v >= 100 || !IsFigurePair(v) || inRow[v])
                    return false;
                inRow[v] = covered[v] = true;
            }
        }
        for (int v = 11; v < 100; ++v) {
            if (IsFigurePair(v) && !covered[static_cast<std::size_t>(v)])
                return false;
        }
    }
    return true;
}

} // namespace check

static_assert(check::IsPermutation(BlockScramble, 1, 1), "BlockScramble: a permutation of 1..113");
static_assert(check::DigitMapsValid(), "DigitMaps: one-to-one, both bit orders used");
static_assert(check::ShiftPositionsValid(), "ShiftPositions: inside 61,440 digits, kinds shared");
static_assert(ToggleStartPositions[0] != ToggleStartPositions[1] &&
              ToggleStartPositions[0] != ToggleStartPositions[2] &&
              ToggleStartPositions[1] != ToggleStartPositions[2]);
static_assert(ToggleStartPositions[0] >= 0 && ToggleStartPositions[0] < DigitBlock &&
              ToggleStartPositions[1] >= 0 && ToggleStartPositions[1] < DigitBlock &&
              ToggleStartPositions[2] >= 0 && ToggleStartPositions[2] < DigitBlock);
static_assert(StepOffsets[0] != StepOffsets[1] && StepOffsets[0] >= 1 && StepOffsets[0] <= 999 &&
              StepOffsets[1] >= 1 && StepOffsets[1] <= 999);
static_assert(ZeroStep >= 1 && ZeroStep <= 999);
static_assert(check::FigureTableValid(), "FigureTable: distinct rows, all 81 pairs in each half");
static_assert(check::IsPermutation(OddHighNibbles, 0, 16) &&
              check::IsPermutation(EvenHighNibbles, 0, 16));
static_assert(check::IsPermutation(OddLowNibbles, 0, 1) &&
              check::IsPermutation(EvenLowNibbles, 0, 1));
static_assert(SelectorStart >= 0 && SelectorStart < DigitBlock);

} // namespace velmora::tables
