// The block code and the frame of the strong form (StrongFigures.h).
#include "StrongFigures.h"

namespace velmora::strong {

namespace {

// Figures of a group of 0 to 5 bytes: the fewest base-9 digits that hold
// every number of that many bytes.
constexpr std::array<std::size_t, GroupBytes + 1> FiguresOfGroup = {0, 3, 6, 8, 11, 13};

// The result wraps beyond k = 20, the last power of 9 below 2^64; the largest k used here is 13.
constexpr std::uint64_t Power9(std::size_t k) {
    std::uint64_t p = 1;
    for (std::size_t i = 0; i < k; ++i) {
        p *= 9;
    }
    return p;
}

// Each line proves both halves of the choice: the digits hold every number of that many bytes, and
// one digit fewer would not. For 5 bytes, 9^13 is about 2.54 * 10^12 and 2^40 about 1.10 * 10^12.
static_assert(Power9(13) >= std::uint64_t{1} << 40 && Power9(12) < std::uint64_t{1} << 40);
static_assert(Power9(11) >= std::uint64_t{1} << 32 && Power9(10) < std::uint64_t{1} << 32);
static_assert(Power9(8) >= std::uint64_t{1} << 24 && Power9(7) < std::uint64_t{1} << 24);
static_assert(Power9(6) >= std::uint64_t{1} << 16 && Power9(5) < std::uint64_t{1} << 16);
static_assert(Power9(3) >= std::uint64_t{1} << 8 && Power9(2) < std::uint64_t{1} << 8);

// Fills from the back, because the remainder gives the lowest digit first. High digits that do not
// fit are dropped, so value must be below 9^count. 10 in 3 digits becomes "122".
void WriteDigits(std::uint64_t value, std::size_t count, std::uint8_t* out) {
    for (std::size_t i = count; i-- > 0;) {
        out[i] = static_cast<std::uint8_t>('1' + value % 9);
        value /= 9;
    }
}

std::uint64_t ReadDigits(const std::uint8_t* in, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = value * 9 + static_cast<std::uint64_t>(in[i] - '1');
    }
    return value;
}

} // namespace

std::size_t FiguresForBytes(std::size_t bytes) {
    // 12 bytes are two full groups and 2 bytes more: 2 * 13 + 6 = 32 figures.
    return bytes / GroupBytes * GroupFigures + FiguresOfGroup[bytes % GroupBytes];
}

std::optional<std::size_t> BytesForFigures(std::size_t figures) {
    const std::size_t rest = figures % GroupFigures;
    // 32 figures leave a rest of 6, which is r = 2, so 2 * 5 + 2 = 12 bytes. A rest such as 1 or 7
    // matches no group.
    for (std::size_t r = 0; r < GroupBytes; ++r) {
        if (FiguresOfGroup[r] == rest) {
            return figures / GroupFigures * GroupBytes + r;
        }
    }
    return std::nullopt;
}

void WriteFrame(std::size_t n, std::uint8_t* out) {
    out[0] = VersionFigure;
    WriteDigits(static_cast<std::uint64_t>(n) % Power9(CountFigures), CountFigures, out + 1);
}

bool CountMatches(const std::uint8_t* figures, std::size_t n) {
    // The length test must come first, as it keeps ReadDigits inside the text. The version figure
    // at figures[0] is not looked at here.
    return n >= FrameFigures && ReadDigits(figures + 1, CountFigures) ==
                                    static_cast<std::uint64_t>(n) % Power9(CountFigures);
}

void FigureWriter::WriteGroup(std::size_t bytes) {
    WriteDigits(held_, FiguresOfGroup[bytes], out_);
    out_ += FiguresOfGroup[bytes];
    held_ = 0;
    heldBytes_ = 0;
}

void FigureWriter::Put(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // Earlier bytes move up, so the first ends highest; a full group takes 40 of the 64 bits.
        held_ = held_ << 8 | bytes[i];
        if (++heldBytes_ == GroupBytes) {
            WriteGroup(GroupBytes);
        }
    }
}

std::uint8_t* FigureWriter::Finish() {
    if (heldBytes_ > 0) {
        WriteGroup(heldBytes_);
    }
    return out_;
}

bool FigureReader::ReadGroup() {
    const std::size_t bytes = bytesLeft_ < GroupBytes ? bytesLeft_ : GroupBytes;
    const std::size_t figures = FiguresOfGroup[bytes];
    std::uint64_t value = ReadDigits(in_, figures);
    // One byte takes 3 figures, which reach 728, so 256 to 728 are refused. Nothing has been
    // advanced yet, and Position still points at the refused group.
    if (value >> (8 * bytes) != 0) {
        return false;
    }
    in_ += figures;
    bytesLeft_ -= bytes;
    for (std::size_t i = bytes; i-- > 0;) {
        group_[i] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
    groupAt_ = 0;
    groupSize_ = bytes;
    return true;
}

bool FigureReader::Take(std::uint8_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // bytesLeft_ is tested before ReadGroup, which would succeed with an empty group at the
        // end and leave no byte to take. After a false, out may already hold some bytes.
        if (groupAt_ == groupSize_ && (bytesLeft_ == 0 || !ReadGroup())) {
            return false;
        }
        out[i] = group_[groupAt_++];
    }
    return true;
}

} // namespace velmora::strong
