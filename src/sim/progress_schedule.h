// SPDX-License-Identifier: GPL-3.0-or-later
// When a run reports its progress, and how many paths each round takes.
#pragma once

#include <algorithm>
#include <chrono>

#include "sim/simulate.h"

namespace fundscape::engine {

class ProgressSchedule {
 public:
  using Clock = std::chrono::steady_clock;
  ProgressSchedule(const SimProgress& progress, SimProgressOptions options, int paths)
      : progress_(progress), options_(options), paths_(paths), firstRound_(std::max(1, options.firstPaths)) {}

  bool Wanted() const { return static_cast<bool>(progress_); }
  bool Reported() const { return reported_; }
  // The paths of the first report.
  int FirstRound() const { return firstRound_; }
  // Whether a report is due after `done` paths (never after the last).
  bool Due(int done) const {
    return progress_ && done < paths_ &&
           (!reported_ || Clock::now() - lastReport_ >= std::chrono::milliseconds(options_.intervalMs));
  }
  void Report(const SimResult& partial, int done) {
    progress_(partial, static_cast<double>(done) / paths_);
    reported_ = true;
    lastReport_ = Clock::now();
  }
  // After the first report a round runs until the next one is due, at the
  // pace so far: small rounds would leave most workers idle at each one's end.
  int NextRound(int done, Clock::time_point started) const {
    const int least = std::max(firstRound_, paths_ / 16);
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (options_.intervalMs <= 0 || elapsed <= 0) return least;
    const double paced = static_cast<double>(done) / elapsed * options_.intervalMs;
    return static_cast<int>(std::clamp(paced, static_cast<double>(least), static_cast<double>(paths_)));
  }

 private:
  const SimProgress& progress_;
  const SimProgressOptions options_;
  const int paths_;
  const int firstRound_;
  Clock::time_point lastReport_ = Clock::now();
  bool reported_ = false;
};

}  // namespace fundscape::engine
