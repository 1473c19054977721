// How bytes become figures and how the figures are ordered and laid out.
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "CipherSteps.h"
#include "Layout.h"
#include "RoundChain.h"
#include "Tables.h"
#include "Uninitialized.h"
#include "WordTranspose.h"

namespace velmora {

namespace t = tables;

namespace detail {

namespace {

constexpr std::array<std::uint8_t, 16> PlaceOf(const std::array<std::uint8_t, 16>& table,
                                               unsigned scale) {
    std::array<std::uint8_t, 16> place{};
    for (std::uint8_t c = 0; c < 16; ++c) {
        place[table[c] / scale] = c;
    }
    return place;
}

// The 32-bit value whose bytes in memory are the figures of `number` (11..99)
// at places `at` and `at` + 1, and zeros elsewhere.
constexpr std::uint32_t FiguresAt(unsigned number, unsigned at) {
    const std::uint32_t first = '0' + number / 10;
    const std::uint32_t second = '0' + number % 10;
    if constexpr (std::endian::native == std::endian::little) {
        return first << (8 * at) | second << (8 * at + 8);
    } else {
        return first << (24 - 8 * at) | second << (16 - 8 * at);
    }
}

constexpr FigureCodec MakeCodec() {
    FigureCodec codec{};
    const std::array<const std::array<std::uint8_t, 16>*, 2> high = {&t::EvenHighNibbles,
                                                                     &t::OddHighNibbles};
    const std::array<const std::array<std::uint8_t, 16>*, 2> low = {&t::EvenLowNibbles,
                                                                    &t::OddLowNibbles};
    for (auto& v : codec.HighNibble) {
        for (auto& row : v) {
            row.fill(InvalidNibble);
        }
    }
    codec.LowNibble = codec.HighNibble;
    for (std::size_t parity = 0; parity < 2; ++parity) {
        const auto highPlace = PlaceOf(*high[parity], 16);
        const auto lowPlace = PlaceOf(*low[parity], 1);
        for (std::size_t row = 0; row < 8; ++row) {
            for (std::size_t nibble = 0; nibble < 16; ++nibble) {
                const std::uint8_t hi = t::FigureTable[row][highPlace[nibble]];
                const std::uint8_t lo = t::FigureTable[8 + row][lowPlace[nibble]];
                codec.HighPair[parity][row][nibble] = FiguresAt(hi, 0);
                codec.LowPair[parity][row][nibble] = FiguresAt(lo, 2);
                codec.HighNibble[parity][row][hi] = static_cast<std::uint8_t>(nibble << 4);
                codec.LowNibble[parity][row][lo] = static_cast<std::uint8_t>(nibble);
            }
        }
    }
    return codec;
}

} // namespace

constinit const FigureCodec Codec = MakeCodec();

} // namespace detail

char* EncodeBlockFigures(const CodeTable& table, const std::uint8_t* bytes, std::size_t count,
                         std::int32_t& selectorCursor, char* out) {
    detail::ReflectSelector(table, selectorCursor);
    const std::uint8_t* cd = table.CodeDigits.data() + selectorCursor;
    const auto& codec = detail::Codec;
    for (std::size_t i = 0; i < count; ++i, cd += 2) {
        const std::uint8_t b = bytes[i];
        const std::size_t parity = cd[0] & 1U;
        const std::uint32_t four =
            codec.HighPair[parity][cd[1]][b >> 4] | codec.LowPair[parity][cd[2]][b & 15U];
        std::memcpy(out, &four, 4);
        out += 4;
    }
    selectorCursor += static_cast<std::int32_t>(2 * count);
    return out;
}

std::size_t ReducedShift(std::int32_t shift, std::size_t n) {
    const std::size_t m = n - n / 5;
    auto s = static_cast<std::size_t>(shift);
    return s > m ? m - s % m : s;
}

namespace detail {

RoundShifts ShiftsOfRounds(const CodeTable& table, std::size_t n) {
    RoundShifts shifts{};
    for (std::size_t i = 1; i <= t::ShiftCount; ++i) {
        shifts[i] = ReducedShift(table.CodeShifts[i], n);
    }
    return shifts;
}

} // namespace detail

namespace detail {

const std::uint8_t* ArrangeRounds(std::uint8_t* data, std::uint8_t* work, std::size_t n,
                                  const RoundShifts& shifts,
                                  const std::function<void()>& betweenPasses) {
    // Without pauses every round goes to FoldRounds at once, which carries as
    // many per pass as pays; with them, one pass at a time.
    const std::size_t perCall = betweenPasses ? ChainRoundsFor(n) : shifts.size();
    std::uint8_t* current = data;
    for (std::size_t done = 0; done < shifts.size(); done += perCall) {
        if (done > 0) {
            betweenPasses();
        }
        const std::size_t rounds = std::min(perCall, shifts.size() - done);
        std::uint8_t* other = current == data ? work : data;
        current = FoldRounds(current, other, current, n, shifts.data() + done, rounds);
    }
    return current;
}

} // namespace detail

void ArrangeFigures(const CodeTable& table, Figures& figures,
                    const std::function<void()>& betweenPasses) {
    const std::size_t n = figures.size();
    if (n == 0) {
        return;
    }
    // Every place of the work buffer is written before it is read.
    const auto work = MakeUninitialized<std::uint8_t>(n);
    auto* data = reinterpret_cast<std::uint8_t*>(figures.data());
    const std::uint8_t* result =
        detail::ArrangeRounds(data, work.get(), n, detail::ShiftsOfRounds(table, n), betweenPasses);
    if (result != data) {
        std::memcpy(data, result, n);
    }
}

namespace detail {

namespace {

constexpr std::size_t LineLength = 70;

bool Broken(std::size_t n, bool lines) {
    return lines && n > LineLength;
}

// to[i] = from[i] for i < count, from the last place back to the first: the
// figures may stand in to's own memory, at or before where they go.
void WidenBackward(const std::uint8_t* from, char16_t* to, std::size_t count) {
    std::size_t i = count;
#if defined(VELMORA_SSE2)
    const __m128i zero = _mm_setzero_si128();
    for (; i >= 16; i -= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i - 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i - 16), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i - 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    while (i > 0) {
        --i;
        to[i] = from[i];
    }
}

} // namespace

std::size_t FormattedLength(std::size_t n, bool lines) {
    const std::size_t breaks = Broken(n, lines) ? (n + LineLength - 1) / LineLength : 0;
    return 2 + n + 2 * breaks;
}

void LayOutFigures(const std::uint8_t* figures, std::size_t n, bool lines, char16_t* text) {
    // Every figure and line break goes to a place after the figure's own
    // bytes, so working from the last line back never overwrites a figure
    // not yet moved. The leading CR LF covers the first figures: it goes last.
    if (!Broken(n, lines)) {
        WidenBackward(figures, text + 2, n);
    } else {
        for (std::size_t line = (n - 1) / LineLength + 1; line-- > 0;) {
            const std::size_t first = line * LineLength;
            const std::size_t length = std::min(LineLength, n - first);
            char16_t* at = text + 2 + line * (LineLength + 2);
            WidenBackward(figures + first, at, length);
            at[length] = u'\r';
            at[length + 1] = u'\n';
        }
    }
    text[0] = u'\r';
    text[1] = u'\n';
}

} // namespace detail

std::u16string FormatCipheredText(std::string_view figures, bool lines) {
    std::u16string text(detail::FormattedLength(figures.size(), lines), u'\0');
    detail::LayOutFigures(reinterpret_cast<const std::uint8_t*>(figures.data()), figures.size(),
                          lines, text.data());
    return text;
}

std::string Fold(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t front = 0, back = s.size(); front < back;) {
        out.push_back(s[--back]);
        if (front < back) {
            out.push_back(s[front++]);
        }
    }
    return out;
}

std::string Unfold(std::string_view s) {
    std::string out(s.size(), '\0');
    for (std::size_t j = 0, front = 0, back = s.size(); j < s.size(); ++j) {
        if (j % 2 == 0) {
            out[--back] = s[j];
        } else {
            out[front++] = s[j];
        }
    }
    return out;
}

} // namespace velmora
