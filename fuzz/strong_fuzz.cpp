// Whatever reaches a strong decode: figures pasted, typed, cut, joined or
// made up, and sealed bytes that someone who knows the form puts together.
//
// Input: the first byte picks the way in (its value mod 3), the rest is
//   0: the text field's content as UTF-16 little-endian code units;
//   1: sealed bytes, written as figures behind a frame that fits them, so
//      that the header, the cost check, the stretch and the chunks are
//      reached, not only the frame;
//   2: a text (UTF-16LE) ciphered with the cheapest cost, then one figure
//      changed where and to what the last two bytes of the input say.
//
// A decode must never crash or read outside its buffers; it must give a
// text only with Ok, the same by both ways in (the figures, and the text in
// its own memory); a ciphered text must come back exactly, and a changed one
// never. Decodes here accept only the cheapest cost, so that no input makes
// a run slow.
#include <cstdint>
#include <string>
#include <string_view>

#include "CipherSteps.h"
#include "FuzzSupport.h"
#include "Strong.h"
#include "StrongFigures.h"

namespace {

using namespace velmora;

constexpr StrongLimits CheapLimits{3, 8};
constexpr StrongCost CheapCost{1, 3};

StrongDecoded DecodeBothWays(const std::u16string& field, std::u16string_view code) {
    const Figures figures = GatherFigures(field);
    const StrongDecoded decoded = StrongDecodeFigures(figures, code, CheapLimits);
    const StrongDecoded inPlace =
        StrongDecodeCipheredText(std::u16string(field), code, CheapLimits);
    FUZZ_CHECK(decoded.status == inPlace.status);
    FUZZ_CHECK(decoded.text == inPlace.text);
    // Nothing of a text comes back unless all of it does.
    FUZZ_CHECK(decoded.status == StrongStatus::Ok || decoded.text.empty());
    return decoded;
}

std::u16string FigureField(std::string_view figures) {
    return std::u16string(figures.begin(), figures.end());
}

void FixedRandom(void* buffer, std::size_t size) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 41 + 3);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t* rest = data + 1;
    const std::size_t restSize = size - 1;
    switch (data[0] % 3) {
    case 0:
        DecodeBothWays(fuzz::Utf16LE(rest, restSize), u"code");
        break;
    case 1: {
        const std::size_t n = strong::FrameFigures + strong::FiguresForBytes(restSize);
        std::string figures(n, '\0');
        auto* out = reinterpret_cast<std::uint8_t*>(figures.data());
        strong::WriteFrame(n, out);
        strong::FigureWriter writer(out + strong::FrameFigures);
        writer.Put(rest, restSize);
        FUZZ_CHECK(writer.Finish() == out + n);
        // Bytes sealed with the code (the seeds hold some) may decode.
        DecodeBothWays(FigureField(figures), u"code");
        break;
    }
    default: {
        if (restSize < 2) {
            return 0;
        }
        const std::u16string text = fuzz::Utf16LE(rest, restSize - 2);
        const std::string figures =
            StrongCipher(text, u"code", StrongOptions{CheapCost, FixedRandom});
        const StrongDecoded decoded = DecodeBothWays(FigureField(figures), u"code");
        FUZZ_CHECK(decoded.status == StrongStatus::Ok);
        FUZZ_CHECK(decoded.text == text);
        std::string changed = figures;
        const std::size_t at =
            (std::size_t{rest[restSize - 2]} | std::size_t{rest[restSize - 1]} << 8) %
            changed.size();
        changed[at] = static_cast<char>('1' + (changed[at] - '1' + 1 + rest[0] % 8) % 9);
        FUZZ_CHECK(DecodeBothWays(FigureField(changed), u"code").status != StrongStatus::Ok);
        break;
    }
    }
    return 0;
}
