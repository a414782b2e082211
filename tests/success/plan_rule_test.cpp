// SPDX-License-Identifier: GPL-3.0-or-later
// The plan's spending rule as runs take it: by the names its file holds,
// over the rule's defaults, and back.
#include <gtest/gtest.h>

#include "model/plan_defaults.h"
#include "storage/plan_block.h"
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

TEST(PlanRule, TheLinesNameARuleOtherThanConstantAndGiveItsSpending) {
  const SuccessSettings settings;
  BasicPlanRecord plan;
  ResetBasic(plan);
  for (const char* rule : {"constant", "guardrails"}) {
    SCOPED_TRACE(rule);
    PlanExtension ext = ExtensionFromSettings(settings);
    ext.spending.rule = rule;
    const SuccessJob job = MakeSuccessJob(plan, ext, settings);
    const SimResult r = RunSuccessJob(job, {});
    ASSERT_TRUE(r.computable) << r.reason;
    const SuccessView view = ViewOf(r, settings, 0, job.facts);
    const bool constant = std::string(rule) == "constant";
    EXPECT_EQ(view.lines[0].find("spending rule guardrails") != std::string::npos, !constant) << view.lines[0];
    ASSERT_EQ(view.lines.size(), constant ? 2u : 3u);
    if (!constant) {
      EXPECT_EQ(view.lines[2].rfind("Spending: median $", 0), 0u) << view.lines[2];
    }
  }
}

}  // namespace
}  // namespace fundscape
