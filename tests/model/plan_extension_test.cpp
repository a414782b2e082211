// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/plan_extension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/basic_calc.h"
#include "model/advanced_calc.h"
#include "model/plan_defaults.h"
#include "plan_test_helpers.h"

namespace fundscape {
namespace {

// Checks the optional settings of a plan, first alone and then through the projections. The stock
// share by age and the range checks work on PlanExtension itself; the fee and the pace of incomes
// reach CalculateBasic and CalculateAdvanced in ProjectionTerms. The projections write their
// results into the record they are given, so each case starts from a fresh or copied record, and
// its yearly rows are compared with amounts worked out by hand.
TEST(PlanExtension, StockShareByAge) {
  PlanExtension pair;
  pair.stocksPct = 80;
  pair.stocksInRetirementPct = 40;
  PlanExtension glide;
  glide.allocation = GlidePath(65, 30, 45, 90);  // given backwards: from 90 % at 45 to 30 % at 65
  PlanExtension three;
  three.allocation = {{40, 100}, {50, 60}, {70, 60}};
  // The pair switches exactly at the retirement age of 65. Between allocation points the share
  // runs in a straight line: the glide path at 64 is 90 - 60 * 19 / 20 = 33, and the three points
  // at 45 give 80, halfway from 100 to 60. Before the first point and after the last, the nearest
  // share holds.
  struct Case {
    const PlanExtension* ext;
    int age;
    double want;
  } cases[] = {
      {&pair, 64, 80},  {&pair, 65, 40},  {&pair, 0, 80},     {&pair, 100, 40},
      {&glide, 20, 90}, {&glide, 45, 90}, {&glide, 55, 60},   {&glide, 64, 33}, {&glide, 65, 30}, {&glide, 99, 30},
      {&three, 39, 100}, {&three, 45, 80}, {&three, 50, 60},  {&three, 60, 60}, {&three, 80, 60},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(StockShareAt(*c.ext, 65, c.age), c.want) << "age " << c.age;
  EXPECT_TRUE(StocksByAge(pair, 65).empty());  // the engine splits the pair itself
  const std::vector<double> byAge = StocksByAge(glide, 65);
  // One entry per age from 0 to 100, so the age is the index.
  ASSERT_EQ(byAge.size(), 101u);
  EXPECT_DOUBLE_EQ(byAge[55], 60);
  // Two ends at the same age would break the rule that ages rise, so they collapse into one point
  // holding the second share.
  EXPECT_EQ(GlidePath(50, 70, 50, 40), (std::vector<AllocationPoint>{{50, 40}}));
}

TEST(PlanExtension, ValidationNamesWhatIsOutOfRange) {
  EXPECT_EQ(ValidateExtension({}), "");
  EXPECT_TRUE(IsDefaultExtension({}));
  const auto nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    void (*change)(PlanExtension&);
  } cases[] = {
      {"age above 100", [](PlanExtension& e) { e.allocation = {{101, 50}}; }},
      {"ages not rising", [](PlanExtension& e) { e.allocation = {{50, 50}, {50, 60}}; }},
      {"share above 100", [](PlanExtension& e) { e.allocation = {{50, 100.5}}; }},
      {"share not a number", [](PlanExtension& e) { e.stocksPct = std::numeric_limits<double>::quiet_NaN(); }},
      {"negative fee", [](PlanExtension& e) { e.feePct = -0.1; }},
      {"fee above 10", [](PlanExtension& e) { e.feePct = 10.5; }},
      {"growth above 20", [](PlanExtension& e) { e.work = {IncomePace::Percent, 21}; }},
      {"success age 0", [](PlanExtension& e) { e.successAge = 0; }},
      {"negative floor", [](PlanExtension& e) { e.floor = -1; }},
      {"target 0", [](PlanExtension& e) { e.targetPct = 0; }},
  };
  for (const Case& c : cases) {
    // A new extension for each case, so that only the one change can cause the message.
    PlanExtension e;
    c.change(e);
    EXPECT_NE(ValidateExtension(e), "") << c.what;
    EXPECT_FALSE(IsDefaultExtension(e)) << c.what;
  }
  PlanExtension ignored;
  ignored.basicIncome = {IncomePace::Fixed, nan};  // a percent only counts for "percent"
  EXPECT_EQ(ValidateExtension(ignored), "");
}

// Basic Plan: 64 now, retiring at 65 with $1,000 a month in today's dollars;
// 5 % interest less a 1 % fee; no inflation before retirement, 10 % from it on.
TEST(ProjectionTerms, BasicFeeAndRetirementIncomePaceByHand) {
  // Income already carries one year of inflation in the first retirement row: 1000 * 1.1 = 1100 at
  // 65, whatever the pace. The pace acts from the next row on, so 2 % gives 1100 * 1.02 = 1122 and
  // then 1144.44.
  struct Case {
    const char* what;
    IncomeIndexing pace;
    double monthly65, monthly66, monthly67;
  } cases[] = {
      {"with inflation", {}, 1100, 1210, 1331},
      {"fixed", {IncomePace::Fixed, 0}, 1100, 1100, 1100},
      {"2 % a year", {IncomePace::Percent, 2}, 1100, 1122, 1144.44},
  };
  for (const Case& c : cases) {
    BasicPlanRecord B;
    ResetBasic(B);
    B.AgeNow = 64;
    B.RetAge = 65;
    B.CurrentNW = 100000;
    B.PreSavings = 0;
    B.PreInterest = 5;
    B.PreInflation = 0;
    B.UseFixedNW = 0;
    B.RetIncome = 1000;
    B.RetExpenses = 0;
    B.RetInterest = 5;
    B.RetInflation = 10;
    ProjectionTerms terms;
    terms.feePct = 1;
    terms.basicIncome = c.pace;
    CalculateBasic(B, terms);
    // The fee comes off the interest rate itself, 5 - 1 = 4, and with no savings the 100,000 grows
    // to 104,000.
    EXPECT_DOUBLE_EQ(B.Years[64].IntPct, 4) << c.what;
    EXPECT_DOUBLE_EQ(B.Years[64].EndNW, 104000) << c.what;
    EXPECT_NEAR(B.Years[65].MonthlyInc, c.monthly65, 1e-9) << c.what;
    EXPECT_NEAR(B.Years[66].MonthlyInc, c.monthly66, 1e-9) << c.what;
    EXPECT_NEAR(B.Years[67].MonthlyInc, c.monthly67, 1e-9) << c.what;
    // 104,000 + 13,200 income + 4 % of both.
    EXPECT_NEAR(B.Years[65].EndNW, 121888, 1e-6) << c.what;
  }
}

// Advanced Plan: work income of $1,000 a month from 60, Social Security of
// $500 from 62; 5 % interest less a 1 % fee, 10 % inflation.
TEST(ProjectionTerms, AdvancedIncomesKeepPaceEachByItsKind) {
  using testing::PlanWith;
  const AdvancedPlanRecord plan = PlanWith({{"Current Age", "60", "5", "10", "0", "0", "", "1000", "", "", "", ""},
                                            {"Pension", "62", "", "", "", "", "500", "", "", "", "", ""}});
  // An income rises with inflation up to the age it starts, and its own pace counts from there.
  // Social Security starts at 62, two years after the current age, with 500 * 1.21 = 605; at 3 % a
  // year the next amount is 623.15.
  struct Case {
    const char* what;
    IncomeIndexing pace;
    double work[4];    // then monthly, ages 60..63
    double social[2];  // then monthly, ages 62..63
  } cases[] = {
      {"with inflation", {}, {1000, 1100, 1210, 1331}, {605, 665.5}},
      {"fixed", {IncomePace::Fixed, 0}, {1000, 1000, 1000, 1000}, {605, 605}},
      {"3 % a year", {IncomePace::Percent, 3}, {1000, 1030, 1060.9, 1092.727}, {605, 623.15}},
  };
  for (const Case& c : cases) {
    AdvancedPlanRecord A = plan;
    ProjectionTerms terms;
    terms.feePct = 1;
    terms.work = c.pace;
    terms.socSec = c.pace;
    CalculateAdvanced(A, terms);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(A.Years[60 + i].tmWrk, c.work[i], 1e-9) << c.what << " age " << 60 + i;
      // Its worth in today's dollars: the then amount over the inflation factor.
      EXPECT_NEAR(A.Years[60 + i].nmWrk * A.Years[60 + i].InfFactor, c.work[i], 1e-9) << c.what;
    }
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(A.Years[62 + i].tmSoc, c.social[i], 1e-9) << c.what << " age " << 62 + i;
    EXPECT_DOUBLE_EQ(A.Years[60].IntPct, 4) << c.what;
    // Net worth starts at 0 and there are no expenses, so the year ends with 12,000 * 1.04 =
    // 12,480.
    EXPECT_NEAR(A.Years[60].EndNW, 1.04 * 12000, 1e-9) << c.what;  // a year's work and its interest
  }
}

}  // namespace
}  // namespace fundscape
