// The strong cipher: key stretch, sealed chunks and figures (Strong.h).
#include "Strong.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <future>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "Cipher.h"
#include "Layout.h"
#include "StrongFigures.h"
#include "StrongLayout.h"
#include "StrongText.h"

namespace velmora {

namespace strong {

StrongPlan PlanForTextBytes(std::size_t textBytes) {
    StrongPlan plan;
    plan.plainBytes = PaddedSize(LengthBytes + textBytes);
    // One more byte of padding changes the figure count by 2 or 3, so at
    // most one is needed to keep the count off the multiples of 4.
    for (;;) {
        plan.chunks = (plan.plainBytes + ChunkBytes - 1) / ChunkBytes;
        plan.sealedBytes = HeaderBytes + plan.plainBytes + plan.chunks * ChunkTagBytes;
        plan.figures = FrameFigures + FiguresForBytes(plan.sealedBytes);
        if (IsStrongFigureCount(plan.figures)) {
            return plan;
        }
        ++plan.plainBytes;
    }
}

} // namespace strong

namespace {

using namespace strong;
using SecretStream = crypto_secretstream_xchacha20poly1305_state;

static_assert(SaltBytes == crypto_pwhash_argon2id_SALTBYTES);
static_assert(StreamHeaderBytes == crypto_secretstream_xchacha20poly1305_HEADERBYTES);
static_assert(ChunkTagBytes == crypto_secretstream_xchacha20poly1305_ABYTES);
static_assert(KeyBytes == crypto_secretstream_xchacha20poly1305_KEYBYTES);

// The smallest cost Argon2id takes: 1 pass over 8 KiB.
constexpr std::uint32_t MinMemoryLog2 = 3;
static_assert(crypto_pwhash_argon2id_MEMLIMIT_MIN == 8192U);
static_assert(crypto_pwhash_argon2id_OPSLIMIT_MIN == 1U);

void StartSodium() {
    static const bool started = sodium_init() >= 0;
    if (!started) {
        throw std::runtime_error("libsodium did not start");
    }
}

// The secret stream's state, wiped when it goes.
struct Stream {
    SecretStream state{};
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream() { sodium_memzero(&state, sizeof state); }
};

struct Key {
    std::array<unsigned char, KeyBytes> bytes{};
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() { sodium_memzero(bytes.data(), bytes.size()); }
};

// The code's bytes: UTF-16LE of every code unit but spaces, CR and LF.
void CodeBytes(std::u16string_view code, std::vector<unsigned char>& out) {
    out.reserve(2 * code.size());
    for (const char16_t u : code) {
        if (u != u' ' && u != u'\r' && u != u'\n') {
            out.push_back(static_cast<unsigned char>(u & 0xFF));
            out.push_back(static_cast<unsigned char>(u >> 8));
        }
    }
}

bool CostAccepted(std::uint32_t passes, std::uint32_t memoryLog2, const StrongLimits& limits) {
    return passes >= 1 && memoryLog2 >= MinMemoryLog2 && memoryLog2 <= limits.maxMemoryLog2 &&
           memoryLog2 < 32 && (std::uint64_t{passes} << memoryLog2) <= limits.maxPassesTimesKiB;
}

// How often a waiting caller is called while the key is stretched: well
// within the 200 ms a window may go without painting.
constexpr std::chrono::milliseconds WaitingStep{20};

// Argon2id into key; what crypto_pwhash says (0: done).
int Stretch(Key& key, const std::vector<unsigned char>& codeBytes, const std::uint8_t* header) {
    const unsigned char none = 0;
    const unsigned char* password = codeBytes.empty() ? &none : codeBytes.data();
    const std::size_t memory = std::size_t{1024} << header[1];
    return crypto_pwhash(key.bytes.data(), key.bytes.size(),
                         reinterpret_cast<const char*>(password), codeBytes.size(),
                         header + CostBytes, header[0], memory, crypto_pwhash_ALG_ARGON2ID13);
}

// The stretch on a second thread while this one calls `waiting` between
// timed waits. The future of std::async waits for its thread when it goes,
// on every way out: so when `waiting` throws, the stretch has ended before
// the key and the code's bytes are wiped. Where no thread can be started,
// the stretch runs here, as without `waiting`.
int StretchWaiting(Key& key, const std::vector<unsigned char>& codeBytes,
                   const std::uint8_t* header, const StrongWaiting& waiting) {
    std::future<int> stretched;
    try {
        stretched = std::async(std::launch::async, [&] { return Stretch(key, codeBytes, header); });
    } catch (const std::system_error&) {
        return Stretch(key, codeBytes, header);
    }
    while (stretched.wait_for(WaitingStep) != std::future_status::ready) {
        waiting();
    }
    return stretched.get();
}

// The key of code under the cost and salt of a header.
void DeriveKey(std::u16string_view code, const std::uint8_t* header, Key& key,
               const StrongWaiting& waiting) {
    Wiped<std::vector<unsigned char>> codeBytes;
    CodeBytes(code, codeBytes.value);
    const int failed = waiting ? StretchWaiting(key, codeBytes.value, header, waiting)
                               : Stretch(key, codeBytes.value, header);
    if (failed != 0) {
        // Within the accepted costs only a failed allocation fails.
        throw std::bad_alloc();
    }
}

// The first chunk's additional data: the version figure and the cost and
// salt, so that none of them can be changed unnoticed.
std::array<std::uint8_t, 1 + CostBytes + SaltBytes> FirstChunkData(const std::uint8_t* header) {
    std::array<std::uint8_t, 1 + CostBytes + SaltBytes> data{};
    data[0] = VersionFigure;
    std::copy(header, header + CostBytes + SaltBytes, data.begin() + 1);
    return data;
}

// What a cipher starts from: the header, with fresh salt and nonce, and the
// key stretched from the code. Made before the figures' buffer, so that the
// stretch's memory is given back before that is taken.
struct Start {
    std::array<std::uint8_t, HeaderBytes> header{};
    Key key;
};

void Begin(std::u16string_view code, const StrongOptions& options, Start& start) {
    if (!CostAccepted(options.cost.passes, options.cost.memoryLog2, StrongLimits{}) ||
        options.cost.passes > 0xFF) {
        throw std::invalid_argument("a cost that no decode accepts");
    }
    StartSodium();
    const RandomSource random = options.random != nullptr ? options.random : randombytes_buf;
    auto& header = start.header;
    header[0] = static_cast<std::uint8_t>(options.cost.passes);
    header[1] = static_cast<std::uint8_t>(options.cost.memoryLog2);
    random(header.data() + CostBytes, SaltBytes);
    // The stream's header is its nonce. Pushing from a state that init_pull
    // set up from a header made here is what init_push does with a header
    // of its own making; so the random source decides the nonce too.
    random(header.data() + CostBytes + SaltBytes, StreamHeaderBytes);
    DeriveKey(code, header.data(), start.key, options.waiting);
}

void CipherInto(std::u16string_view text, const Start& start, const StrongPlan& plan,
                std::uint8_t* out) {
    const auto& header = start.header;
    Stream stream;
    crypto_secretstream_xchacha20poly1305_init_pull(
        &stream.state, header.data() + CostBytes + SaltBytes, start.key.bytes.data());

    WriteFrame(plan.figures, out);
    FigureWriter writer(out + FrameFigures);
    writer.Put(header.data(), header.size());

    const std::size_t chunkSize = std::min(ChunkBytes, plan.plainBytes);
    Wiped<std::vector<std::uint8_t>> plain{std::vector<std::uint8_t>(chunkSize)};
    std::vector<std::uint8_t> sealed(chunkSize + ChunkTagBytes);
    TextEncoder encoder(text);
    const auto data = FirstChunkData(header.data());
    std::size_t done = 0;
    for (std::size_t chunk = 0; chunk < plan.chunks; ++chunk) {
        const std::size_t size = std::min(ChunkBytes, plan.plainBytes - done);
        std::uint8_t* p = plain.value.data();
        std::size_t filled = 0;
        if (chunk == 0) {
            std::uint64_t units = text.size();
            for (std::size_t i = 0; i < LengthBytes; ++i, units >>= 8) {
                p[i] = static_cast<std::uint8_t>(units & 0xFF);
            }
            filled = LengthBytes;
        }
        filled += encoder.Fill(p + filled, size - filled);
        std::fill(p + filled, p + size, std::uint8_t{0});
        const bool last = chunk + 1 == plan.chunks;
        unsigned long long sealedSize = 0;
        crypto_secretstream_xchacha20poly1305_push(
            &stream.state, sealed.data(), &sealedSize, p, size, chunk == 0 ? data.data() : nullptr,
            chunk == 0 ? data.size() : 0,
            last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                 : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        writer.Put(sealed.data(), static_cast<std::size_t>(sealedSize));
        done += size;
    }
    writer.Finish();
}

// Where decoded units go: given their number, a place for that many, or
// nullptr when there is none.
using UnitsPlace = std::function<char16_t*(std::size_t)>;

StrongStatus DecodeInto(const std::uint8_t* figures, std::size_t n, std::u16string_view code,
                        const StrongLimits& limits, const StrongWaiting& waiting,
                        const UnitsPlace& place) {
    if (!IsStrongFigureCount(n) || !CountMatches(figures, n)) {
        return StrongStatus::WrongCode;
    }
    if (figures[0] != VersionFigure) {
        return StrongStatus::MadeByNewerVersion;
    }
    const auto sealedBytes = BytesForFigures(n - FrameFigures);
    if (!sealedBytes || *sealedBytes < HeaderBytes + ChunkTagBytes + LengthBytes) {
        return StrongStatus::WrongCode;
    }
    // Every chunk but the last holds ChunkBytes, the last 1 to ChunkBytes.
    const std::size_t rest = *sealedBytes - HeaderBytes;
    const std::size_t chunks =
        (rest + ChunkBytes + ChunkTagBytes - 1) / (ChunkBytes + ChunkTagBytes);
    const std::size_t plainBytes = rest - chunks * ChunkTagBytes;
    if (plainBytes < LengthBytes) {
        return StrongStatus::WrongCode;
    }

    FigureReader reader(figures + FrameFigures, *sealedBytes);
    std::array<std::uint8_t, HeaderBytes> header{};
    if (!reader.Take(header.data(), header.size()) || !CostAccepted(header[0], header[1], limits)) {
        return StrongStatus::WrongCode;
    }
    StartSodium();
    Key key;
    DeriveKey(code, header.data(), key, waiting);
    Stream stream;
    crypto_secretstream_xchacha20poly1305_init_pull(
        &stream.state, header.data() + CostBytes + SaltBytes, key.bytes.data());

    const std::size_t chunkSize = std::min(ChunkBytes, plainBytes);
    Wiped<std::vector<std::uint8_t>> plain{std::vector<std::uint8_t>(chunkSize)};
    std::vector<std::uint8_t> sealed(chunkSize + ChunkTagBytes);
    std::optional<TextDecoder> decoder;
    const auto data = FirstChunkData(header.data());
    std::size_t done = 0;
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
        const std::size_t size = std::min(ChunkBytes, plainBytes - done);
        if (!reader.Take(sealed.data(), size + ChunkTagBytes)) {
            return StrongStatus::WrongCode;
        }
        const bool last = chunk + 1 == chunks;
        unsigned char tag = 0;
        unsigned long long plainSize = 0;
        if (crypto_secretstream_xchacha20poly1305_pull(
                &stream.state, plain.value.data(), &plainSize, &tag, sealed.data(),
                size + ChunkTagBytes, chunk == 0 ? data.data() : nullptr,
                chunk == 0 ? data.size() : 0) != 0 ||
            tag != (last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                         : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE)) {
            return StrongStatus::WrongCode;
        }
        const std::uint8_t* p = plain.value.data();
        std::size_t from = 0;
        if (chunk == 0) {
            std::uint64_t units = 0;
            for (std::size_t i = LengthBytes; i-- > 0;) {
                units = units << 8 | p[i];
            }
            // Every unit takes at least a byte.
            if (units > plainBytes - LengthBytes) {
                return StrongStatus::WrongCode;
            }
            char16_t* out = place(static_cast<std::size_t>(units));
            if (out == nullptr) {
                return StrongStatus::WrongCode;
            }
            decoder.emplace(out, static_cast<std::size_t>(units));
            from = LengthBytes;
        }
        if (!decoder->Feed(p + from, size - from)) {
            return StrongStatus::WrongCode;
        }
        done += size;
    }
    return decoder->Complete() ? StrongStatus::Ok : StrongStatus::WrongCode;
}

// The text's length travels in LengthBytes bytes: 2^40 units, a terabyte
// of text, more than any text that fits in memory today.
StrongPlan PlanFor(std::u16string_view text) {
    if (static_cast<std::uint64_t>(text.size()) >> (8 * LengthBytes) != 0) {
        throw std::length_error("a text too long for the strong form");
    }
    return PlanForTextBytes(EncodedSize(text));
}

bool AllFigures(std::string_view figures) {
    return std::all_of(figures.begin(), figures.end(), [](char c) { return c >= '1' && c <= '9'; });
}

} // namespace

bool StrongCodeMissing(std::u16string_view code) {
    return std::all_of(code.begin(), code.end(), [](char16_t u) {
        return u == u' ' || u == u'\r' || u == u'\n' || u == u'\0';
    });
}

bool IsStrongFigureCount(std::size_t n) {
    return n % 4 != 0;
}

std::string StrongCipher(std::u16string_view text, std::u16string_view code,
                         const StrongOptions& options) {
    Start start;
    Begin(code, options, start);
    const StrongPlan plan = PlanFor(text);
    std::string figures(plan.figures, '\0');
    CipherInto(text, start, plan, reinterpret_cast<std::uint8_t*>(figures.data()));
    return figures;
}

std::u16string StrongCipherTextFormatted(std::u16string_view text, std::u16string_view code,
                                         bool lines, const StrongOptions& options) {
    Start start;
    Begin(code, options, start);
    const StrongPlan plan = PlanFor(text);
    // The figures are made as bytes at the start of the text form's own
    // memory, then spread out in place.
    std::u16string formatted(detail::FormattedLength(plan.figures, lines), u'\0');
    auto* figures = reinterpret_cast<std::uint8_t*>(formatted.data());
    CipherInto(text, start, plan, figures);
    detail::LayOutFigures(figures, plan.figures, lines, formatted.data());
    return formatted;
}

StrongDecoded StrongDecodeFigures(std::string_view figures, std::u16string_view code,
                                  const StrongLimits& limits, const StrongWaiting& waiting) {
    StrongDecoded result;
    if (!AllFigures(figures)) {
        return result;
    }
    Wiped<std::u16string> text;
    result.status = DecodeInto(reinterpret_cast<const std::uint8_t*>(figures.data()),
                               figures.size(), code, limits, waiting, [&](std::size_t units) {
                                   text.value.assign(units, u'\0');
                                   return text.value.data();
                               });
    if (result.status == StrongStatus::Ok) {
        result.text.swap(text.value);
    }
    return result;
}

StrongDecoded StrongDecodeCipheredText(std::u16string&& text, std::u16string_view code,
                                       const StrongLimits& limits, const StrongWaiting& waiting) {
    // Gathering in place is safe: the byte written never lies beyond the
    // code unit just read. Decoding in place is too: every unit decoded
    // takes at least 2.6 figures, so its two bytes never reach a figure
    // not yet read.
    Wiped<std::u16string> held(std::move(text));
    auto* bytes = reinterpret_cast<std::uint8_t*>(held.value.data());
    std::size_t n = 0;
    for (const char16_t u : held.value) {
        if (u >= u'1' && u <= u'9') {
            bytes[n++] = static_cast<std::uint8_t>(u);
        }
    }
    StrongDecoded result;
    std::size_t decodedUnits = 0;
    result.status =
        DecodeInto(bytes, n, code, limits, waiting, [&](std::size_t units) -> char16_t* {
            decodedUnits = units;
            return units <= held.value.size() ? held.value.data() : nullptr;
        });
    if (result.status == StrongStatus::Ok) {
        held.value.resize(decodedUnits);
        result.text.swap(held.value);
    }
    return result;
}

} // namespace velmora
