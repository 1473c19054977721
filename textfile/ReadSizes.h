// The buffer sizes of a read. A file's size is counted in 64 bits, a
// buffer's in size_t, which on a 32-bit system is the narrower: turned into
// a size_t as it stands, a file of 4 GiB would ask for a buffer of 0 bytes.
// Each size is checked against the most units the buffer can ever hold
// (its max_size()) before it is used, so nothing wraps. The size type is a
// parameter so that the tests can ask as a 32-bit system would.
#pragma once

#include <cstdint>
#include <optional>

namespace velmora::textfile {

// The units of `unitBytes` bytes a buffer needs for the `bytes` bytes of a
// file, with one unit more, so that the end of the file is seen at once;
// nothing when that is more than `mostUnits`: the file is too large for any
// buffer of this system.
template <class Size>
constexpr std::optional<Size> ReadRoom(std::uint64_t bytes, unsigned unitBytes, Size mostUnits) {
    const std::uint64_t units = bytes / unitBytes + 1;
    if (units > mostUnits) {
        return std::nullopt;
    }
    return static_cast<Size>(units);
}

// factor x units + extra, the room of a conversion that may give up to
// `factor` units for each one it reads; nothing when that is more than
// `mostUnits`.
template <class Size>
constexpr std::optional<Size> ScaledRoom(std::uint64_t units, unsigned factor, unsigned extra,
                                         Size mostUnits) {
    if (mostUnits < extra || units > (mostUnits - extra) / factor) {
        return std::nullopt;
    }
    return static_cast<Size>(units * factor + extra);
}

// The next size of a buffer that a growing source has filled: about twice
// the old one, but at most `mostUnits`; nothing when it holds that many
// already.
template <class Size> constexpr std::optional<Size> GrownRoom(Size units, Size mostUnits) {
    if (units >= mostUnits) {
        return std::nullopt;
    }
    return units < (mostUnits - 1) / 2 ? static_cast<Size>(2 * units + 1) : mostUnits;
}

} // namespace velmora::textfile
