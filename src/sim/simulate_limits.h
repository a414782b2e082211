// SPDX-License-Identifier: GPL-3.0-or-later
// How the engine trades memory for passes, for the tests that send small runs
// the way of large ones. Simulate uses the defaults.
#pragma once

#include <cstddef>
#include <stop_token>

#include "sim/simulate.h"

namespace fundscape {

struct SimLimits {
  // A run keeps every path's values (two a year) when they are at most this
  // many, and selects its percentiles from them; a larger run counts them
  // into bins in one pass and gathers those near the wanted ranks in the next.
  std::size_t keepAllValues = std::size_t{4} << 20;  // 32 MiB
  int samplePaths = 2048;           // kept whole to place the first pass's bins
  std::size_t binsPerColumn = 1024;  // the first pass's fine bins, per age and dollars
  std::size_t gatherKeys = std::size_t{1} << 20;  // values gathered by one pass at most
  std::size_t refineBins = 1024;     // a bin holding more than gatherKeys / 64 is split so
};

SimResult SimulateWith(const SimPlan& plan, const SimOptions& options, const SimLimits& limits,
                       std::stop_token stop = {}, const SimProgress& progress = {},
                       SimProgressOptions progressOptions = {}, SimWorkspace* workspace = nullptr);

}  // namespace fundscape
