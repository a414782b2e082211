// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/retirement_age_search.h"

#include <algorithm>

namespace fundscape::engine {

void SearchRetirementAge(const SimPlan::Basic& basic, const SimOptions& options, const ReturnsTable& table,
                         SimWorkers& workers, std::vector<Scratch>& scratch, const std::stop_token& stop,
                         SimSolve& solve) {
  // The earliest retirement age reaching the target, by bisection on the
  // same paths: a later retirement never needs the money longer.
  const double target = options.targetPct / 100;
  const auto reaches = [&](int age) {
    BasicPlanRecord record = basic.record;
    record.RetAge = age;
    const PreparedBasic prepared = PrepareBasic(record);
    SimRun<PreparedBasic> run;
    SimUsed ignored;
    if (!Setup(run, prepared, options, table, ignored).empty()) return false;
    return ReachesTarget(run, target, workers, scratch, stop);
  };
  int lo = basic.prepared.ageNow, hi = std::min(options.successAge, kLastAge);
  if (lo <= hi && reaches(hi)) {
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (reaches(mid))
        hi = mid;
      else
        lo = mid + 1;
    }
    solve.earliestRetirementAge = hi;
  }
}

}  // namespace fundscape::engine
