#include <limits>
#include <stdexcept>

#include "Cipher.h"
#include "Layout.h"
#include "Tables.h"

namespace velmora {

namespace t = tables;

namespace {

// One block's plain bytes; wiped however the run ends.
struct BlockBuffer {
    std::array<std::uint8_t, t::TextBlockBytes> Bytes{};
    BlockBuffer() = default;
    BlockBuffer(const BlockBuffer&) = delete;
    BlockBuffer& operator=(const BlockBuffer&) = delete;
    ~BlockBuffer() { SecureWipe(Bytes.data(), Bytes.size()); }
};

// Code units as bytes, low byte first, whatever the machine's byte order.
void LoadUnits(std::u16string_view units, std::uint8_t* bytes) {
    for (char16_t u : units) {
        *bytes++ = static_cast<std::uint8_t>(u & 0xFFU);
        *bytes++ = static_cast<std::uint8_t>(u >> 8);
    }
}

} // namespace

Figures CipherText(const CodeTable& table, std::u16string_view text,
                   const BetweenBlocks& betweenBlocks, const BetweenBlocks& betweenPasses) {
    if (text.empty() || !table.Built()) {
        return {};
    }
    if (text.size() > std::numeric_limits<std::size_t>::max() / 8) {
        throw std::length_error("The text is too long to cipher");
    }
    const std::size_t blockUnits = t::TextBlockUnits;
    ToggleState toggles = StartToggles(table, 2 * text.size());
    std::int32_t selector = t::SelectorStart;
    Figures figures(8 * text.size(), '\0');
    char* out = figures.data();
    BlockBuffer buffer;

    std::size_t taken = 0;
    for (;;) {
        const std::size_t units = std::min(blockUnits, text.size() - taken);
        LoadUnits(text.substr(taken, units), buffer.Bytes.data());
        ApplyToggles(table, toggles, buffer.Bytes.data(), 2 * units);
        out = EncodeBlockFigures(table, buffer.Bytes.data(), 2 * units, selector, out);
        taken += units;
        if (taken == text.size()) {
            break;
        }
        if (betweenBlocks) {
            betweenBlocks();
        }
    }
    ArrangeFigures(table, figures, text.size() > blockUnits ? betweenPasses : BetweenBlocks{});
    return figures;
}

} // namespace velmora
