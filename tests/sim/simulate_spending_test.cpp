// SPDX-License-Identifier: GPL-3.0-or-later
// Spending rules inside the engine: the year's state in today's dollars, the
// spending each path records, the minimum spending and the outcome of each
// path, on plans small enough to follow by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "model/plan_defaults.h"
#include "sim/simulate.h"
#include "../model/plan_test_helpers.h"

namespace fundscape {
namespace {

using testing::PlanWith;

// The same year n times, 2000 on.
std::shared_ptr<const ReturnsTable> Flat(int n, double stocks, double inflation) {
  auto table = std::make_shared<ReturnsTable>();
  for (int i = 0; i < n; ++i) table->years.push_back(YearReturns{2000 + i, stocks, 0, 0, inflation});
  table->source = "made up";
  return table;
}

// 1,000 at 60 (a lump sum, earning the year's return), retired at 61,
// spending 10 a month from then on.
SimPlan Retiree() {
  return PrepareSimPlan(PlanWith({{"Current Age", "60", "", "", "", "1000", "", "", "", "", "", ""},
                                  {"Retirement", "61", "", "", "", "", "", "", "", "", "10", ""}}));
}

SimOptions OnHistory(std::shared_ptr<const ReturnsTable> table, SpendingRuleKind kind) {
  SimOptions o;
  o.method = SimMethod::Historical;
  o.returns = std::move(table);
  o.successAge = 63;
  o.stocksPct = o.stocksInRetirementPct = 100;
  o.threads = 2;
  o.rule = DefaultSpendingRule(kind);
  return o;
}

TEST(SimulateSpending, PercentSpendsItsShareOfTheNetWorthInTodaysDollars) {
  // 4 % of the net worth at each year's start, which then grows 5 % real less
  // the 4 %: 1 % a year. With 10 % inflation and 15.5 % nominal the same in
  // today's dollars from 61 on; the year 60 is the first projected one and
  // carries no inflation, so 61 starts from 1,155.
  struct Case {
    double stocks, inflation;
    double spent[3];  // today's dollars a year at 61, 62, 63
  };
  const Case cases[] = {{0.05, 0, {42, 42.42, 42.8442}}, {0.155, 0.10, {46.2, 46.662, 47.12862}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inflation);
    const SimResult r = Simulate(Retiree(), OnHistory(Flat(4, c.stocks, c.inflation), SpendingRuleKind::Percent));
    ASSERT_TRUE(r.computable) << r.reason;
    ASSERT_EQ(r.paths, 1);
    ASSERT_TRUE(r.spending);
    ASSERT_EQ(r.spending->ages.size(), 3u);
    for (int t = 0; t < 3; ++t) {
      EXPECT_EQ(r.spending->ages[static_cast<std::size_t>(t)].age, 61 + t);
      for (double p : r.spending->ages[static_cast<std::size_t>(t)].monthly) EXPECT_NEAR(p, c.spent[t] / 12, 1e-9);
    }
    EXPECT_NEAR(r.spending->totalMedian, c.spent[0] + c.spent[1] + c.spent[2], 1e-9);
    EXPECT_EQ(r.successes, 1);
  }
}

TEST(SimulateSpending, PercentNeverRunsOutWhenIncomesDwarfTheNetWorthInACrash) {
  // Incomes are counted in at the year's start and lose the crash's share
  // with the net worth, and the Basic Plan's expenses carry the year's
  // inflation: a rule that weighed the incomes and expenses as planned
  // would take more than its 4 % here and run the money out at 61.
  BasicPlanRecord basic;
  ResetBasic(basic);
  basic.AgeNow = 60;
  basic.RetAge = 61;
  basic.CurrentNW = 1000;
  basic.PreSavings = 0;
  basic.RetFixedNW = 0;
  basic.RetIncome = 100;
  basic.RetExpenses = 110;
  const AdvancedPlanRecord advanced =
      PlanWith({{"Current Age", "60", "", "", "", "1000", "", "", "", "", "", ""},
                {"Retirement", "61", "", "", "", "", "100", "", "", "", "110", ""}});
  struct Case {
    const char* name;
    SimPlan plan;
    double stocks, inflation;
  };
  const Case cases[] = {{"advanced", PrepareSimPlan(advanced), -0.5, 0},
                        {"advanced, inflation", PrepareSimPlan(advanced), -0.4, 0.2},
                        {"basic", PrepareSimPlan(basic), -0.5, 0},
                        {"basic, inflation", PrepareSimPlan(basic), -0.4, 0.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SimResult r = Simulate(c.plan, OnHistory(Flat(4, c.stocks, c.inflation), SpendingRuleKind::Percent));
    ASSERT_TRUE(r.computable) << r.reason;
    EXPECT_EQ(r.successes, 1);
    EXPECT_TRUE(r.failureAges.empty());
  }
}

TEST(SimulateSpending, ConstantThroughTheRuleGivesTheFiguresOfThePlainRun) {
  SimOptions plain = OnHistory(Flat(4, 0.03, 0.02), SpendingRuleKind::Constant);
  SimOptions ruled = plain;
  ruled.spendingFigures = true;
  const SimResult a = Simulate(Retiree(), plain), b = Simulate(Retiree(), ruled);
  ASSERT_TRUE(a.computable && b.computable);
  EXPECT_FALSE(a.spending);
  ASSERT_TRUE(b.spending);
  EXPECT_EQ(a.successes, b.successes);
  ASSERT_EQ(a.ages.size(), b.ages.size());
  for (std::size_t i = 0; i < a.ages.size(); ++i) EXPECT_EQ(a.ages[i].then, b.ages[i].then);
  // Spending as planned: never below it.
  EXPECT_EQ(b.spending->shareBelow90, 0);
}

TEST(SimulateSpending, AMinimumSpendingFailsAPathAtTheFirstYearBelowIt) {
  // percent at 3 % nominal, no inflation: the net worth falls 1 % a year and
  // the spending with it, 1,030 x 4 % = 41.2 a year at 61 (3.433 a month),
  // then 3.399 and 3.365; constant spends 10 a month. Below is strict.
  struct Case {
    SpendingRuleKind kind;
    double minimum;
    int failsAt;  // 0: lasts
  };
  const Case cases[] = {{SpendingRuleKind::Constant, 10, 0},     {SpendingRuleKind::Constant, 10.01, 61},
                        {SpendingRuleKind::Percent, 3.38, 63},   {SpendingRuleKind::Percent, 3.42, 62},
                        {SpendingRuleKind::Percent, 3.3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SpendingRuleName(c.kind)) + " " + std::to_string(c.minimum));
    SimOptions o = OnHistory(Flat(4, 0.03, 0), c.kind);
    o.minSpending = c.minimum;
    o.pathOutcomes = true;
    const SimResult r = Simulate(Retiree(), o);
    ASSERT_TRUE(r.computable) << r.reason;
    EXPECT_EQ(r.successes, c.failsAt == 0 ? 1 : 0);
    std::map<int, int> fails;
    if (c.failsAt) fails[c.failsAt] = 1;
    EXPECT_EQ(r.failureAges, fails);
    ASSERT_EQ(r.pathSuccess.size(), 1u);
    EXPECT_EQ(r.pathSuccess[0], c.failsAt == 0 ? 1 : 0);
  }
}

TEST(SimulateSpending, EveryRuleKeepsItsOutcomesPerPathAndTheSolveBisectsOnTheMinimum) {
  // A Basic Plan on lognormal paths: the outcomes add up to the successes.
  BasicPlanRecord B;
  ResetBasic(B);
  for (const SpendingRuleInfo& info : SpendingRules()) {
    SCOPED_TRACE(std::string(info.name));
    SimOptions o;
    o.method = SimMethod::Lognormal;
    o.paths = 300;
    o.threads = 3;
    o.rule = DefaultSpendingRule(info.kind);
    o.pathOutcomes = true;
    o.spendingFigures = true;
    const SimResult r = Simulate(PrepareSimPlan(B), o);
    ASSERT_TRUE(r.computable) << r.reason;
    ASSERT_EQ(r.pathSuccess.size(), 300u);
    EXPECT_EQ(std::accumulate(r.pathSuccess.begin(), r.pathSuccess.end(), 0), r.successes);
    ASSERT_TRUE(r.spending);
    EXPECT_EQ(r.spending->paths, 300);
  }
  // With a minimum above what the plan spends, no factor reaches the target
  // below it; the solve's factor lifts the spending to the minimum.
  SimOptions o;
  o.method = SimMethod::Lognormal;
  o.paths = 200;
  o.threads = 2;
  o.solve = true;
  o.solveRetirementAge = false;
  o.targetPct = 50;
  const SimResult without = Simulate(PrepareSimPlan(B), o);
  o.minSpending = B.RetExpenses * 0.5;
  const SimResult with = Simulate(PrepareSimPlan(B), o);
  ASSERT_TRUE(without.solve && with.solve);
  ASSERT_TRUE(without.solve->factor && with.solve->factor) << without.solve->reason << " / " << with.solve->reason;
  EXPECT_NEAR(*with.solve->factor, *without.solve->factor, 2 / B.RetExpenses);
}

}  // namespace
}  // namespace fundscape
