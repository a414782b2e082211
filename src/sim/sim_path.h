// SPDX-License-Identifier: GPL-3.0-or-later
// One run's fixed inputs and one path's projection: the engine's internals,
// shared by its files.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "model/projection.h"
#include "sim/return_model.h"
#include "sim/simulate.h"
#include "sim/spending_policy.h"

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
  const SpendingPolicy* policy = nullptr;  // a caller's policy, set only when it follows the path
  // The options' built-in rule, asked directly rather than through the seam:
  // it is asked every retirement year of every path.
  std::optional<RulePolicy> rule;
  // With the rule: the spending is kept by year from spendFirst to last, and
  // a year below minSpending (today's dollars a year) fails the path.
  int spendFirst = 0;
  double minSpending = 0;
  // The first paths' rates, ages first..last, kept from adaptive's table:
  // path p's age a at p * years + a - first. Drawn once, not twice.
  int drawnPaths = 0;
  std::vector<double> drawnInterest, drawnInflation;
  bool RecordsSpending() const { return rule.has_value(); }
  bool FollowsPath() const { return policy || rule; }
};

// The rule's policy for a run: adaptive's table from the first paths of the
// run's own model, vpw's expected return from the data's mix of each age
// (the plan's own real rate for lognormal paths, which are drawn around it).
template <class P>
RulePolicy MakeRulePolicy(SimRun<P>& run, const ReturnModelInput& input) {
  const SpendingRule& rule = run.options->rule;
  std::vector<double> real, realReturn;
  int n = 0;
  const int years = run.last - run.spendFirst + 1;
  if (rule.kind == SpendingRuleKind::Adaptive && years > 0) {
    constexpr int kReferencePaths = 2000;
    n = std::min(run.paths, kReferencePaths);
    real.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(years));
    RatePath own = run.own;
    double interest[kAges], inflation[kAges];
    std::copy(own.interestPct, own.interestPct + kAges, interest);
    std::copy(own.inflationPct, own.inflationPct + kAges, inflation);
    const std::size_t kept = static_cast<std::size_t>(n) * static_cast<std::size_t>(run.years);
    run.drawnInterest.resize(kept);
    run.drawnInflation.resize(kept);
    for (int p = 0; p < n; ++p) {
      run.returns->Fill(p, interest, inflation);
      const std::size_t at = static_cast<std::size_t>(p) * static_cast<std::size_t>(run.years);
      std::copy(interest + run.first, interest + run.last + 1, run.drawnInterest.begin() + static_cast<std::ptrdiff_t>(at));
      std::copy(inflation + run.first, inflation + run.last + 1,
                run.drawnInflation.begin() + static_cast<std::ptrdiff_t>(at));
      for (int t = 0; t < years; ++t) {
        const int a = run.spendFirst + t;
        real[static_cast<std::size_t>(p) * static_cast<std::size_t>(years) + static_cast<std::size_t>(t)] =
            (1 + interest[a] / 100) / (1 + inflation[a] / 100) - 1;
      }
    }
    run.drawnPaths = n;
  }
  if (rule.kind == SpendingRuleKind::Vpw && !rule.hasRealReturn) {
    realReturn.resize(kAges);
    for (int a = 0; a < kAges; ++a) {
      double r = run.options->method == SimMethod::Lognormal
                     ? (1 + run.own.interestPct[a] / 100) / (1 + run.own.inflationPct[a] / 100) - 1
                     : MixRealReturn(*run.table, input.stockShare[a]);
      realReturn[static_cast<std::size_t>(a)] = std::isfinite(r) ? r : 0.0;
    }
  }
  return RulePolicy(rule, real, n, years, realReturn);
}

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
  if (!o.spending && (o.rule.kind != SpendingRuleKind::Constant || o.minSpending > 0 || o.spendingFigures)) {
    run.spendFirst = std::max(run.retirementAge, run.first);
    run.minSpending = 12 * o.minSpending;
    run.rule.emplace(MakeRulePolicy(run, input));
  }
  return {};
}

// Where a path's spending goes, by year from the run's spendFirst on,
// `stride` apart: each retirement year's spending and the plan's at the
// factor, today's dollars a year. Null: not kept.
struct SpendingOut {
  double* spent = nullptr;
  double* planned = nullptr;
  std::size_t stride = 1;
};

// A policy asked year by year on one path, with the state it is given: a
// caller's SpendingPolicy, or the run's RulePolicy of the given kind, which
// reads only the year in today's dollars (and of it only what that rule
// reads) and is called without the virtual hop. The rule also keeps the
// path's spending and its first year below the minimum.
template <class Policy, SpendingRuleKind kind = SpendingRuleKind::Constant>
class PolicyOnPath final : public ExpenseRule {
  static constexpr bool kRule = std::is_same_v<Policy, RulePolicy>;
  static constexpr bool kGuardrails = !kRule || kind == SpendingRuleKind::Guardrails;

 public:
  PolicyOnPath(const Policy& policy, int firstAge, int successAge, double factor = 1, SpendingOut out = {},
               int spendFirst = 0, double minSpending = 0)
      : policy_(policy), firstAge_(firstAge), successAge_(successAge), factor_(factor), out_(out),
        spendFirst_(spendFirst), minSpending_(minSpending) {}
  double Factor(int age, double startNW, double interestPct, double inflationPct, double planned, double incomes,
                double deflator) override {
    // The net worth is last year's end, in last year's dollars.
    const double startDeflator = age > firstAge_ ? deflator / (1 + inflationPct / 100) : deflator;
    // The year as the projection books it, so that what the rule takes from
    // the net worth is what the year's end finds gone (percent's share never
    // runs the money out) and the Basic Plan's constant spending in today's
    // dollars is the amount entered.
    const double plannedToday = deflator > 0 ? factor_ * planned / deflator : 0.0;
    RuleYear y;
    y.retired = true;
    y.expenses = plannedToday;
    y.incomes = deflator > 0 ? incomes / deflator : 0.0;
    y.netWorth = startDeflator > 0 ? startNW / startDeflator : 0.0;
    y.yearsToSuccessAge = successAge_ - age + 1;
    y.yearsTo100 = kLastAge + 1 - age;
    if constexpr (kGuardrails) {
      y.lastReturn = first_ ? 0.0 : lastReturnPct_ / 100;
      y.inflationRaise = startDeflator > 0 ? deflator / startDeflator - 1 : 0.0;
    }
    track_.Fill(y);
    if constexpr (kRule) {
      last_ = policy_.template LevelOf<kind>(y);
      const double spent = last_ * plannedToday;
      if (spent < minSpending_ && belowMinimum_ > age) belowMinimum_ = age;
      if (out_.spent && age >= spendFirst_ && age <= successAge_) {
        const std::size_t at = static_cast<std::size_t>(age - spendFirst_) * out_.stride;
        out_.spent[at] = spent;
        out_.planned[at] = plannedToday;
      }
    } else {
      if (first_) firstRate_ = startNW > 0 ? planned / startNW : 0.0;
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
      state.today = y;
      last_ = policy_.Level(state);
    }
    track_.Record(y, last_);
    lastReturnPct_ = interestPct;
    first_ = false;
    return last_;
  }
  // The first age whose spending fell below the minimum, kNoFailure if none.
  int BelowMinimum() const { return belowMinimum_; }

 private:
  const Policy& policy_;
  const int firstAge_, successAge_;
  const double factor_;
  const SpendingOut out_;
  const int spendFirst_;
  const double minSpending_;
  SpendingTrack track_;
  bool first_ = true;
  double firstRate_ = 0;
  double last_ = 1;
  double lastReturnPct_ = 0;
  int belowMinimum_ = kNoFailure;
};

template <SpendingRuleKind kind, class P, class Policy>
int ProjectBy(const SimRun<P>& run, const Policy& policy, const RatePath& rates, double factor, const PathOutput& out,
              const SpendingOut& spending) {
  PolicyOnPath<Policy, kind> rule(policy, run.first, run.last, factor, spending, run.spendFirst, run.minSpending);
  if constexpr (std::is_same_v<P, PreparedBasic>)
    ProjectBasicPath(*run.plan, rates, run.last, factor, rule, out);
  else
    ProjectAdvancedPath(*run.plan, rates, run.last, factor, rule, out);
  return rule.BelowMinimum();
}

// A path's projection at a spending factor, by the run's rule or policy when
// it has one; with the rule, its spending goes to `spending` (see above).
// Returns the first age below the minimum spending, kNoFailure if none.
template <class P>
int ProjectPath(const SimRun<P>& run, const RatePath& rates, double factor, const PathOutput& out,
                const SpendingOut& spending = {}) {
  using K = SpendingRuleKind;
  if (run.rule) {
    const RulePolicy& r = *run.rule;
    switch (r.Kind()) {
      case K::Constant: return ProjectBy<K::Constant>(run, r, rates, factor, out, spending);
      case K::Percent: return ProjectBy<K::Percent>(run, r, rates, factor, out, spending);
      case K::FloorCeiling: return ProjectBy<K::FloorCeiling>(run, r, rates, factor, out, spending);
      case K::Guardrails: return ProjectBy<K::Guardrails>(run, r, rates, factor, out, spending);
      case K::Rule95: return ProjectBy<K::Rule95>(run, r, rates, factor, out, spending);
      case K::Vpw: return ProjectBy<K::Vpw>(run, r, rates, factor, out, spending);
      case K::Dynamic: return ProjectBy<K::Dynamic>(run, r, rates, factor, out, spending);
      case K::Adaptive: return ProjectBy<K::Adaptive>(run, r, rates, factor, out, spending);
    }
  }
  if (run.policy) return ProjectBy<K::Constant>(run, *run.policy, rates, factor, out, spending);
  Project(*run.plan, rates, run.last, factor, out);
  return kNoFailure;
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
  if (path < run.drawnPaths) {
    const auto at = static_cast<std::ptrdiff_t>(static_cast<std::size_t>(path) * static_cast<std::size_t>(run.years));
    std::copy(run.drawnInterest.begin() + at, run.drawnInterest.begin() + at + run.years, s.interest + run.first);
    std::copy(run.drawnInflation.begin() + at, run.drawnInflation.begin() + at + run.years, s.inflation + run.first);
  } else {
    run.returns->Fill(path, s.interest, s.inflation);
  }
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
