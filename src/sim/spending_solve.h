// SPDX-License-Identifier: GPL-3.0-or-later
// The spending solve: the largest factor on the plan's spending from the
// retirement age on that keeps the success rate at the target, over the same
// paths as the run.
#pragma once

#include <algorithm>
#include <atomic>
#include <stop_token>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "sim/failure_detection.h"
#include "sim/sim_workers.h"

namespace fundscape::engine {

// The monthly expenses, now dollars, of the first year from the retirement
// age to `last` that has any: what the spending factor scales. An Advanced
// Plan's spending may start years after its retirement age.
struct SpendingYear {
  std::optional<int> age;
  double monthly = 0;
};
inline SpendingYear FirstSpendingYear(const PreparedBasic& plan, int /*last*/) {
  if (plan.retExpenses == 0) return {};
  return {std::max(plan.retAge, plan.firstAge), plan.retExpenses};
}
inline SpendingYear FirstSpendingYear(const PreparedAdvanced& plan, int last) {
  for (int age = std::max(plan.retAge, plan.ageNow); age <= std::min(last, kLastAge); ++age) {
    const double monthly = plan.flows[age].nmExp + plan.flows[age].nmAlt;
    if (monthly != 0) return {age, monthly};
  }
  return {};
}

// The solve over every path, from the factor bounds the main pass left: the
// spending is the same share on every path and year, so a path survives a
// factor exactly when it lies below its bound, and one pass finds the level.
template <class P>
SimSolve SolveSpending(const SimRun<P>& run, Columns& columns, std::vector<Scratch>& scratch) {
  SimSolve s;
  s.target = run.options->targetPct / 100;
  const int n = columns.n;
  const int needed = NeededSuccesses(s.target, n);
  const SpendingYear spending = FirstSpendingYear(*run.plan, run.last);
  const double expenses = spending.monthly;
  s.spendingAge = spending.age;
  if (needed == 0) {
    s.reason = "the target is reached by every factor";
    return s;
  }
  std::vector<double> bounds = columns.factorBound;
  std::nth_element(bounds.begin(), bounds.begin() + (needed - 1), bounds.end(), std::greater<>());
  const double sup = bounds[static_cast<std::size_t>(needed - 1)];  // success at factor f exactly when f < the path's value
  if (sup == kInf) {
    s.reason = "no expenses from the retirement age to the success age decide the outcome";
    return s;
  }
  if (!(sup > 0)) {
    s.reason = "even without expenses from the retirement age on the target is not reached";
    return s;
  }
  // Just below the bound: closer than a cent a month, and far above rounding.
  double margin = sup * 1e-9;
  if (expenses > 0) margin = std::min(margin, 0.005 / expenses);
  double factor = sup - margin;
  // The paths near the bound, checked by projecting them at the factor found.
  for (int attempt = 0; attempt < 8; ++attempt) {
    int successes = 0;
    for (int i = 0; i < n; ++i) {
      const double bound = columns.factorBound[static_cast<std::size_t>(i)];
      if (std::fabs(bound - factor) <= 1e-6 * std::max(1.0, std::fabs(factor)))
        successes += Survives(run, i, factor, scratch[0]);
      else
        successes += bound > factor;
    }
    if (successes >= needed) break;
    factor -= margin;
    margin *= 8;
  }
  s.factor = std::max(0.0, factor);
  s.monthlySpendingToday = *s.factor * expenses;
  return s;
}

// The solve for a policy that follows the path: the paths that survive a
// factor are counted again for each trial factor, halving the interval until
// it is narrower than a dollar a month of the first spending year.
template <class P>
SimSolve SolveSpendingByBisection(const SimRun<P>& run, SimWorkers& workers, std::vector<Scratch>& scratch,
                                  const std::stop_token& stop) {
  SimSolve s;
  s.target = run.options->targetPct / 100;
  const int n = run.paths;
  const int needed = NeededSuccesses(s.target, n);
  const SpendingYear spending = FirstSpendingYear(*run.plan, run.last);
  s.spendingAge = spending.age;
  if (needed == 0) {
    s.reason = "the target is reached by every factor";
    return s;
  }
  const int batches = (n + kBatch - 1) / kBatch;
  const auto reaches = [&](double factor) {
    std::atomic<int> successes{0};
    workers.Run(batches, stop, [&](int b, int worker) {
      Scratch& sc = scratch[static_cast<std::size_t>(worker)];
      int ok = 0;
      for (int i = b * kBatch; i < std::min(n, (b + 1) * kBatch); ++i) ok += Survives(run, i, factor, sc);
      successes.fetch_add(ok, std::memory_order_relaxed);
    });
    return successes.load() >= needed;
  };
  for (auto& sc : scratch) sc.Reset(run);
  constexpr double kLargest = 1 << 20;
  double low = 0, high = 1;
  if (!reaches(0)) {
    // A minimum spending fails the paths whose factor spends too little, so
    // the factors that reach the target start above 0: the first of them is
    // looked for upwards in steps of a fifth, and the bisection runs above it
    // (a band of reaching factors narrower than a step can be missed).
    bool found = false;
    if (run.minSpending > 0)
      for (double f = 1.0 / 1024; f <= kLargest && !found && !stop.stop_requested(); f *= 1.2)
        if (reaches(f)) found = true, low = f, high = 1.2 * f;
    if (!found) {
      s.reason = run.minSpending > 0 ? "no spending factor reaches the target with the minimum spending"
                                     : "even without expenses from the retirement age on the target is not reached";
      return s;
    }
  }
  while (high <= kLargest && reaches(high)) low = high, high *= 2;
  if (high > kLargest) {
    s.reason = "no expenses from the retirement age to the success age decide the outcome";
    return s;
  }
  const double width = std::fabs(spending.monthly) > 0 ? 1 / std::fabs(spending.monthly) : 1e-9;
  for (int step = 0; step < 80 && high - low > width && !stop.stop_requested(); ++step) {
    const double middle = low + (high - low) / 2;
    (reaches(middle) ? low : high) = middle;
  }
  s.factor = low;
  s.monthlySpendingToday = low * spending.monthly;
  return s;
}

}  // namespace fundscape::engine
