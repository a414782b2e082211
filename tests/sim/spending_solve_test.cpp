// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "sim/simulate.h"
#include "../model/plan_test_helpers.h"

namespace fundscape {
namespace {

using testing::PlanWith;

// The solve's monthly figure is the factor times the spending of the first
// retirement year that has expenses, which need not be the retirement year.
TEST(SpendingSolve, NamesTheFirstRetirementYearThatHasExpenses) {
  struct Case {
    const char* name;
    const char* spendingStarts;
    int age;
    double monthly;
  } cases[] = {
      {"at the retirement age", "65", 65, 4000},
      {"five years after it", "70", 70, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both plans retire at 65. Only the start age of the 4000 spending row moves, so a solve that
    // reported the retirement age would pass the first case and fail the second.
    const AdvancedPlanRecord plan =
        PlanWith({{"Current Age", "60", "5", "2", "", "1000000", "", "", "", "", "", ""},
                  {"Retirement", "65", "", "", "", "", "", "", "", "", "", ""},
                  {"Spending", c.spendingStarts, "", "", "", "", "", "", "", "", "4000", ""}});
    const AdvancedPlanRecord& A = plan;
    SimOptions o;
    o.solve = true;
    o.successAge = 90;
    const SimResult r = Simulate(PrepareSimPlan(A), o);
    ASSERT_TRUE(r.computable) << r.reason;
    // The factor is dereferenced below, so the test has to stop here when either optional is
    // empty. The message checks the solve again, because its reason can be read only when there is
    // a solve.
    ASSERT_TRUE(r.solve && r.solve->factor) << (r.solve ? r.solve->reason : "");
    EXPECT_EQ(r.solve->spendingAge, c.age);
    EXPECT_GT(*r.solve->factor, 0);
    // A factor of 1.25, for example, would have to give 1.25 x 4000 = 5000 a month.
    EXPECT_DOUBLE_EQ(r.solve->monthlySpendingToday, *r.solve->factor * c.monthly);
  }
}

TEST(SpendingSolve, NoSpendingYearWhenThePlanHasNoExpenses) {
  const AdvancedPlanRecord A = PlanWith({{"Current Age", "60", "5", "2", "", "1000000", "", "", "", "", "", ""},
                                   {"Retirement", "65", "", "", "", "", "", "", "", "", "", ""}});
  SimOptions o;
  o.solve = true;
  const SimResult r = Simulate(PrepareSimPlan(A), o);
  // The run itself succeeds and carries a solve result; it is the figures inside that result that
  // stay empty.
  ASSERT_TRUE(r.computable && r.solve) << r.reason;
  EXPECT_FALSE(r.solve->factor);
  EXPECT_FALSE(r.solve->spendingAge);
}

}  // namespace
}  // namespace fundscape
