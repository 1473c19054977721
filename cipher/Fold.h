// The reordering passes shared by the key schedule and the figure layout.
//
// One fold takes x1..xn to xn, x1, xn-1, x2, ... . Three folds in a row send
// output place j = 8m + r to input place c_r + b_r * m with b_r = +1 or -1:
// eight interleaved straight runs through the input. A round (a right
// rotation by s, then three folds) shifts those runs by s, so it too is eight
// runs that each wrap around the string at most once. Walking them directly
// makes a round one sequential pass with no per-element division, which is
// what keeps ciphering megabytes of figures fast.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora::detail {

struct Runs {
    std::array<std::ptrdiff_t, 8> Start; // input place of output place r
    std::array<std::ptrdiff_t, 8> Step;  // +1 or -1 per further group of 8
};

// The eight runs of "rotate right by s, then fold three times" over n places.
Runs RoundRuns(std::size_t n, std::size_t s);

// Visits output place j and its input place for every j < n, in order of j,
// as visit(j, from). Kept in the header so that the call inlines into the
// loop. Between two wraps every run is a straight line; the groups of 8 are
// cut there so that the inner loop needs no wrap test.
template <class Visit> void ForEachRoundPlace(std::size_t n, std::size_t s, Visit&& visit) {
    if (n == 0) {
        return;
    }
    Runs runs = RoundRuns(n, s);
    const auto size = static_cast<std::ptrdiff_t>(n);
    std::size_t j = 0;
    while (j + 8 <= n) {
        std::size_t groups = (n - j) / 8;
        for (std::size_t r = 0; r < 8; ++r) {
            const std::ptrdiff_t p = runs.Start[r];
            const std::size_t left = runs.Step[r] > 0 ? static_cast<std::size_t>(size - p)
                                                      : static_cast<std::size_t>(p + 1);
            if (left < groups) {
                groups = left;
            }
        }
        for (std::size_t g = 0; g < groups; ++g, j += 8) {
            for (std::size_t r = 0; r < 8; ++r) {
                visit(j + r, static_cast<std::size_t>(runs.Start[r]));
                runs.Start[r] += runs.Step[r];
            }
        }
        for (std::size_t r = 0; r < 8; ++r) {
            if (runs.Start[r] == size) {
                runs.Start[r] = 0;
            } else if (runs.Start[r] < 0) {
                runs.Start[r] = size - 1;
            }
        }
    }
    for (std::size_t r = 0; j < n; ++r, ++j) {
        visit(j, static_cast<std::size_t>(runs.Start[r]));
    }
}

} // namespace velmora::detail
