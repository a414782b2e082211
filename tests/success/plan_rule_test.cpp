// SPDX-License-Identifier: GPL-3.0-or-later
// The plan's spending rule as runs take it: by the names its file holds,
// over the rule's defaults, and back.
#include <gtest/gtest.h>

#include "success/success_run.h"

namespace fundscape {
namespace {

TEST(PlanRule, ThePlansRuleReachesTheRunAndComesBackAsWritten) {
  PlanExtension ext;
  ext.spending = {"floor-ceiling", {{"floor", 90}, {"ceiling", 110}}, 1800};
  SimOptions o;
  ApplyPlanExtension(o, ext, 65);
  EXPECT_EQ(o.rule.kind, SpendingRuleKind::FloorCeiling);
  EXPECT_EQ(o.rule.floorPct, 90);
  EXPECT_EQ(o.rule.ceilingPct, 110);
  EXPECT_EQ(o.rule.percentPct, 4);  // not set: the rule's default
  EXPECT_EQ(o.minSpending, 1800);
  EXPECT_EQ(ValidateSimOptions(o), "");
  EXPECT_EQ(PlanSpendingOf(o.rule, o.minSpending), ext.spending);

  // vpw's return is kept only when given.
  SpendingRule vpw = DefaultSpendingRule(SpendingRuleKind::Vpw);
  EXPECT_TRUE(PlanSpendingOf(vpw, 0).params.empty());
  vpw.hasRealReturn = true;
  vpw.realReturnPct = 3;
  const PlanSpending withReturn = PlanSpendingOf(vpw, 0);
  EXPECT_EQ(SpendingRuleOfPlan(withReturn), vpw);

  // The defaults: constant, nothing written.
  EXPECT_EQ(PlanSpendingOf(SpendingRule{}, 0), PlanSpending{});
}

TEST(PlanRule, ARuleOrValueTheRunCannotTakeIsRefusedByTheRun) {
  const PlanSpending cases[] = {
      {"spend-it-all", {}, 0},                // a newer version's rule
      {"percent", {{"percent", 80}}, 0},      // out of range
      {"adaptive", {{"target", 99.5}}, 0},    // above the upper chance
  };
  for (const PlanSpending& c : cases) {
    SCOPED_TRACE(c.rule);
    PlanExtension ext;
    ext.spending = c;
    SimOptions o;
    ApplyPlanExtension(o, ext, 65);
    EXPECT_NE(ValidateSimOptions(o), "");
  }
}

}  // namespace
}  // namespace fundscape
