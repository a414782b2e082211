// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/return_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/plan_defaults.h"
#include "sim/simulate.h"

namespace fundscape {
namespace {

SimPlan DefaultBasic() {
  BasicPlanRecord B;
  ResetBasic(B);
  return PrepareSimPlan(B);
}

void ExpectSameFigures(const SimResult& a, const SimResult& b) {
  ASSERT_TRUE(a.computable && b.computable) << a.reason << b.reason;
  EXPECT_EQ(a.successes, b.successes);
  ASSERT_EQ(a.ages.size(), b.ages.size());
  for (std::size_t i = 0; i < a.ages.size(); ++i) {
    EXPECT_EQ(a.ages[i].then, b.ages[i].then) << a.ages[i].age;
    EXPECT_EQ(a.ages[i].today, b.ages[i].today) << a.ages[i].age;
    EXPECT_EQ(a.ages[i].meanThen, b.ages[i].meanThen) << a.ages[i].age;
  }
  ASSERT_EQ(a.solve.has_value(), b.solve.has_value());
  if (a.solve) {
    EXPECT_EQ(a.solve->factor, b.solve->factor);
  }
}

// A stock share by age that holds today's pair gives today's figures to the
// bit, for every method: the vector only replaces the rule it spells out.
TEST(ReturnModel, AShareByAgeThatSpellsOutThePairChangesNothing) {
  const SimPlan plan = DefaultBasic();
  const int retirementAge = std::get<SimPlan::Basic>(plan.plan).prepared.retAge;
  for (const SimMethod method : kSimMethods) {
    SCOPED_TRACE(std::string(MethodName(method)));
    SimOptions pair;
    pair.method = method;
    pair.paths = 300;
    pair.stocksPct = 80;
    pair.stocksInRetirementPct = 35;
    pair.varyInflation = method == SimMethod::Lognormal;
    pair.solve = true;
    pair.solveRetirementAge = false;
    SimOptions byAge = pair;
    for (int a = 0; a < kAges; ++a) byAge.stocksByAgePct.push_back(a < retirementAge ? 80 : 35);
    ExpectSameFigures(Simulate(plan, pair), Simulate(plan, byAge));
  }
}

// The share by age is read at each age: all in stocks from one age on is
// the pair with that age as the switch.
TEST(ReturnModel, TheShareIsReadAtEachAge) {
  BasicPlanRecord B;
  ResetBasic(B);
  B.RetAge = 60;
  const SimPlan plan = PrepareSimPlan(B);
  for (const SimMethod method : kSimMethods) {
    SCOPED_TRACE(std::string(MethodName(method)));
    SimOptions pair;
    pair.method = method;
    pair.paths = 300;
    pair.stocksPct = 100;
    pair.stocksInRetirementPct = 0;
    SimOptions byAge = pair;
    byAge.stocksPct = byAge.stocksInRetirementPct = 50;  // not read while the vector is given
    for (int a = 0; a < kAges; ++a) byAge.stocksByAgePct.push_back(a < 60 ? 100 : 0);
    const SimResult want = Simulate(plan, pair), got = Simulate(plan, byAge);
    EXPECT_EQ(want.successes, got.successes);
    EXPECT_EQ(want.ages.back().then, got.ages.back().then);
  }
}

// A fee on the history-based paths is the history with that much less return.
TEST(ReturnModel, AFeeComesOffEveryHistoricalYear) {
  ReturnsTable history;
  for (int y = 0; y < 90; ++y)
    history.years.push_back({1900 + y, 0.03 + 0.2 * std::sin(y * 0.7), 0.04 + 0.01 * std::cos(y), 0.02, 0.025});
  ReturnsTable lower = history;
  for (auto& y : lower.years) y.stocks -= 0.015, y.bonds -= 0.015;
  const SimPlan plan = DefaultBasic();
  for (const SimMethod method : {SimMethod::Historical, SimMethod::Bootstrap}) {
    SCOPED_TRACE(std::string(MethodName(method)));
    SimOptions withFee;
    withFee.method = method;
    withFee.paths = 200;
    withFee.feePct = 1.5;
    withFee.returns = std::make_shared<const ReturnsTable>(history);
    SimOptions plain = withFee;
    plain.feePct = 0;
    plain.returns = std::make_shared<const ReturnsTable>(lower);
    const SimResult a = Simulate(plan, withFee), b = Simulate(plan, plain);
    ASSERT_TRUE(a.computable && b.computable);
    EXPECT_EQ(a.successes, b.successes);
    for (std::size_t i = 0; i < a.ages.size(); ++i)
      EXPECT_NEAR(a.ages[i].then[3], b.ages[i].then[3], 1e-6 * std::fabs(b.ages[i].then[3]) + 1e-6);
    plain.returns = withFee.returns;
    EXPECT_LT(a.ages[20].then[3], Simulate(plan, plain).ages[20].then[3]);
  }
}

TEST(ReturnModel, TheShareByAgeAndTheFeeAreChecked) {
  SimOptions o;
  o.stocksByAgePct.assign(100, 50);
  EXPECT_NE(ValidateSimOptions(o).find("101 values"), std::string::npos);
  o.stocksByAgePct.assign(101, 50);
  EXPECT_EQ(ValidateSimOptions(o), "");
  o.stocksByAgePct[70] = 101;
  EXPECT_NE(ValidateSimOptions(o).find("age 70"), std::string::npos);
  o.stocksByAgePct.clear();
  for (const double fee : {-0.1, 10.5, std::nan("")}) {
    o.feePct = fee;
    EXPECT_NE(ValidateSimOptions(o).find("fee"), std::string::npos) << fee;
  }
}

// However wide the spread asked for, a drawn year's prices never fall to
// nothing: 1 + inflation stays positive and every deflator with it.
TEST(ReturnModel, DrawnInflationStaysAboveMinus100Percent) {
  BasicPlanRecord B;
  ResetBasic(B);
  const PreparedBasic prepared = PrepareBasic(B);
  SimOptions o;
  o.method = SimMethod::Lognormal;
  o.paths = 2000;
  o.volatilityPct = 0;
  o.varyInflation = true;
  o.inflationSdPct = 100;
  ReturnModelInput input;
  input.options = &o;
  input.table = &BuiltInReturns();
  input.own = OwnRates(prepared);
  input.firstAge = prepared.firstAge;
  input.lastAge = 95;
  input.retirementAge = prepared.retAge;
  SimUsed used;
  std::string why;
  const auto model = MakeReturnModel(input, used, why);
  ASSERT_TRUE(model) << why;
  int lowest = 0;
  for (int path = 0; path < o.paths; ++path) {
    double interest[kAges] = {}, inflation[kAges] = {};
    model->Fill(path, interest, inflation);
    for (int a = input.firstAge; a <= input.lastAge; ++a) {
      ASSERT_GT(1 + inflation[a] / 100, 0) << "path " << path << " age " << a;
      lowest += inflation[a] == kLowestDrawnInflationPct;
    }
  }
  EXPECT_GT(lowest, 0);  // the spread asked for does reach the bound
}

// The data's own correlation beyond what its autocorrelation allows is used
// as near as the process can hold it, and the output says the value used.
TEST(ReturnModel, TheInflationCorrelationUsedIsTheOneEchoed) {
  ReturnsTable smooth;
  for (int y = 0; y < 80; ++y) {
    const double s = 0.08 * std::sin(y * 0.15);
    smooth.years.push_back({1900 + y, s, s, 0.02, 0.03 + 0.5 * s});
  }
  SimOptions o;
  o.method = SimMethod::Lognormal;
  o.paths = 100;
  o.varyInflation = true;
  o.returns = std::make_shared<const ReturnsTable>(smooth);
  const SimResult r = Simulate(DefaultBasic(), o);
  ASSERT_TRUE(r.computable) << r.reason;
  const double phi = r.used.inflationAutocorrelation;
  ASSERT_GT(phi, 0.9);
  EXPECT_DOUBLE_EQ(r.used.inflationCorrelation, std::sqrt(1 - phi * phi));
}

}  // namespace
}  // namespace fundscape
