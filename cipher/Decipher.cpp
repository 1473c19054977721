#include <array>
#include <cstring>
#include <memory>

#include "Cipher.h"
#include "Layout.h"
#include "RoundChain.h"
#include "Tables.h"
#include "Toggles.h"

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

// One block's plain bytes and code units; wiped however the run ends.
struct ByteBlock {
    std::array<std::uint8_t, t::TextBlockBytes> Bytes{};
    std::array<char16_t, t::TextBlockUnits> Units{};
    ByteBlock() = default;
    ByteBlock(const ByteBlock&) = delete;
    ByteBlock& operator=(const ByteBlock&) = delete;
    ~ByteBlock() {
        SecureWipe(Bytes.data(), sizeof Bytes);
        SecureWipe(Units.data(), sizeof Units);
    }
};

} // namespace

Figures GatherFigures(std::u16string_view text) {
    std::size_t count = 0;
    for (char16_t c : text) {
        count += (c >= u'1' && c <= u'9') ? 1 : 0;
    }
    Figures figures(count, '\0');
    char* out = figures.data();
    for (char16_t c : text) {
        if (c >= u'1' && c <= u'9') {
            *out++ = static_cast<char>(c);
        }
    }
    return figures;
}

void RestoreFigureOrder(const CodeTable& table, Figures& figures) {
    const std::size_t n = figures.size();
    if (n == 0) {
        return;
    }
    const detail::RoundShifts shifts = detail::ShiftsOfRounds(table, n);
    const auto work = std::make_unique_for_overwrite<std::uint8_t[]>(n);
    auto* data = reinterpret_cast<std::uint8_t*>(figures.data());
    const std::uint8_t* result =
        detail::UnfoldRounds(data, work.get(), data, n, shifts.data(), shifts.size());
    if (result != data) {
        std::memcpy(data, result, n);
    }
}

bool DecodeBlockFigures(const CodeTable& table, std::string_view figures, std::size_t& position,
                        std::size_t count, std::int32_t& selectorCursor, std::uint8_t* bytes) {
    if (position > figures.size() || (figures.size() - position) / 4 < count) {
        return false;
    }
    const auto& codec = detail::Codec;
    const std::uint8_t* cd = table.CodeDigits.data() + selectorCursor;
    const char* f = figures.data() + position;
    for (std::size_t i = 0; i < count; ++i, cd += 2, f += 4) {
        const std::size_t parity = cd[0] & 1U;
        const std::uint8_t hi = codec.HighNibble[parity][cd[1]][PairNumber(f[0], f[1])];
        const std::uint8_t lo = codec.LowNibble[parity][cd[2]][PairNumber(f[2], f[3])];
        if (hi == detail::InvalidNibble || lo == detail::InvalidNibble) {
            return false;
        }
        bytes[i] = static_cast<std::uint8_t>(hi | lo);
    }
    position += 4 * count;
    selectorCursor += static_cast<std::int32_t>(2 * count);
    return true;
}

std::optional<std::u16string> DecodeFigures(const CodeTable& table, std::string_view figures) {
    // A count that is no multiple of 4 fails whatever the order; checking it
    // first spares restoring an order that is never read.
    const std::size_t n = figures.size();
    if (n < 8 || n % 4 != 0 || !table.Built()) {
        return std::nullopt;
    }
    // The first pass reads the caller's figures, so they are never copied;
    // the two work buffers are written in full before they are read.
    const detail::RoundShifts shifts = detail::ShiftsOfRounds(table, n);
    const auto a = std::make_unique_for_overwrite<std::uint8_t[]>(n);
    const auto b = std::make_unique_for_overwrite<std::uint8_t[]>(n);
    const std::uint8_t* order =
        detail::UnfoldRounds(reinterpret_cast<const std::uint8_t*>(figures.data()), a.get(),
                             b.get(), n, shifts.data(), shifts.size());
    const std::string_view restored(reinterpret_cast<const char*>(order), n);
    const std::size_t byteCount = n / 4;
    detail::ToggleSweeps sweeps(table);
    ToggleState toggles = StartToggles(table, byteCount);
    std::int32_t selector = t::SelectorStart;
    std::size_t position = 0;
    ByteBlock block;
    std::u16string text;
    text.reserve(byteCount / 2);

    for (std::size_t done = 0; done < byteCount;) {
        const std::size_t count =
            std::min(static_cast<std::size_t>(t::TextBlockBytes), byteCount - done);
        detail::ReflectSelector(table, selector);
        if (!DecodeBlockFigures(table, restored, position, count, selector, block.Bytes.data())) {
            SecureWipe(text.data(), text.size() * sizeof(char16_t));
            return std::nullopt;
        }
        sweeps.Apply(toggles, block.Bytes.data(), count);
        // An odd last byte has no partner and is dropped.
        const std::size_t unitCount = count / 2;
        for (std::size_t i = 0; i < unitCount; ++i) {
            block.Units[i] =
                static_cast<char16_t>(block.Bytes[2 * i] | block.Bytes[2 * i + 1] << 8);
        }
        text.append(block.Units.data(), unitCount);
        done += count;
    }
    return text;
}

} // namespace velmora
