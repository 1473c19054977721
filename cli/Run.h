// Carries out one parsed command line of velmora-cli.
#pragma once

#include "Options.h"

namespace velmora::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Ciphers or decodes as the options say. Messages go to standard error;
// a failed run writes nothing to standard output or to disk.
int Run(const Options& options);

} // namespace velmora::cli
