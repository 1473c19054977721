// The strong cipher: a text and a code in, figures "1" to "9" out, that
// nobody reads or alters unnoticed without the code. The key comes from the
// code by Argon2id with a fresh salt; the text is sealed in chunks by
// XChaCha20-Poly1305 with a fresh nonce; the bytes become figures by a fixed
// block code. docs/strong-format.md describes the form and its reasons.
//
// Plain values in, plain values out, like the classic engine (Cipher.h): no
// file, no message, no global state beyond libsodium's own start. Expected
// failures come back as StrongStatus; only a failed allocation throws
// (std::bad_alloc). The code's bytes, the key and every plain buffer are
// wiped when done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

enum class StrongStatus {
    Ok,
    // A wrong code, or figures changed, missing, added, cut or joined: all
    // alike, since nobody without the code can tell them apart.
    WrongCode,
    // A strong text of a version this program does not know.
    MadeByNewerVersion,
};

// The cost of turning a code into a key (Argon2id), carried in the figures:
// `passes` over 2^memoryLog2 KiB of memory.
struct StrongCost {
    std::uint32_t passes = 3;
    std::uint32_t memoryLog2 = 17; // 128 MiB
};

// The default cost, chosen from measurements (docs/strong-format.md).
inline constexpr StrongCost DefaultStrongCost{};

// The most a decode spends on a text's stretch: a text asking for more is
// refused before any work (WrongCode), so that no text can make a decode
// take gigabytes or minutes.
struct StrongLimits {
    std::uint32_t maxMemoryLog2 = 18;          // 256 MiB
    std::uint64_t maxPassesTimesKiB = 1 << 20; // passes x memory, 1 GiB-pass
};

// Fills size bytes at buffer with random bytes.
using RandomSource = void (*)(void* buffer, std::size_t size);

// Called every few milliseconds while the key is stretched, when given:
// the stretch then runs on a second thread, and this one waits and calls
// it, so that a window can paint meanwhile. Left empty, the stretch runs on
// the calling thread and no thread is started (the page's engine, which has
// none). Whatever it throws comes out of the engine once the stretch has
// ended and its key is wiped.
using StrongWaiting = std::function<void()>;

// How a cipher is made. Front-ends leave it as it is, but for `waiting`;
// tests set the cost low and the random source fixed, to make known
// figures and to run fast.
struct StrongOptions {
    StrongCost cost = DefaultStrongCost;
    RandomSource random = nullptr;   // nullptr: libsodium's randombytes_buf
    StrongWaiting waiting = nullptr; // nullptr: no thread, no waiting
};

// Whether a code gives "There is no code" by the classic cipher's rule: no
// code unit but spaces, CR, LF and U+0000. The strong cipher would take
// such a code (its bytes then hold only U+0000 units, or none), but both
// ciphers answer it alike.
bool StrongCodeMissing(std::u16string_view code);

// Whether a run of n gathered figures is taken as a strong text: the
// classic form always has a multiple of 4, the strong form never.
bool IsStrongFigureCount(std::size_t n);

// The strong figures of text under code (spaces, CR and LF of the code do
// not count), without a layout. Different figures every time.
std::string StrongCipher(std::u16string_view text, std::u16string_view code,
                         const StrongOptions& options = {});

// The same figures in the text form of the classic cipher: CR LF, then the
// figures on one line or, with `lines`, in lines of 70 each followed by
// CR LF. Made inside the result's own buffer.
std::u16string StrongCipherTextFormatted(std::u16string_view text, std::u16string_view code,
                                         bool lines, const StrongOptions& options = {});

struct StrongDecoded {
    StrongStatus status = StrongStatus::WrongCode;
    std::u16string text; // empty unless status is Ok
};

// Decodes strong figures ('1' to '9' only, as StrongCipher gives them).
StrongDecoded StrongDecodeFigures(std::string_view figures, std::u16string_view code,
                                  const StrongLimits& limits = {},
                                  const StrongWaiting& waiting = {});

// Decodes the figures of a ciphered text (every other character is
// ignored) inside the text's own memory, which it takes; on a failure that
// memory is wiped. Nothing of the text comes back unless all of it does.
StrongDecoded StrongDecodeCipheredText(std::u16string&& text, std::u16string_view code,
                                       const StrongLimits& limits = {},
                                       const StrongWaiting& waiting = {});

} // namespace velmora
