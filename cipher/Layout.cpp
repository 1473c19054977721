// How bytes become figures and how the figures are ordered and laid out.
#include <cstring>

#include "Cipher.h"
#include "Fold.h"
#include "Layout.h"
#include "Tables.h"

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
                codec.HighPair[parity][row][nibble] = {static_cast<char>('0' + hi / 10),
                                                       static_cast<char>('0' + hi % 10)};
                codec.LowPair[parity][row][nibble] = {static_cast<char>('0' + lo / 10),
                                                      static_cast<char>('0' + lo % 10)};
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
        std::memcpy(out, codec.HighPair[parity][cd[1]][b >> 4].data(), 2);
        std::memcpy(out + 2, codec.LowPair[parity][cd[2]][b & 15U].data(), 2);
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

void ArrangeFigures(const CodeTable& table, Figures& figures,
                    const std::function<void()>& betweenPasses) {
    const std::size_t n = figures.size();
    Figures work(n, '\0');
    detail::FoldRound(figures.data(), work.data(), n, 0);
    for (std::size_t i = 1; i <= t::ShiftCount; ++i) {
        if (betweenPasses) {
            betweenPasses();
        }
        detail::FoldRound(work.data(), figures.data(), n, ReducedShift(table.CodeShifts[i], n));
        figures.swap(work);
    }
    figures.swap(work);
}

std::u16string FormatCipheredText(std::string_view figures, bool lines,
                                  const BetweenBlocks& betweenPieces) {
    constexpr std::size_t pieceFigures = std::size_t{1} << 24;
    constexpr std::size_t lineLength = 70;
    const std::size_t n = figures.size();
    const bool broken = lines && n > lineLength;
    const std::size_t breaks = broken ? (n + lineLength - 1) / lineLength : 0;
    std::u16string text(2 + n + 2 * breaks, u'\0');
    char16_t* out = text.data();
    *out++ = u'\r';
    *out++ = u'\n';
    for (std::size_t i = 0; i < n; ++i) {
        *out++ = static_cast<char16_t>(figures[i]);
        if (broken && ((i + 1) % lineLength == 0 || i + 1 == n)) {
            *out++ = u'\r';
            *out++ = u'\n';
        }
        if (betweenPieces && (i + 1) % pieceFigures == 0 && i + 1 < n) {
            betweenPieces();
        }
    }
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
