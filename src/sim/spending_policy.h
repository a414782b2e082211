// SPDX-License-Identifier: GPL-3.0-or-later
// How much of the plan's spending from the retirement age on a path takes
// each year. The engine asks the policy year by year on each path and does
// not know which rule it runs; a new rule is a small class here.
#pragma once

#include "sim/spending_rules.h"

namespace fundscape {

// A path's state at the start of a retirement year.
struct SpendingState {
  int age = 0;
  double netWorth = 0;          // at the start of the year, then dollars
  double lastLevel = 1;         // last year's level (1 before the first retirement year)
  double plannedSpending = 0;   // the year's spending as planned and charged, then dollars a year
  double returnPct = 0;         // the year's interest
  double inflationPct = 0;      // the year's inflation
  int yearsToSuccessAge = 0;    // after this one
  int yearsTo100 = 0;
  double firstWithdrawalRate = 0;  // planned spending / net worth of the first retirement year
  // The same year as the spending rules read it, in today's dollars, with
  // the solve's factor on the expenses (plannedSpending has not got it).
  RuleYear today;
};

class SpendingPolicy {
 public:
  virtual ~SpendingPolicy() = default;
  // False when the level is the same every year on every path: the solve
  // then finds its factor in one pass over the paths; otherwise it bisects.
  virtual bool DependsOnPath() const = 0;
  // The share of the year's planned spending taken this year (1: as planned).
  // Called from every worker at once: it keeps no state of its own.
  virtual double Level(const SpendingState& state) const = 0;
};

// Today's rule: the plan's spending, every year.
class ConstantSpending final : public SpendingPolicy {
 public:
  bool DependsOnPath() const override { return false; }
  double Level(const SpendingState&) const override { return 1; }
};

// A built-in spending rule as a caller's policy on the seam: the rule reads
// the year in today's dollars. The engine runs the options' own rule without
// the seam (and keeps its spending and the minimum); through it, the rule
// gives the same paths. It follows the path even as constant.
class RuleSpending final : public SpendingPolicy {
 public:
  RuleSpending(const SpendingRule& rule, const LastingTable* table, std::span<const double> realReturnByAge)
      : rule_(rule, table, realReturnByAge) {}
  bool DependsOnPath() const override { return true; }
  double Level(const SpendingState& state) const override { return rule_.Level(state.today); }

 private:
  RulePolicy rule_;
};

}  // namespace fundscape
