#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "Cipher.h"
#include "CipherSteps.h"
#include "RoundChain.h"
#include "Tables.h"

namespace velmora {

namespace t = tables;

void SecureWipe(void* data, std::size_t size) noexcept {
    if (data == nullptr || size == 0) {
        return;
    }
#if defined(__GNUC__) || defined(__clang__)
    std::memset(data, 0, size);
    // Tell the compiler the zeros are read, so the store is not dropped as dead.
    __asm__ __volatile__("" : : "r"(data) : "memory");
#else
    auto* p = static_cast<volatile unsigned char*>(data);
    while (size-- > 0) {
        *p++ = 0;
    }
#endif
}

namespace {

template <class Container> void Wipe(Container& c) noexcept {
    SecureWipe(c.data(), c.size() * sizeof(typename Container::value_type));
}

void ReleaseTable(CodeTable& table) noexcept {
    Wipe(table.CodeDigits);
    Wipe(table.ToggleMasks);
    table.CodeDigits.clear();
    table.ToggleMasks.clear();
}

// Digits appended by one byte under one map, in the map's bit order.
struct ByteDigits {
    std::array<std::uint8_t, 8> Digit;
    std::uint8_t Count;
};

using ExpansionTable = std::array<std::array<ByteDigits, 256>, 9>;

constexpr ExpansionTable MakeExpansion() {
    ExpansionTable e{};
    for (std::size_t m = 0; m < 9; ++m) {
        const auto& map = t::DigitMaps[m];
        for (unsigned v = 0; v < 256; ++v) {
            ByteDigits d{};
            for (int i = 0; i < 8; ++i) {
                const int bit = map.Order == t::BitOrder::MostSignificantFirst ? 7 - i : i;
                if ((v >> bit) & 1U) {
                    d.Digit[d.Count++] = map.Digit[static_cast<std::size_t>(bit)];
                }
            }
            e[m][v] = d;
        }
    }
    return e;
}

constexpr ExpansionTable Expansion = MakeExpansion();

// The length code characters are stretched to: a multiple of 113, at
// least 7,910 (count >= 1).
std::size_t StretchedLength(std::size_t count) {
    if (count < static_cast<std::size_t>(t::StretchLength)) {
        return static_cast<std::size_t>(t::StretchLength);
    }
    const std::size_t rest = count % t::ScrambleBlock;
    return rest == 0 ? count : count + (t::ScrambleBlock - rest);
}

void Stretch(std::u16string& chars) {
    const std::size_t count = chars.size();
    const std::size_t target = StretchedLength(count);
    for (std::size_t i = count; i < target; ++i) {
        chars.push_back(chars[i % count]);
    }
}

void Scramble(const std::u16string& in, std::u16string& out) {
    const std::size_t block = t::ScrambleBlock;
    for (std::size_t b = 0; b < in.size(); b += block) {
        for (std::size_t k = 0; k < block; ++k) {
            out[b + k] = in[b + t::BlockScramble[k] - 1U];
        }
    }
}

std::size_t CountDigits(const std::u16string& chars) {
    std::size_t count = 0;
    std::size_t map = 0;
    for (char16_t c : chars) {
        count += Expansion[map][c & 0xFFU].Count;
        map = map == 8 ? 0 : map + 1;
        count += Expansion[map][c >> 8].Count;
        map = map == 8 ? 0 : map + 1;
    }
    return count;
}

void ExpandDigits(const std::u16string& chars, std::uint8_t* out) {
    std::size_t map = 0;
    auto put = [&](unsigned byte) {
        const ByteDigits& d = Expansion[map][byte];
        std::memcpy(out, d.Digit.data(), d.Digit.size()); // the table pads with zeros
        out += d.Count;
        map = map == 8 ? 0 : map + 1;
    };
    for (char16_t c : chars) {
        put(c & 0xFFU);
        put(static_cast<unsigned>(c >> 8));
    }
}

std::size_t DecimalFigures(std::size_t v) {
    std::size_t n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// The rotation of one mixing round: the digit string cut from its end into
// groups of w digits, the groups read as decimal numbers and summed modulo
// the length. (Subtracting the length whenever the running sum passes it
// gives the same rotation.)
std::size_t MixingRotation(const std::uint8_t* digits, std::size_t q, std::size_t w) {
    std::uint64_t power[20] = {1};
    for (std::size_t i = 1; i < w; ++i) {
        power[i] = power[i - 1] * 10;
    }
    std::uint64_t sum = 0;
    std::size_t place = (q - 1) % w; // place value of digit 0 in its group
    for (std::size_t i = 0; i < q; ++i) {
        sum += digits[i] * power[place];
        place = place == 0 ? w - 1 : place - 1;
    }
    return static_cast<std::size_t>(sum % q);
}

std::size_t ShiftDigitIndex(const t::ShiftPlaces& places, std::int32_t place, std::size_t q) {
    switch (places.Kind) {
    case t::PlaceKind::FromStart:
        return static_cast<std::size_t>(place) - 1;
    case t::PlaceKind::BackFromEnd:
        return q - 1 - static_cast<std::size_t>(place);
    case t::PlaceKind::AroundMiddle:
        break;
    }
    return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(q / 2) + place - 1);
}

bool Counts(char16_t c) {
    return c != u' ' && c != u'\r' && c != u'\n';
}

} // namespace

// Every place of the largest table, and the end of its last pass, fit in 32 bits.
static_assert(std::int64_t{MaxTableBlocks} * t::DoubleBlock < INT32_MAX &&
              std::int64_t{MaxTableBlocks + 1} * t::DoubleBlock > INT32_MAX);

namespace detail {

// Every set bit of a character's two bytes gives one digit, whichever map
// reads it, and the scramble and the fold only reorder the characters: the
// count follows from the stretch alone.
std::uint64_t ExpandedDigitCount(std::u16string_view code) {
    auto bits = [](char16_t c) {
        return static_cast<std::uint64_t>(std::popcount(static_cast<unsigned>(c)));
    };
    std::size_t count = 0;
    std::uint64_t digits = 0;
    for (const char16_t c : code) {
        if (Counts(c)) {
            ++count;
            digits += bits(c);
        }
    }
    if (count == 0) {
        return 0;
    }
    // The stretch repeats the characters from the first one on.
    const std::size_t target = StretchedLength(count);
    digits *= target / count;
    std::size_t rest = target % count;
    for (const char16_t c : code) {
        if (rest == 0) {
            break;
        }
        if (Counts(c)) {
            digits += bits(c);
            --rest;
        }
    }
    return digits;
}

std::size_t ExpandCode(std::u16string_view code, std::u16string& chars, std::u16string& work,
                       std::vector<std::uint8_t>& digits) {
    chars.clear();
    chars.reserve(std::max<std::size_t>(code.size(), t::StretchLength) + t::ScrambleBlock);
    bool anyNonZero = false;
    for (char16_t c : code) {
        if (Counts(c)) {
            chars.push_back(c);
            anyNonZero = anyNonZero || c != 0;
        }
    }
    // A code of nothing but U+0000 would give no digit at all: it counts as
    // no code, like an empty one.
    if (!anyNonZero) {
        return 0;
    }

    Stretch(chars);
    work.assign(chars.size(), u'\0');
    Scramble(chars, work);
    FoldRound(work.data(), chars.data(), chars.size(), 0);

    const std::size_t f = CountDigits(chars);
    const std::size_t q = std::max<std::size_t>(f, t::DigitBlock);
    // Eight spare places: ExpandDigits writes whole 8-digit groups.
    digits.assign(q + 8, 0);
    ExpandDigits(chars, digits.data());
    for (std::size_t i = f; i < q; ++i) {
        digits[i] = digits[i - f];
    }
    return f;
}

} // namespace detail

bool CodeFitsTable(std::u16string_view code) {
    const std::uint64_t q =
        std::max<std::uint64_t>(detail::ExpandedDigitCount(code), t::DigitBlock);
    return (q + t::DigitBlock - 1) / t::DigitBlock <= static_cast<std::uint64_t>(MaxTableBlocks);
}

CodeTable::CodeTable(CodeTable&& other) noexcept
    : CodeDigits(std::move(other.CodeDigits)), CodeDigitCount(other.CodeDigitCount),
      CodeBlockCount(other.CodeBlockCount), CodeShifts(other.CodeShifts),
      CodeMissing(other.CodeMissing), CodeTooLong(other.CodeTooLong),
      ToggleMasks(std::move(other.ToggleMasks)) {
    other.CodeDigitCount = 0;
    other.CodeBlockCount = 0;
    SecureWipe(other.CodeShifts.data(), sizeof other.CodeShifts);
}

CodeTable& CodeTable::operator=(CodeTable&& other) noexcept {
    if (this != &other) {
        ReleaseTable(*this);
        CodeDigits = std::move(other.CodeDigits);
        ToggleMasks = std::move(other.ToggleMasks);
        CodeDigitCount = std::exchange(other.CodeDigitCount, 0);
        CodeBlockCount = std::exchange(other.CodeBlockCount, 0);
        CodeShifts = other.CodeShifts;
        CodeMissing = other.CodeMissing;
        CodeTooLong = other.CodeTooLong;
        SecureWipe(other.CodeShifts.data(), sizeof other.CodeShifts);
    }
    return *this;
}

CodeTable::~CodeTable() {
    ReleaseTable(*this);
    SecureWipe(CodeShifts.data(), sizeof CodeShifts);
}

void BuildCodeDigits(CodeTable& table, std::u16string_view code) {
    table.CodeMissing = false;
    table.CodeTooLong = false;
    if (!CodeFitsTable(code)) {
        table.CodeTooLong = true;
        return;
    }

    // Every working buffer below follows from the code: each is wiped on
    // every way out, a failed allocation included.
    Wiped<std::u16string> chars;
    Wiped<std::u16string> work;
    Wiped<std::vector<std::uint8_t>> heldDigits;
    Wiped<std::vector<std::uint8_t>> heldSpare;
    std::vector<std::uint8_t>& digits = heldDigits.value;
    std::vector<std::uint8_t>& spare = heldSpare.value;
    const std::size_t f = detail::ExpandCode(code, chars.value, work.value, spare);
    if (f == 0) {
        table.CodeMissing = true;
        return;
    }
    const std::size_t q = spare.size() - 8;
    digits.resize(q + 8);
    detail::FoldRound(spare.data(), digits.data(), q, 0);

    const std::size_t w = DecimalFigures(q) - 2;
    for (int round = 0; round < 10; ++round) {
        detail::FoldRound(digits.data(), spare.data(), q, MixingRotation(digits.data(), q, w));
        digits.swap(spare);
    }

    Wiped<std::array<std::int32_t, 11>> heldShifts;
    std::array<std::int32_t, 11>& shifts = heldShifts.value;
    for (std::size_t i = 0; i < t::ShiftPositions.size(); ++i) {
        std::int32_t value = 0;
        for (std::int32_t place : t::ShiftPositions[i].Place) {
            value = value * 10 + digits[ShiftDigitIndex(t::ShiftPositions[i], place, q)];
        }
        shifts[i + 1] = value;
    }

    const std::size_t blockSize = t::DigitBlock;
    const std::size_t blocks = q / blockSize + (q % blockSize != 0 ? 1 : 0);
    const std::size_t count = blocks * 2 * blockSize;
    // CodeFitsTable has kept the count within 32 bits.
    // Until they are moved into the table, a failed allocation must not
    // free them unwiped either.
    Wiped<std::vector<std::uint8_t>> heldTableDigits;
    std::vector<std::uint8_t>& table_digits = heldTableDigits.value;
    table_digits.resize(count + 1);
    for (std::size_t b = 0; b < blocks; ++b) {
        // A partial last block is dropped and replaced by the first block.
        const std::uint8_t* src = digits.data() + ((b + 1) * blockSize <= q ? b * blockSize : 0);
        std::uint8_t* dst = table_digits.data() + b * 2 * blockSize;
        std::memcpy(dst, src, blockSize);
        std::memcpy(dst + blockSize, src, blockSize);
    }
    table_digits[count] = table_digits[count - t::LastDigitLag];
    Wiped<std::vector<std::uint8_t>> heldMasks;
    std::vector<std::uint8_t>& masks = heldMasks.value;
    masks.resize(count + 1);
    for (std::size_t i = 0; i <= count; ++i) {
        masks[i] = static_cast<std::uint8_t>(1U << table_digits[i]);
    }

    ReleaseTable(table);
    table.CodeDigits = std::move(table_digits);
    table.ToggleMasks = std::move(masks);
    table.CodeDigitCount = static_cast<std::int32_t>(count);
    table.CodeBlockCount = static_cast<std::int32_t>(blocks);
    table.CodeShifts = shifts;
}

} // namespace velmora
