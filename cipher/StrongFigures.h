// The figure side of the strong form: bytes to figures "1" to "9" by a fixed
// block code, and the frame at the start of every strong text (its version
// figure and the count of its figures).
//
// The block code writes 5 bytes, read as one 40-bit number (first byte
// highest), as 13 base-9 digits, most significant first, digit d as the
// figure '1' + d. A last group of 1 to 4 bytes takes 3, 6, 8 or 11 figures,
// the fewest whose range holds it. A group whose figures give a number too
// large for its bytes was not written by the encoder: the reader refuses it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace velmora::strong {

inline constexpr std::size_t GroupBytes = 5;
inline constexpr std::size_t GroupFigures = 13;

// The number of figures that `bytes` bytes take.
std::size_t FiguresForBytes(std::size_t bytes);

// The number of bytes that `figures` figures carry, or nothing when no byte
// count gives exactly that many figures.
std::optional<std::size_t> BytesForFigures(std::size_t figures);

// The version figure of the form this program writes.
inline constexpr std::uint8_t VersionFigure = '1';
// The version figure, then the count of the whole text's figures (modulo
// 9^10) in 10 figures: see docs/strong-format.md for why.
inline constexpr std::size_t CountFigures = 10;
inline constexpr std::size_t FrameFigures = 1 + CountFigures;

// Writes the frame of a text of n figures (version first) to out.
void WriteFrame(std::size_t n, std::uint8_t* out);

// Whether the n figures at `figures` begin with the count of n. Reads
// nothing for n < FrameFigures and answers false.
bool CountMatches(const std::uint8_t* figures, std::size_t n);

// Writes bytes as figures, a group at a time; bytes of an unfinished group
// wait for the next Put or for Finish.
class FigureWriter {
  public:
    explicit FigureWriter(std::uint8_t* out) : out_(out) {}
    void Put(const std::uint8_t* bytes, std::size_t count);
    // Writes the last, short group, if any. Returns the end of the figures.
    std::uint8_t* Finish();

  private:
    void WriteGroup(std::size_t bytes);

    std::uint8_t* out_;
    std::uint64_t held_ = 0;
    std::size_t heldBytes_ = 0;
};

// Reads the bytes that a run of figures carries, in any portions. The run's
// length must be one that BytesForFigures accepts, and every unit a figure.
class FigureReader {
  public:
    FigureReader(const std::uint8_t* figures, std::size_t byteCount)
        : in_(figures), bytesLeft_(byteCount) {}

    // Reads count more bytes into out; false when a group is not one the
    // writer makes or fewer bytes are left.
    bool Take(std::uint8_t* out, std::size_t count);
    // The figures not yet read start here.
    const std::uint8_t* Position() const { return in_; }

  private:
    bool ReadGroup();

    const std::uint8_t* in_;
    std::size_t bytesLeft_;
    std::array<std::uint8_t, GroupBytes> group_{};
    std::size_t groupAt_ = 0;
    std::size_t groupSize_ = 0;
};

} // namespace velmora::strong
