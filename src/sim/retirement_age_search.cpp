// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/retirement_age_search.h"

#include <algorithm>

namespace fundscape::engine {

void SearchRetirementAge(const SimPlan::Basic& basic, const SimOptions& options, const ReturnsTable& table,
                         SimWorkers& workers, std::vector<Scratch>& scratch, const std::stop_token& stop,
                         SimSolve& solve) {
  // Every age on the same paths: retiring later need not raise the rate (a
  // fixed net worth at retirement, other stock shares in retirement, a
  // floor), so no age is skipped on the strength of another.
  const double target = options.targetPct / 100;
  const int youngest = basic.prepared.ageNow, oldest = std::min(options.successAge, kLastAge);
  for (int age = youngest; age <= oldest && !stop.stop_requested(); ++age) {
    BasicPlanRecord record = basic.record;
    record.RetAge = age;
    const PreparedBasic prepared = PrepareBasic(record, basic.terms);
    SimRun<PreparedBasic> run;
    SimUsed ignored;
    const bool reaches =
        Setup(run, prepared, options, table, ignored).empty() && ReachesTarget(run, target, workers, scratch, stop);
    if (stop.stop_requested()) break;
    if (!solve.earliestRetirementAge) {
      if (reaches) solve.earliestRetirementAge = age;
    } else if (!reaches) {
      solve.laterAgesBelowTarget.push_back(age);
    }
  }
}

}  // namespace fundscape::engine
