// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "model/plan_defaults.h"
#include "sim/simulate.h"

namespace fundscape {
namespace {

double RateAt(const BasicPlanRecord& plan, int retirementAge, const SimOptions& options) {
  BasicPlanRecord record = plan;
  record.RetAge = retirementAge;
  SimOptions o = options;
  o.solve = false;
  const SimResult r = Simulate(PrepareSimPlan(record), o);
  return r.computable ? r.success.rate : -1;
}

// Retiring later can lower the rate (a fixed net worth at retirement is spent
// over fewer windows' worst years, other shares in retirement, a floor): the
// search must find the earliest age by looking at each, and name the later
// ones that fall short, as runs of each age alone give them.
TEST(RetirementAgeSearch, FindsTheEarliestAgeAndTheLaterAgesBelowTheTarget) {
  struct Case {
    const char* name;
    bool fixedNW;
    SimMethod method;
    double stocks, stocksInRetirement, floor;
  } cases[] = {
      {"fixed retirement net worth", true, SimMethod::Historical, 60, 60, 0},
      {"fixed net worth, bootstrap", true, SimMethod::Bootstrap, 60, 60, 0},
      {"other shares and a floor", false, SimMethod::Historical, 90, 20, 200000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BasicPlanRecord plan;
    ResetBasic(plan);
    plan.UseFixedNW = c.fixedNW ? 1 : 0;
    SimOptions o;
    o.method = c.method;
    o.paths = 300;
    o.stocksPct = c.stocks;
    o.stocksInRetirementPct = c.stocksInRetirement;
    o.floor = c.floor;
    o.solve = true;
    const SimResult r = Simulate(PrepareSimPlan(plan), o);
    ASSERT_TRUE(r.computable) << r.reason;
    ASSERT_TRUE(r.solve);
    std::optional<int> earliest;
    std::vector<int> below;
    for (int age = plan.AgeNow; age <= o.successAge; ++age) {
      const bool reaches = RateAt(plan, age, o) >= o.targetPct / 100 - 1e-12;
      if (!earliest && reaches) earliest = age;
      else if (earliest && !reaches) below.push_back(age);
    }
    EXPECT_EQ(r.solve->earliestRetirementAge, earliest);
    EXPECT_EQ(r.solve->laterAgesBelowTarget, below);
  }
}

TEST(RetirementAgeSearch, TheFixedNetWorthPlanReachesTheTargetAtTheAgeNow) {
  BasicPlanRecord plan;
  ResetBasic(plan);
  plan.UseFixedNW = 1;  // 1,000,000 at whatever age retirement comes
  SimOptions o;
  o.solve = true;
  const SimResult r = Simulate(PrepareSimPlan(plan), o);
  ASSERT_TRUE(r.computable && r.solve) << r.reason;
  EXPECT_EQ(r.solve->earliestRetirementAge, plan.AgeNow);
  EXPECT_FALSE(r.solve->laterAgesBelowTarget.empty());
}

}  // namespace
}  // namespace fundscape
