#include <array>
#include <cstring>
#include <memory>

#include "CipherSteps.h"
#include "Layout.h"
#include "RoundChain.h"
#include "Tables.h"
#include "Toggles.h"
#include "Uninitialized.h"
#include "WordTranspose.h"

namespace velmora {

namespace t = tables;

namespace {

// Figure value 1..9 for '1'..'9', 0 for anything else.
constexpr std::array<std::uint8_t, 256> MakeFigureValues() {
    std::array<std::uint8_t, 256> v{};
    for (int c = '1'; c <= '9'; ++c) {
        v[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - '0');
    }
    return v;
}

constexpr std::array<std::uint8_t, 256> FigureValue = MakeFigureValues();

// The two-figure number 11..99 of a pair, or 0 when either is no figure;
// 0 is never in a row, so it fails the lookup like a wrong pair.
inline std::size_t PairNumber(char first, char second) {
    const std::uint8_t a = FigureValue[static_cast<unsigned char>(first)];
    const std::uint8_t b = FigureValue[static_cast<unsigned char>(second)];
    return a != 0 && b != 0 ? std::size_t{10} * a + b : 0;
}

bool IsFigure(char16_t c) {
    return c >= u'1' && c <= u'9';
}

#if defined(VELMORA_SSE2)
__m128i LoadUnits(const char16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// All ones in the 16-bit lanes that hold a figure: c - '1' is at most 8.
__m128i FigureMask(__m128i units) {
    const __m128i offset = _mm_sub_epi16(units, _mm_set1_epi16('1'));
    return _mm_cmpeq_epi16(_mm_subs_epu16(offset, _mm_set1_epi16(8)), _mm_setzero_si128());
}
#endif

// Writes the figures among count code units to `out`, one byte each, and
// gives their number. `out` may be the units' own memory: the byte written
// never lies beyond the unit just read.
std::size_t GatherInto(const char16_t* units, std::size_t count, std::uint8_t* out) {
    std::size_t n = 0;
    std::size_t i = 0;
#if defined(VELMORA_SSE2)
    // A ciphered text is nearly all figures: whole runs of eight are packed
    // to bytes at once, others go one by one.
    for (; i + 8 <= count; i += 8) {
        const __m128i v = LoadUnits(units + i);
        const int marks = _mm_movemask_epi8(FigureMask(v));
        if (marks == 0xFFFF) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + n), _mm_packus_epi16(v, v));
            n += 8;
        } else if (marks != 0) {
            for (std::size_t k = i; k < i + 8; ++k) {
                if (IsFigure(units[k])) {
                    out[n++] = static_cast<std::uint8_t>(units[k]);
                }
            }
        }
    }
#endif
    for (; i < count; ++i) {
        if (IsFigure(units[i])) {
            out[n++] = static_cast<std::uint8_t>(units[i]);
        }
    }
    return n;
}

} // namespace

Figures GatherFigures(std::u16string_view text) {
    Figures figures(CountFigures(text), '\0');
    GatherInto(text.data(), text.size(), reinterpret_cast<std::uint8_t*>(figures.data()));
    return figures;
}

void RestoreFigureOrder(const CodeTable& table, Figures& figures) {
    const std::size_t n = figures.size();
    if (n == 0) {
        return;
    }
    const detail::RoundShifts shifts = detail::ShiftsOfRounds(table, n);
    const auto work = MakeUninitialized<std::uint8_t>(n);
    auto* data = reinterpret_cast<std::uint8_t*>(figures.data());
    const std::uint8_t* result =
        detail::UnfoldRounds(data, work.get(), data, n, shifts.data(), shifts.size());
    if (result != data) {
        std::memcpy(data, result, n);
    }
}

namespace {

// True when all `count` characters are figures "1" to "9". Figures that
// decoding gathered always are; only figures handed in from elsewhere are
// checked on every pair.
bool AllFigures(const char* f, std::size_t count) {
    std::size_t i = 0;
#if defined(VELMORA_SSE2)
    __m128i beyond = _mm_setzero_si128(); // nonzero where c - '1' exceeded 8
    for (; i + 16 <= count; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + i));
        const __m128i offset = _mm_sub_epi8(v, _mm_set1_epi8('1'));
        beyond = _mm_or_si128(beyond, _mm_subs_epu8(offset, _mm_set1_epi8(8)));
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(beyond, _mm_setzero_si128())) != 0xFFFF) {
        return false;
    }
#endif
    for (; i < count; ++i) {
        if (FigureValue[static_cast<unsigned char>(f[i])] == 0) {
            return false;
        }
    }
    return true;
}

// The pair number of two figures known to be "1" to "9".
inline std::size_t KnownPairNumber(char first, char second) {
    return std::size_t{10} * static_cast<unsigned char>(first) +
           static_cast<unsigned char>(second) - std::size_t{11} * '0';
}

template <bool Checked>
bool DecodePairs(const std::uint8_t* cd, const char* f, std::size_t count, std::uint8_t* bytes) {
    const auto& codec = detail::Codec;
    for (std::size_t i = 0; i < count; ++i, cd += 2, f += 4) {
        const std::size_t parity = cd[0] & 1U;
        const std::size_t high = Checked ? PairNumber(f[0], f[1]) : KnownPairNumber(f[0], f[1]);
        const std::size_t low = Checked ? PairNumber(f[2], f[3]) : KnownPairNumber(f[2], f[3]);
        const std::uint8_t hi = codec.HighNibble[parity][cd[1]][high];
        const std::uint8_t lo = codec.LowNibble[parity][cd[2]][low];
        if (hi == detail::InvalidNibble || lo == detail::InvalidNibble) {
            return false;
        }
        bytes[i] = static_cast<std::uint8_t>(hi | lo);
    }
    return true;
}

} // namespace

bool DecodeBlockFigures(const CodeTable& table, std::string_view figures, std::size_t& position,
                        std::size_t count, std::int32_t& selectorCursor, std::uint8_t* bytes) {
    if (position > figures.size() || (figures.size() - position) / 4 < count) {
        return false;
    }
    std::int32_t selector = selectorCursor;
    detail::ReflectSelector(table, selector);
    const std::uint8_t* cd = table.CodeDigits.data() + selector;
    const char* f = figures.data() + position;
    const bool read = AllFigures(f, 4 * count) ? DecodePairs<false>(cd, f, count, bytes)
                                               : DecodePairs<true>(cd, f, count, bytes);
    if (!read) {
        return false;
    }
    position += 4 * count;
    selectorCursor = selector + static_cast<std::int32_t>(2 * count);
    return true;
}

namespace {

// Restores the order of the n figures at `in`, passing through the buffers
// a and b (in may be b), and decodes them.
std::optional<std::u16string> RestoreAndDecode(const CodeTable& table, const std::uint8_t* in,
                                               std::uint8_t* a, std::uint8_t* b, std::size_t n) {
    const detail::RoundShifts shifts = detail::ShiftsOfRounds(table, n);
    const std::uint8_t* order = detail::UnfoldRounds(in, a, b, n, shifts.data(), shifts.size());
    const std::string_view restored(reinterpret_cast<const char*>(order), n);
    const std::size_t byteCount = n / 4;
    detail::ToggleSweeps sweeps(table);
    ToggleState toggles = StartToggles(table, byteCount);
    std::int32_t selector = t::SelectorStart;
    std::size_t position = 0;
    Wiped<std::array<std::uint8_t, t::TextBlockBytes>> bytes; // one block's plain bytes
    Wiped<std::array<char16_t, t::TextBlockUnits>> units;
    std::u16string text;
    text.reserve(byteCount / 2);

    for (std::size_t done = 0; done < byteCount;) {
        const std::size_t count =
            std::min(static_cast<std::size_t>(t::TextBlockBytes), byteCount - done);
        if (!DecodeBlockFigures(table, restored, position, count, selector, bytes.value.data())) {
            SecureWipe(text.data(), text.size() * sizeof(char16_t));
            return std::nullopt;
        }
        sweeps.Apply(toggles, bytes.value.data(), count);
        // An odd last byte has no partner and is dropped.
        const std::size_t unitCount = count / 2;
        for (std::size_t i = 0; i < unitCount; ++i) {
            units.value[i] =
                static_cast<char16_t>(bytes.value[2 * i] | bytes.value[2 * i + 1] << 8);
        }
        text.append(units.value.data(), unitCount);
        done += count;
    }
    return text;
}

// A count that is no multiple of 4 fails whatever the order; checking it
// first spares restoring an order that is never read.
bool Decodable(const CodeTable& table, std::size_t n) {
    return n >= 8 && n % 4 == 0 && table.Built();
}

} // namespace

std::optional<std::u16string> DecodeFigures(const CodeTable& table, std::string_view figures) {
    const std::size_t n = figures.size();
    if (!Decodable(table, n)) {
        return std::nullopt;
    }
    // The first pass reads the caller's figures, so they are never copied;
    // the two work buffers are written in full before they are read.
    const auto a = MakeUninitialized<std::uint8_t>(n);
    const auto b = MakeUninitialized<std::uint8_t>(n);
    return RestoreAndDecode(table, reinterpret_cast<const std::uint8_t*>(figures.data()), a.get(),
                            b.get(), n);
}

std::size_t CountFigures(std::u16string_view text) {
    const char16_t* units = text.data();
    const std::size_t size = text.size();
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(VELMORA_SSE2)
    // Each 16-bit lane counts the figures in its place of the runs of
    // eight (a mask lane is -1 for a figure), summed before it can overflow.
    constexpr std::size_t runsPerSum = 0xFFFF;
    while (i + 8 <= size) {
        __m128i lanes = _mm_setzero_si128();
        for (std::size_t runs = 0; runs < runsPerSum && i + 8 <= size; ++runs, i += 8) {
            lanes = _mm_sub_epi16(lanes, FigureMask(LoadUnits(units + i)));
        }
        alignas(16) std::uint16_t sums[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(sums), lanes);
        for (std::uint16_t sum : sums) {
            count += sum;
        }
    }
#endif
    for (; i < size; ++i) {
        count += IsFigure(units[i]) ? 1U : 0U;
    }
    return count;
}

std::optional<std::u16string> DecodeCipheredText(const CodeTable& table, std::u16string&& text) {
    // The text is ours now and goes when we return. Its n figures, gathered
    // to the start of its memory as bytes, fill at most half of it (a figure
    // takes two bytes in the text): the two halves are the two buffers of the
    // reordering passes. Gathering in place is safe: the byte written never
    // lies beyond the code unit just read.
    std::u16string held = std::move(text);
    auto* bytes = reinterpret_cast<std::uint8_t*>(held.data());
    const std::size_t n = GatherInto(held.data(), held.size(), bytes);
    if (!Decodable(table, n)) {
        return std::nullopt;
    }
    return RestoreAndDecode(table, bytes, bytes + n, bytes, n);
}

} // namespace velmora
