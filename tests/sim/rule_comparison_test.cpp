// SPDX-License-Identifier: GPL-3.0-or-later
// Every rule on the same paths, and the engine's own way of asking a
// built-in rule against the policy seam that any caller's policy takes.
#include "sim/rule_comparison.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/plan_defaults.h"
#include "sim/spending_policy.h"
#include "sim/spending_rules.h"
#include "../model/plan_test_helpers.h"

namespace fundscape {
namespace {

using K = SpendingRuleKind;

SimPlan Advanced() {
  return PrepareSimPlan(testing::PlanWith({{"Current Age", "55", "5", "2", "", "700000", "", "", "", "", "", ""},
                                           {"Retirement", "62", "", "", "", "", "", "1500", "", "", "4200", ""}}));
}

SimOptions Lognormal(int paths, int threads) {
  SimOptions o;
  o.method = SimMethod::Lognormal;
  o.paths = paths;
  o.threads = threads;
  return o;
}

void ExpectSameRun(const SimResult& a, const SimResult& b) {
  ASSERT_TRUE(a.computable && b.computable) << a.reason << b.reason;
  EXPECT_EQ(a.successes, b.successes);
  EXPECT_EQ(a.pathSuccess, b.pathSuccess);
  ASSERT_EQ(a.ages.size(), b.ages.size());
  for (std::size_t t = 0; t < a.ages.size(); ++t) {
    EXPECT_EQ(a.ages[t].then, b.ages[t].then) << a.ages[t].age;
    EXPECT_EQ(a.ages[t].meanThen, b.ages[t].meanThen) << a.ages[t].age;
  }
}

// Each row is the rule's own run to the bit, though the comparison keeps its
// buffers and threads from one rule to the next and runs on three threads.
TEST(CompareSpendingRules, EachRowIsThatRulesOwnRunAgainstConstantsPaths) {
  const SimPlan plan = Advanced();
  SimOptions o = Lognormal(700, 3);
  o.minSpending = 3000;
  o.rule = DefaultSpendingRule(K::Percent);
  o.rule.percentPct = 5;  // the rules share the parameters given
  o.solve = true;         // not looked at
  const RuleComparison c = CompareSpendingRules(plan, o);
  EXPECT_EQ(c.refused, "");
  ASSERT_EQ(c.rules.size(), SpendingRules().size());
  for (std::size_t i = 0; i < c.rules.size(); ++i) {
    const RuleOutcome& row = c.rules[i];
    SCOPED_TRACE(std::string(SpendingRuleName(row.rule.kind)));
    EXPECT_EQ(row.rule.kind, SpendingRules()[i].kind);
    EXPECT_EQ(row.rule.percentPct, 5);
    SimOptions alone = Lognormal(700, 1);
    alone.minSpending = 3000;
    alone.rule = row.rule;
    alone.pathOutcomes = true;
    alone.spendingFigures = true;
    const SimResult own = Simulate(plan, alone);
    ExpectSameRun(row.result, own);
    EXPECT_FALSE(row.result.solve);
    ASSERT_TRUE(row.result.spending && own.spending);
    EXPECT_EQ(row.result.spending->totalMedian, own.spending->totalMedian);
    EXPECT_EQ(row.result.spending->ages.back().monthly, own.spending->ages.back().monthly);
    const PairedDifference d = PairedSuccessDifference(own.pathSuccess, c.rules.front().result.pathSuccess);
    EXPECT_EQ(row.againstConstant.onlyA, d.onlyA);
    EXPECT_EQ(row.againstConstant.onlyB, d.onlyB);
    EXPECT_EQ(row.againstConstant.low, d.low);
  }
  EXPECT_EQ(c.rules.front().againstConstant.difference, 0);
}

TEST(CompareSpendingRules, StopsAtARefusedRuleOrARunThatCannotBeMade) {
  SimOptions o = Lognormal(200, 1);
  o.rule.lowerPct = 95;  // above adaptive's target: only that rule refuses it
  const RuleComparison refused = CompareSpendingRules(Advanced(), o);
  EXPECT_NE(refused.refused, "");
  ASSERT_EQ(refused.rules.size(), SpendingRules().size() - 1);
  EXPECT_EQ(refused.rules.back().rule.kind, K::Dynamic);

  o = Lognormal(200, 1);
  o.successAge = 40;  // below the current age
  const RuleComparison none = CompareSpendingRules(Advanced(), o);
  EXPECT_EQ(none.refused, "");
  ASSERT_EQ(none.rules.size(), 1u);
  EXPECT_FALSE(none.rules.front().result.computable);
  EXPECT_NE(none.rules.front().result.reason, "");
}

// The engine asks its built-in rules directly, not through the seam; a rule
// passed through the seam as a caller's policy must run the same paths the
// same way. (adaptive's table and vpw's own return come from the run, so
// vpw is given one and adaptive is left out.)
TEST(CompareSpendingRules, ABuiltInRuleRunsAsTheSameRuleThroughThePolicySeam) {
  BasicPlanRecord B;
  ResetBasic(B);
  struct PlanCase {
    const char* name;
    SimPlan plan;
  };
  const PlanCase plans[] = {{"basic", PrepareSimPlan(B)}, {"advanced", Advanced()}};
  for (const PlanCase& p : plans)
    for (const SpendingRuleInfo& info : SpendingRules()) {
      if (info.kind == K::Adaptive) continue;
      SCOPED_TRACE(std::string(p.name) + " " + std::string(info.name));
      SpendingRule rule = DefaultSpendingRule(info.kind);
      rule.hasRealReturn = true;
      rule.realReturnPct = 3;
      for (SimMethod method : {SimMethod::Lognormal, SimMethod::Historical}) {
        SimOptions built = Lognormal(400, 2);
        built.method = method;
        built.rule = rule;
        built.pathOutcomes = true;
        SimOptions seam = built;
        seam.rule = SpendingRule{};
        seam.spending = std::make_shared<RuleSpending>(rule, nullptr, std::span<const double>{});
        ExpectSameRun(Simulate(p.plan, built), Simulate(p.plan, seam));
      }
    }
}

}  // namespace
}  // namespace fundscape
