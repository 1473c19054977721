#include <array>

#include "Cipher.h"
#include "Fold.h"
#include "Layout.h"
#include "Tables.h"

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

struct ByteBlock {
    std::array<std::uint8_t, t::TextBlockBytes> Bytes{};
    ByteBlock() = default;
    ByteBlock(const ByteBlock&) = delete;
    ByteBlock& operator=(const ByteBlock&) = delete;
    ~ByteBlock() { SecureWipe(Bytes.data(), Bytes.size()); }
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
    Figures work(n, '\0');
    for (std::size_t i = t::ShiftCount; i >= 1; --i) {
        detail::UnfoldRound(figures.data(), work.data(), n, ReducedShift(table.CodeShifts[i], n));
        figures.swap(work);
    }
    detail::UnfoldRound(figures.data(), work.data(), n, 0);
    figures.swap(work);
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
    if (figures.size() < 8 || !table.Built()) {
        return std::nullopt;
    }
    Figures restored(figures);
    RestoreFigureOrder(table, restored);
    if (restored.size() % 4 != 0) {
        return std::nullopt;
    }
    const std::size_t byteCount = restored.size() / 4;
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
        ApplyToggles(table, toggles, block.Bytes.data(), count);
        // An odd last byte has no partner and is dropped.
        for (std::size_t i = 0; i + 1 < count; i += 2) {
            text.push_back(static_cast<char16_t>(block.Bytes[i] | block.Bytes[i + 1] << 8));
        }
        done += count;
    }
    return text;
}

} // namespace velmora
