// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/spending_policy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "model/plan_defaults.h"
#include "sim/simulate.h"
#include "../model/plan_test_helpers.h"

namespace fundscape {
namespace {

// A fixed level, declared as following the path so the engine takes the
// year-by-year projection and the bisection.
class FixedLevel final : public SpendingPolicy {
 public:
  explicit FixedLevel(double level) : level_(level) {}
  bool DependsOnPath() const override { return true; }
  double Level(const SpendingState&) const override { return level_; }

 private:
  double level_;
};

// At most a share of the net worth at the start of each year.
class AtMostOfNetWorth final : public SpendingPolicy {
 public:
  explicit AtMostOfNetWorth(double share) : share_(share) {}
  bool DependsOnPath() const override { return true; }
  double Level(const SpendingState& s) const override {
    return s.plannedSpending > 0 ? std::min(1.0, share_ * s.netWorth / s.plannedSpending) : 1.0;
  }

 private:
  double share_;
};

struct PlanCase {
  const char* name;
  SimPlan plan;
};

std::vector<PlanCase> Plans() {
  BasicPlanRecord B;
  ResetBasic(B);
  const AdvancedPlanRecord A =
      testing::PlanWith({{"Current Age", "60", "5", "2", "", "900000", "", "", "", "", "", ""},
                         {"Retirement", "65", "", "", "", "", "", "", "", "", "4500", ""}});
  return {{"basic", PrepareSimPlan(B)}, {"advanced", PrepareSimPlan(A)}};
}

SimOptions Options(SimMethod method) {
  SimOptions o;
  o.method = method;
  o.paths = 300;
  o.solve = true;
  o.solveRetirementAge = false;
  return o;
}

// The year-by-year projection with a level of 1 is today's projection to the
// bit, and the bisection lands within a dollar a month of the one-pass solve.
TEST(SpendingPolicy, ALevelOfOneIsTodaysRunAndTheBisectionMeetsTheOnePassSolve) {
  for (const PlanCase& p : Plans()) {
    for (const SimMethod method : kSimMethods) {
      SCOPED_TRACE(std::string(p.name) + " " + std::string(MethodName(method)));
      const SimOptions plain = Options(method);
      SimOptions constant = plain;
      constant.spending = std::make_shared<ConstantSpending>();
      SimOptions followed = plain;
      followed.spending = std::make_shared<FixedLevel>(1.0);
      const SimResult a = Simulate(p.plan, plain), b = Simulate(p.plan, constant), c = Simulate(p.plan, followed);
      ASSERT_TRUE(a.computable && b.computable && c.computable) << a.reason;
      for (const SimResult* r : {&b, &c}) {
        EXPECT_EQ(r->successes, a.successes);
        EXPECT_EQ(r->failureAges, a.failureAges);
        for (std::size_t i = 0; i < a.ages.size(); ++i) EXPECT_EQ(r->ages[i].then, a.ages[i].then);
      }
      ASSERT_TRUE(a.solve && b.solve && c.solve);
      EXPECT_EQ(b.solve->factor, a.solve->factor);
      ASSERT_EQ(c.solve->factor.has_value(), a.solve->factor.has_value()) << c.solve->reason;
      if (a.solve->factor) {
        EXPECT_NEAR(c.solve->monthlySpendingToday, a.solve->monthlySpendingToday, 1.0);
      }
    }
  }
}

// Taking half the spending every year doubles the factor the solve finds.
TEST(SpendingPolicy, HalfTheSpendingDoublesTheFactor) {
  for (const PlanCase& p : Plans()) {
    SCOPED_TRACE(p.name);
    SimOptions whole = Options(SimMethod::Historical);
    SimOptions half = whole;
    half.spending = std::make_shared<FixedLevel>(0.5);
    const SimResult a = Simulate(p.plan, whole), b = Simulate(p.plan, half);
    ASSERT_TRUE(a.solve && a.solve->factor && b.solve && b.solve->factor) << b.solve->reason;
    EXPECT_NEAR(*b.solve->factor * 0.5, *a.solve->factor, 2.0 / a.solve->monthlySpendingToday * *a.solve->factor);
  }
}

// A rule that never takes more than 4 % of the net worth never runs out of
// money, where the plan's own spending does.
TEST(SpendingPolicy, ARuleThatFollowsTheNetWorthIsAskedOnEachPath) {
  BasicPlanRecord B;
  ResetBasic(B);
  B.RetExpenses *= 3;  // runs out on most windows
  SimOptions plain = Options(SimMethod::Historical);
  plain.solve = false;
  SimOptions ruled = plain;
  ruled.spending = std::make_shared<AtMostOfNetWorth>(0.04);
  const SimResult a = Simulate(PrepareSimPlan(B), plain), b = Simulate(PrepareSimPlan(B), ruled);
  ASSERT_TRUE(a.computable && b.computable);
  EXPECT_LT(a.success.rate, 1);
  EXPECT_EQ(b.success.rate, 1);
}

}  // namespace
}  // namespace fundscape
