// A deliberately literal, slow second implementation of the cipher's key
// schedule, toggle stream and figure order, written step by step from the
// algorithm's description with plain folds and rotations. The engine's fast
// paths (run-walking folds, XOR masks, precomputed tables) are checked
// against it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CipherSteps.h"
#include "Tables.h"

namespace reference {

namespace t = velmora::tables;

// Takes elements alternately from the back and the front: 12345 becomes 51423. The inner check
// keeps the middle element of an odd length from being taken twice.
template <class S> S Fold(const S& x) {
    S y;
    std::size_t front = 0, back = x.size();
    while (front < back) {
        y.push_back(x[--back]);
        if (front < back) {
            y.push_back(x[front++]);
        }
    }
    return y;
}

template <class S> S Fold3(const S& x) {
    return Fold(Fold(Fold(x)));
}

// Moves the last s elements to the front: abcde by 2 gives deabc. The empty test must come first,
// because the remainder by a zero size is undefined.
template <class S> S RotateRight(const S& x, std::size_t s) {
    if (x.empty() || s % x.size() == 0) {
        return x;
    }
    s %= x.size();
    return S(x.end() - static_cast<std::ptrdiff_t>(s), x.end()) +
           S(x.begin(), x.end() - static_cast<std::ptrdiff_t>(s));
}

// Vectors have no operator+, so they need this overload, which wins over the template for digit
// vectors. Reverse iterators turn std::rotate's left rotation into a right one.
inline std::vector<std::uint8_t> RotateRight(const std::vector<std::uint8_t>& x, std::size_t s) {
    std::vector<std::uint8_t> y(x);
    if (!y.empty()) {
        std::rotate(y.rbegin(), y.rbegin() + static_cast<std::ptrdiff_t>(s % y.size()), y.rend());
    }
    return y;
}

// Digits holds each block of 61440 twice in a row, plus one closing digit. Shifts is used from 1
// to 10 and slot 0 stays zero. When Missing is set, the other fields keep their defaults.
struct Table {
    std::vector<std::uint8_t> Digits;
    std::array<std::int32_t, 11> Shifts{};
    std::size_t Blocks = 0;
    bool Missing = false;
};

inline Table Build(const std::u16string& code) {
    Table table;
    std::u16string chars;
    for (char16_t c : code) {
        if (c != u' ' && c != u'\r' && c != u'\n') {
            chars += c;
        }
    }
    // Also true for an empty string. A code of zero units has no set bits and would yield no
    // digits, leaving the extension loop below nothing to repeat.
    if (chars.find_first_not_of(u'\0') == std::u16string::npos) {
        table.Missing = true;
        return table;
    }
    // 7910 is 70 groups of 113, the size the scramble works on. A shorter code repeats itself up
    // to that length; a longer one borrows from its own start, so 7911 units grow to 8023, or 71
    // groups.
    if (chars.size() < 7910) {
        const std::u16string once = chars;
        while (chars.size() < 7910) {
            chars += once[chars.size() % once.size()];
        }
    } else {
        for (std::size_t i = 0; chars.size() % 113 != 0; ++i) {
            chars += chars[i];
        }
    }
    std::u16string scrambled = chars;
    for (std::size_t b = 0; b < chars.size(); b += 113) {
        for (std::size_t k = 1; k <= 113; ++k) {
            scrambled[b + k - 1] = chars[b + t::BlockScramble[k - 1] - 1];
        }
    }
    chars = Fold3(scrambled);

    std::vector<std::uint8_t> digits;
    std::size_t map = 0;
    // Only set bits yield digits, low byte first. The digit depends on the bit's number, while
    // Order merely decides which comes first: byte 5 gives Digit[0] then Digit[2], or the reverse.
    // The map advances after each byte, even one that yields nothing.
    for (char16_t c : chars) {
        for (unsigned byte : {unsigned(c & 0xFF), unsigned(c >> 8)}) {
            const auto& m = t::DigitMaps[map];
            for (int i = 0; i < 8; ++i) {
                const int bit = m.Order == t::BitOrder::MostSignificantFirst ? 7 - i : i;
                if (byte & (1U << bit)) {
                    digits.push_back(m.Digit[static_cast<std::size_t>(bit)]);
                }
            }
            map = (map + 1) % 9;
        }
    }
    const std::size_t f = digits.size();
    for (std::size_t i = f; i < 61440; ++i) {
        digits.push_back(digits[i - f]);
    }
    digits = Fold3(digits);
    const std::size_t q = digits.size();
    // Two fewer than the decimal length of q: 61440 digits are summed in groups of 3, 126560 in
    // groups of 4. A group is thus far smaller than q, and one subtraction keeps total at or below
    // q.
    const std::size_t w = std::to_string(q).size() - 2;
    for (int round = 0; round < 10; ++round) {
        std::uint64_t total = 0;
        for (std::size_t end = q; end > 0;) {
            const std::size_t begin = end >= w ? end - w : 0;
            std::uint64_t number = 0;
            for (std::size_t i = begin; i < end; ++i) {
                number = number * 10 + digits[i];
            }
            total += number;
            if (total > q) {
                total -= q;
            }
            end = begin;
        }
        digits = Fold3(RotateRight(digits, static_cast<std::size_t>(total)));
    }
    // The digits found at the places are joined as a decimal number, so 4, 0, 2 gives 402. Places
    // from the start and around the middle count from 1, those from the end count from 0. This
    // runs before the digits are cut to whole blocks.
    for (std::size_t i = 0; i < 10; ++i) {
        const auto& places = t::ShiftPositions[i];
        std::int32_t value = 0;
        for (std::int32_t p : places.Place) {
            std::size_t index = 0;
            switch (places.Kind) {
            case t::PlaceKind::FromStart:
                index = static_cast<std::size_t>(p - 1);
                break;
            case t::PlaceKind::BackFromEnd:
                index = q - 1 - static_cast<std::size_t>(p);
                break;
            case t::PlaceKind::AroundMiddle:
                index = static_cast<std::size_t>(static_cast<std::int64_t>(q / 2) + p - 1);
                break;
            }
            value = value * 10 + digits[index];
        }
        table.Shifts[i + 1] = value;
    }
    std::size_t k = q / 61440;
    if (q % 61440 != 0) {
        ++k;
        digits.resize((k - 1) * 61440);
        digits.insert(digits.end(), digits.begin(), digits.begin() + 61440);
    }
    for (std::size_t b = 0; b < k; ++b) {
        // The second copy lets a run that starts anywhere in the first read 61440 digits straight
        // on without wrapping.
        for (int twice = 0; twice < 2; ++twice) {
            table.Digits.insert(table.Digits.end(),
                                digits.begin() + static_cast<std::ptrdiff_t>(b * 61440),
                                digits.begin() + static_cast<std::ptrdiff_t>((b + 1) * 61440));
        }
    }
    table.Digits.push_back(table.Digits[table.Digits.size() - 118]);
    table.Blocks = k;
    return table;
}

// The figure order, folding and rotating whole strings.
inline std::string Arrange(std::string figures, const std::array<std::int32_t, 11>& shifts) {
    // A shift above m is reflected to stay between 1 and m: 100 figures give m = 80, and a shift
    // of 95 becomes 80 - 15 = 65. The string must not be empty, or m would be zero.
    const std::size_t n = figures.size();
    const std::size_t m = n - n / 5;
    figures = Fold3(figures);
    for (std::size_t i = 1; i <= 10; ++i) {
        auto s = static_cast<std::size_t>(shifts[i]);
        if (s > m) {
            s = m - s % m;
        }
        figures = Fold3(RotateRight(figures, s));
    }
    return figures;
}

// One block of the toggle stream, flipping bit by bit.
struct Toggles {
    std::int64_t Cursor = 0, Limit = 61440, Counter = 0, Repetitions = 0;

    // Takes the size of the whole text, not of one block, and it must not be zero. Short texts are
    // flipped over many times: 6 bytes get 10240 repetitions, 12288 or more get 5.
    Toggles(const std::vector<std::uint8_t>& cd, std::size_t bytes) {
        Repetitions = bytes < 12288 ? 61440 / static_cast<std::int64_t>(bytes) : 5;
        Cursor = 100 * cd[t::ToggleStartPositions[0]] + 10 * cd[t::ToggleStartPositions[1]] +
                 cd[t::ToggleStartPositions[2]];
    }

    void Apply(const std::vector<std::uint8_t>& cd, std::size_t blocks, std::uint8_t* bytes,
               std::size_t n) {
        // With several blocks the previous call left the cursor beyond the last one, so it returns
        // to 0 here. With a single block Counter stays 0 and the cursor carries over from call to
        // call.
        if (Counter > 0) {
            Cursor %= 122880;
            Limit = 61440;
            Counter = 0;
        }
        auto at = [&](std::int64_t i) { return cd.at(static_cast<std::size_t>(i)); };
        for (std::size_t pass = 0; pass < blocks; ++pass) {
            for (int step = 0; step < 3; ++step) {
                std::int64_t q = 100 * at(Cursor) + 10 * at(Cursor + t::StepOffsets[0]) +
                                 at(Cursor + t::StepOffsets[1]);
                Cursor += q == 0 ? t::ZeroStep : q;
                // Keeps the cursor in the first copy of the current block: 61300 plus a step of
                // 402 is 61702, which wraps to 262.
                if (Cursor > Limit) {
                    Cursor -= 61440;
                }
                // The run reads through its own index, so its length does not move Cursor. It
                // covers at most 61440 digits, which the doubled block can supply.
                std::int64_t e = Cursor;
                for (std::int64_t r = 0; r < Repetitions; ++r) {
                    for (std::size_t i = 0; i < n; ++i) {
                        bytes[i] = static_cast<std::uint8_t>(bytes[i] ^ (1U << at(e++)));
                    }
                }
            }
            if (blocks > 1) {
                ++Counter;
                Cursor = Counter * 122880;
                Limit = Cursor + 61440;
            }
        }
    }
};

} // namespace reference
