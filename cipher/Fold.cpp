#include "Fold.h"

namespace velmora::detail {

Runs RoundRuns(std::size_t n, std::size_t s) {
    // Follow place 8m + r back through three folds symbolically: after each
    // fold it is a + b * (scale) * m with the scale halving, and its parity is
    // that of a alone, so the fold's case split does not depend on m.
    const auto size = static_cast<std::ptrdiff_t>(n);
    const auto shift = static_cast<std::ptrdiff_t>(n == 0 ? 0 : s % n);
    Runs runs{};
    for (std::size_t r = 0; r < 8; ++r) {
        std::ptrdiff_t a = static_cast<std::ptrdiff_t>(r);
        std::ptrdiff_t b = 1;
        for (int fold = 0; fold < 3; ++fold) {
            if (a % 2 != 0) {
                a = (a - 1) / 2; // an odd place: took x[k], counting from the front
            } else {
                a = size - 1 - a / 2; // an even place: took from the back
                b = -b;
            }
        }
        std::ptrdiff_t start = size == 0 ? 0 : (a - shift) % size;
        if (start < 0) {
            start += size;
        }
        runs.Start[r] = start;
        runs.Step[r] = b;
    }
    return runs;
}

} // namespace velmora::detail
