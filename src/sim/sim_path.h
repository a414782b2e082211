// SPDX-License-Identifier: GPL-3.0-or-later
// One run's fixed inputs and one path's projection: the engine's internals,
// shared by its files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "model/projection.h"
#include "sim/return_model.h"
#include "sim/simulate.h"

namespace fundscape::engine {

inline constexpr int kBatch = 64;  // paths a worker takes at a time; the stop token is read between batches
// The means add the paths in groups of this many, then the groups, so that a
// run that keeps no values adds them in the same order as one that does.
inline constexpr int kChunk = 1024;
inline constexpr int kNoFailure = 999;
inline constexpr double kInf = std::numeric_limits<double>::infinity();

inline void Project(const PreparedBasic& plan, const RatePath& rates, int last, double factor, const PathOutput& out) {
  ProjectBasicPath(plan, rates, last, factor, out);
}
inline void Project(const PreparedAdvanced& plan, const RatePath& rates, int last, double factor,
                    const PathOutput& out) {
  ProjectAdvancedPath(plan, rates, last, factor, out);
}
inline int RetirementAge(const PreparedBasic& plan) { return plan.retAge; }
inline int RetirementAge(const PreparedAdvanced& plan) { return plan.retAge; }

// Everything fixed for one run of one plan.
template <class P>
struct SimRun {
  const P* plan = nullptr;
  const SimOptions* options = nullptr;
  const ReturnsTable* table = nullptr;
  RatePath own{};
  int first = 0, last = 0, years = 0, retirementAge = 0;
  int paths = 0;
  double floor = 0;
  std::shared_ptr<const ReturnModel> returns;
  const SpendingPolicy* policy = nullptr;  // set only for a policy that follows the path
};

// Sets up a run, or says why the plan cannot be simulated so.
template <class P>
std::string Setup(SimRun<P>& run, const P& plan, const SimOptions& o, const ReturnsTable& table, SimUsed& used) {
  run.plan = &plan;
  run.options = &o;
  run.table = &table;
  run.own = OwnRates(plan);
  run.first = FirstProjectedAge(plan);
  run.last = o.successAge;
  run.retirementAge = RetirementAge(plan);
  run.floor = o.floor;
  run.policy = o.spending && o.spending->DependsOnPath() ? o.spending.get() : nullptr;
  used.historyYears = static_cast<int>(table.years.size());
  used.source = table.source;
  if (run.last < run.first)
    return "the success age " + std::to_string(run.last) + " is below the plan's first projected age " +
           std::to_string(run.first);
  run.years = run.last - run.first + 1;
  ReturnModelInput input;
  input.options = &o;
  input.table = &table;
  input.own = run.own;
  input.firstAge = run.first;
  input.lastAge = run.last;
  input.retirementAge = run.retirementAge;
  const double sharePre = o.stocksPct / 100, shareRet = o.stocksInRetirementPct / 100;
  for (int a = 0; a < kAges; ++a)
    input.stockShare[a] = o.stocksByAgePct.empty() ? (a < run.retirementAge ? sharePre : shareRet)
                                                   : o.stocksByAgePct[static_cast<std::size_t>(a)] / 100;
  std::string why;
  run.returns = MakeReturnModel(input, used, why);
  if (!run.returns) return why;
  run.paths = run.returns->Paths();
  return {};
}

// A policy asked year by year on one path, with the state it is given.
class PolicyOnPath final : public ExpenseRule {
 public:
  PolicyOnPath(const SpendingPolicy& policy, int successAge) : policy_(policy), successAge_(successAge) {}
  double Factor(int age, double startNW, double interestPct, double inflationPct, double planned) override {
    if (first_) firstRate_ = startNW > 0 ? planned / startNW : 0.0, first_ = false;
    SpendingState state;
    state.age = age;
    state.netWorth = startNW;
    state.lastLevel = last_;
    state.plannedSpending = planned;
    state.returnPct = interestPct;
    state.inflationPct = inflationPct;
    state.yearsToSuccessAge = successAge_ - age;
    state.yearsTo100 = kLastAge - age;
    state.firstWithdrawalRate = firstRate_;
    last_ = policy_.Level(state);
    return last_;
  }

 private:
  const SpendingPolicy& policy_;
  const int successAge_;
  bool first_ = true;
  double firstRate_ = 0;
  double last_ = 1;
};

// A path's projection at a spending factor, by the run's policy when it has one.
template <class P>
void ProjectPath(const SimRun<P>& run, const RatePath& rates, double factor, const PathOutput& out) {
  if (!run.policy) return Project(*run.plan, rates, run.last, factor, out);
  PolicyOnPath rule(*run.policy, run.last);
  if constexpr (std::is_same_v<P, PreparedBasic>)
    ProjectBasicPath(*run.plan, rates, run.last, factor, rule, out);
  else
    ProjectAdvancedPath(*run.plan, rates, run.last, factor, rule, out);
}

// One worker's buffers: the rates (the plan's own outside the path) and the projection's columns.
struct Scratch {
  double interest[kAges], inflation[kAges], alt[kAges];
  double end[kAges], deflator[kAges], slope[kAges], raw[kAges];
  // A batch's values by year, copied out row by row: the columns are far apart.
  double thenBlock[kAges * kBatch], todayBlock[kAges * kBatch];
  template <class P>
  void Reset(const SimRun<P>& run) {
    std::copy(run.own.interestPct, run.own.interestPct + kAges, interest);
    std::copy(run.own.inflationPct, run.own.inflationPct + kAges, inflation);
    std::copy(run.own.altInflationPct, run.own.altInflationPct + kAges, alt);
  }
};

// Fills a path's rates for the ages it covers; the other ages keep the plan's own.
template <class P>
void FillPath(const SimRun<P>& run, int path, Scratch& s) {
  run.returns->Fill(path, s.interest, s.inflation);
  // The plan's own spread of the alternate inflation over the regular one.
  for (int a = run.first; a <= run.last; ++a) {
    const double planInflation = run.own.inflationPct[a];
    s.alt[a] = s.inflation[a] == planInflation ? run.own.altInflationPct[a]
                                               : s.inflation[a] + (run.own.altInflationPct[a] - planInflation);
  }
}

// The workers' buffers of a run, kept in the workspace for the next one.
struct Buffers {
  std::vector<Scratch> scratch;                  // one a thread
  std::vector<std::vector<std::uint64_t>> keys;  // the percentiles' keys, one a thread
};

}  // namespace fundscape::engine
