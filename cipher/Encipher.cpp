#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "CipherSteps.h"
#include "Layout.h"
#include "RoundChain.h"
#include "Tables.h"
#include "Toggles.h"

namespace velmora {

namespace t = tables;

namespace {

// Code units as bytes, low byte first, whatever the machine's byte order
// (on little-endian machines that is how they lie in memory).
void LoadUnits(std::u16string_view units, std::uint8_t* bytes) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, units.data(), units.size() * sizeof(char16_t));
        return;
    }
    for (char16_t u : units) {
        *bytes++ = static_cast<std::uint8_t>(u & 0xFFU);
        *bytes++ = static_cast<std::uint8_t>(u >> 8);
    }
}

// Toggles and encodes every block of the text, writing its raw figures, 8
// per code unit, to `out`.
void EncodeText(const CodeTable& table, std::u16string_view text,
                const BetweenBlocks& betweenBlocks, char* out) {
    const std::size_t blockUnits = t::TextBlockUnits;
    detail::ToggleSweeps sweeps(table);
    ToggleState toggles = StartToggles(table, 2 * text.size());
    std::int32_t selector = t::SelectorStart;
    Wiped<std::array<std::uint8_t, t::TextBlockBytes>> buffer; // one block's plain bytes

    std::size_t taken = 0;
    for (;;) {
        const std::size_t units = std::min(blockUnits, text.size() - taken);
        LoadUnits(text.substr(taken, units), buffer.value.data());
        sweeps.Apply(toggles, buffer.value.data(), 2 * units);
        out = EncodeBlockFigures(table, buffer.value.data(), 2 * units, selector, out);
        taken += units;
        if (taken == text.size()) {
            break;
        }
        if (betweenBlocks) {
            betweenBlocks();
        }
    }
}

void CheckLength(std::u16string_view text) {
    if (text.size() > std::numeric_limits<std::size_t>::max() / 16) {
        throw std::length_error("The text is too long to cipher");
    }
}

} // namespace

Figures CipherText(const CodeTable& table, std::u16string_view text,
                   const BetweenBlocks& betweenBlocks, const BetweenBlocks& betweenPasses) {
    if (text.empty() || !table.Built()) {
        return {};
    }
    CheckLength(text);
    Figures figures(8 * text.size(), '\0');
    EncodeText(table, text, betweenBlocks, figures.data());
    // A single block keeps to the one pause point it always had: none.
    ArrangeFigures(table, figures,
                   text.size() > static_cast<std::size_t>(t::TextBlockUnits) ? betweenPasses
                                                                             : BetweenBlocks{});
    return figures;
}

std::u16string CipherTextFormatted(const CodeTable& table, std::u16string_view text, bool lines,
                                   const BetweenBlocks& betweenBlocks,
                                   const BetweenBlocks& betweenPasses) {
    if (text.empty() || !table.Built()) {
        return FormatCipheredText({}, lines);
    }
    CheckLength(text);
    // The text form takes two bytes per figure: its two halves hold the raw
    // figures and serve as the two buffers of the reordering passes, and the
    // figures are then laid out where they stand. One buffer in all, where
    // ciphering and formatting apart touch twice the memory, and fresh
    // memory costs more than a pass over it.
    const std::size_t n = 8 * text.size();
    std::u16string form(detail::FormattedLength(n, lines), u'\0');
    auto* figures = reinterpret_cast<std::uint8_t*>(form.data());
    EncodeText(table, text, betweenBlocks, reinterpret_cast<char*>(figures));
    const std::uint8_t* arranged = detail::ArrangeRounds(
        figures, figures + n, n, detail::ShiftsOfRounds(table, n),
        text.size() > static_cast<std::size_t>(t::TextBlockUnits) ? betweenPasses
                                                                  : BetweenBlocks{});
    if (arranged != figures) {
        std::memcpy(figures, arranged, n);
    }
    detail::LayOutFigures(figures, n, lines, form.data());
    return form;
}

} // namespace velmora
