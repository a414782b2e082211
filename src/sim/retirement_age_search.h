// SPDX-License-Identifier: GPL-3.0-or-later
// The Basic Plan's earliest retirement age that reaches the solve's target,
// judged on the run's own paths.
#pragma once

#include <atomic>
#include <stop_token>
#include <vector>

#include "sim/failure_detection.h"
#include "sim/sim_workers.h"

namespace fundscape::engine {

// Success count over all paths of a run, stopping early once the target is
// decided either way (the decision does not depend on the threads).
template <class P>
bool ReachesTarget(const SimRun<P>& run, double target, SimWorkers& workers, std::vector<Scratch>& scratch,
                   const std::stop_token& stop) {
  const int n = run.paths;
  const int needed = NeededSuccesses(target, n);
  std::atomic<int> successes{0}, failures{0};
  std::stop_source decided;
  std::stop_callback follow(stop, [&] { decided.request_stop(); });
  const int batches = (n + kBatch - 1) / kBatch;
  for (auto& s : scratch) s.Reset(run);
  workers.Run(batches, decided.get_token(), [&](int b, int worker) {
    Scratch& s = scratch[static_cast<std::size_t>(worker)];
    int ok = 0, bad = 0;
    for (int i = b * kBatch; i < std::min(n, (b + 1) * kBatch); ++i) (Survives(run, i, 1.0, s) ? ok : bad)++;
    if (successes.fetch_add(ok) + ok >= needed || failures.fetch_add(bad) + bad > n - needed) decided.request_stop();
  });
  return successes.load() >= needed;
}

// Fills the solve's earliest retirement age of a Basic Plan.
void SearchRetirementAge(const SimPlan::Basic& basic, const SimOptions& options, const ReturnsTable& table,
                         SimWorkers& workers, std::vector<Scratch>& scratch, const std::stop_token& stop,
                         SimSolve& solve);

}  // namespace fundscape::engine
