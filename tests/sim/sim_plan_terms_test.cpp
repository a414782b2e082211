// SPDX-License-Identifier: GPL-3.0-or-later
// The plan's stock share by age and its fees in a run.
#include <gtest/gtest.h>

#include <memory>

#include "model/plan_defaults.h"
#include "sim/simulate.h"
#include "../model/plan_test_helpers.h"

namespace fundscape {
namespace {

using testing::PlanWith;

// The plan starts at 55 with 500,000 and retires at 62, so a run has years on both sides of the
// change in stock share.
AdvancedPlanRecord Retiring() {
  return PlanWith({{"Current Age", "55", "5", "3", "3", "500000", "", "4000", "", "", "3000", ""},
                   {"Retirement", "62", "", "", "", "", "1500", "0", "", "", "", ""}});
}

// The tolerance is relative with a floor of one dollar: 1e-9 at 500,000 allows about 0.0005, and 0
// demands equal figures. The success counts must match exactly at any tolerance. The size check
// comes before the loop because b is indexed by a's length.
void ExpectSameAges(const SimResult& a, const SimResult& b, double tolerance, const char* what) {
  ASSERT_TRUE(a.computable && b.computable) << what << ": " << a.reason << b.reason;
  ASSERT_EQ(a.ages.size(), b.ages.size()) << what;
  EXPECT_EQ(a.successes, b.successes) << what;
  for (std::size_t i = 0; i < a.ages.size(); ++i)
    for (std::size_t p = 0; p < a.ages[i].then.size(); ++p)
      EXPECT_NEAR(a.ages[i].then[p], b.ages[i].then[p], tolerance * (1 + std::abs(b.ages[i].then[p])))
          << what << " age " << a.ages[i].age;
}

// The share by age that says what the pair says gives the pair's figures exactly.
TEST(SimPlanTerms, AShareByAgeAsThePairGivesThePairsFigures) {
  const SimPlan plan = PrepareSimPlan(Retiring());
  for (const SimMethod method : {SimMethod::Historical, SimMethod::Bootstrap, SimMethod::Lognormal}) {
    SimOptions pair;
    pair.method = method;
    pair.paths = 400;
    pair.stocksPct = 80;
    pair.stocksInRetirementPct = 40;
    SimOptions byAge = pair;
    byAge.stocksByAgePct.assign(101, 80);
    // The index is the age itself, 0 to 100. 62 is included because the retirement year already
    // takes the share in retirement; starting at 63 would leave that year at 80.
    for (int a = 62; a <= 100; ++a) byAge.stocksByAgePct[static_cast<std::size_t>(a)] = 40;
    ExpectSameAges(Simulate(plan, byAge), Simulate(plan, pair), 0, MethodName(method).data());
  }
}

// A fee on a history-based path is the same as history with that much less
// return on stocks and on bonds.
TEST(SimPlanTerms, AFeeComesOffEveryHistoricalYear) {
  const SimPlan plan = PrepareSimPlan(Retiring());
  // A copy of the built-in table, so the shifted years reach only the run that is given it.
  auto lower = std::make_shared<ReturnsTable>(BuiltInReturns());
  for (YearReturns& y : lower->years) {
    y.stocks -= 0.01;
    y.bonds -= 0.01;
  }
  for (const SimMethod method : {SimMethod::Historical, SimMethod::Bootstrap}) {
    SimOptions fee;
    fee.method = method;
    fee.paths = 300;
    fee.feePct = 1;
    SimOptions shifted = fee;
    shifted.feePct = 0;
    shifted.returns = lower;
    const SimResult withFee = Simulate(plan, fee);
    // Not exact, because the orders of rounding differ: 0.6 (s - 0.01) + 0.4 (b - 0.01) equals the
    // mixed return less 0.01 only up to the last bits.
    ExpectSameAges(withFee, Simulate(plan, shifted), 1e-9, MethodName(method).data());
    SimOptions none = fee;
    none.feePct = 0;
    // Index 3 is the median. This rules out a match above that came from neither the fee nor the
    // table having an effect.
    EXPECT_LT(withFee.ages.back().then[3], Simulate(plan, none).ages.back().then[3]) << MethodName(method);
  }
}

TEST(SimPlanTerms, ValidationOfTheShareByAgeAndTheFee) {
  SimOptions o;
  EXPECT_EQ(ValidateSimOptions(o), "");
  // One entry short: ages 0 to 100 need 101.
  o.stocksByAgePct.assign(100, 50);
  EXPECT_NE(ValidateSimOptions(o), "");
  o.stocksByAgePct.assign(101, 50);
  EXPECT_EQ(ValidateSimOptions(o), "");
  o.stocksByAgePct[70] = 101;
  EXPECT_NE(ValidateSimOptions(o), "");
  // Drops the refused share, which would otherwise account for the next two refusals by itself.
  o.stocksByAgePct.clear();
  o.feePct = 10.5;
  EXPECT_NE(ValidateSimOptions(o), "");
  o.feePct = -0.5;
  EXPECT_NE(ValidateSimOptions(o), "");
}

}  // namespace
}  // namespace fundscape
