// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/basic_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "model/number_text.h"
#include "model/plan_defaults.h"

namespace fundscape {
namespace {

BasicPlanRecord DefaultBasic() {
  BasicPlanRecord B;
  std::memset(&B, 0xA5, sizeof B);  // a reset must not leave anything behind
  ResetBasic(B);
  return B;
}

TEST(ResetBasic, SetsTheDefaultsAndZeroesEverythingElse) {
  BasicPlanRecord B = DefaultBasic();
  EXPECT_EQ(+B.ChangedFlag, 0);
  EXPECT_EQ(+B.AgeNow, 30);
  EXPECT_EQ(+B.RetAge, 65);
  EXPECT_EQ(+B.CurrentNW, 25000);
  EXPECT_EQ(+B.PreSavings, 500);
  EXPECT_EQ(+B.PreInterest, 5.0);
  EXPECT_EQ(+B.PreInflation, 2.0);
  EXPECT_EQ(+B.RetFixedNW, 1000000);
  EXPECT_EQ(+B.UseFixedNW, 0);
  EXPECT_EQ(+B.RetIncome, 1000);
  EXPECT_EQ(+B.RetExpenses, 3000);
  EXPECT_EQ(+B.RetInterest, 4.0);
  EXPECT_EQ(+B.RetInflation, 2.0);
  EXPECT_EQ(+B.ZeroYear, 0);
  // Everything from ZeroYear to the end of the record is checked byte by byte, which covers the
  // yearly rows and any field added behind it.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&B);
  for (std::size_t i = offsetof(BasicPlanRecord, ZeroYear); i < sizeof B; ++i)
    ASSERT_EQ(bytes[i], 0) << "byte " << i;
  for (std::size_t i = 56; i < 72; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

TEST(CalculateBasic, DefaultPlan) {
  BasicPlanRecord B = DefaultBasic();
  CalculateBasic(B);
  // Ages 30 to 65 are 35 years apart, but the stored "then" amounts take one step fewer: 1.02 to
  // the power of 34.
  EXPECT_DOUBLE_EQ(+B.RetIncomeThen, 1000 * std::pow(1.02, 34));
  EXPECT_DOUBLE_EQ(+B.RetExpensesThen, 3000 * std::pow(1.02, 34));
  EXPECT_EQ(+B.Years[29].EndNW, 25000);
  const BasicYear& y30 = B.Years[30];
  EXPECT_EQ(+y30.StartNW, 25000);
  EXPECT_EQ(+y30.MonthlyInc, 500);
  EXPECT_EQ(+y30.YearlyInc, 6000);
  // 5 % of 25000 + 6000.
  EXPECT_EQ(+y30.IntAmt, 1550);  // the year's savings earn a full year
  EXPECT_EQ(+y30.EndNW, 32550);
  EXPECT_EQ(FormatPicture(+y30.DrawPct, "#0.0"), "30.2");
  EXPECT_EQ(+y30.InfPct, 2.0);
  EXPECT_EQ(+y30.TotalExp, 0);
  const BasicYear& y31 = B.Years[31];
  EXPECT_DOUBLE_EQ(+y31.MonthlyInc, 510);
  // 510 * 12 = 6120 of savings on top of last year's 32550; 5 % of the 38670 is 1933.50.
  EXPECT_DOUBLE_EQ(+y31.IntAmt, 5 * (6120 + 32550) / 100.0);

  const BasicYear& y65 = B.Years[65];
  // Income takes the 35th step of inflation in the first year of retirement, while the expenses
  // below start from the stored amount as it is.
  EXPECT_DOUBLE_EQ(+y65.MonthlyInc, +B.RetIncomeThen * 1.02);
  EXPECT_DOUBLE_EQ(+y65.MonthlyExp, +B.RetExpensesThen);  // one year of inflation fewer
  EXPECT_DOUBLE_EQ(+y65.InfAmt, 0.02 * +y65.YearlyExp);
  EXPECT_DOUBLE_EQ(+y65.IntAmt, (+y65.YearlyInc + +y65.StartNW) * 0.04);
  EXPECT_EQ(+y65.IntPct, 4.0);

  EXPECT_EQ(+B.ZeroYear, 89);
  EXPECT_GT(+B.Years[88].EndNW, 0);
  EXPECT_EQ(+B.Years[89].EndNW, 0);
  // Row 29 holds the starting net worth, so only the rows before it must be 0.
  for (int a = 0; a < 29; ++a) EXPECT_EQ(+B.Years[a].EndNW, 0);
  for (int a = 0; a <= 100; ++a) {
    EXPECT_EQ(+B.Years[a].Reserved1, 0);
    EXPECT_EQ(+B.Years[a].Reserved2, 0);
    EXPECT_GE(+B.Years[a].EndNW, 0);
  }
  // Principal is the starting net worth plus the savings of ages 30 to 64, Interest what those
  // years earned. The first year of retirement counts for neither.
  double principal = 25000, interest = 0;
  for (int a = 30; a < 65; ++a) {
    principal += B.Years[a].YearlyInc;
    interest += B.Years[a].IntAmt;
  }
  EXPECT_DOUBLE_EQ(+B.Principal, principal);
  EXPECT_DOUBLE_EQ(+B.Interest, interest);
  EXPECT_EQ(+B.PreIncomeTotal, 0);
  EXPECT_EQ(+B.PreInterestTotal, 0);
}

// Whatever was stored in the results, even in the reserved fields, must not influence a new
// calculation: the record has to end up byte for byte equal to a freshly calculated one.
TEST(CalculateBasic, StoredDerivedValuesAreRecomputed) {
  BasicPlanRecord fresh = DefaultBasic();
  CalculateBasic(fresh);
  BasicPlanRecord B = DefaultBasic();
  B.ZeroYear = 12;
  B.PreIncomeTotal = 77;
  B.Interest = -5;
  for (auto& y : B.Years) y.Reserved1 = 3, y.DrawPct = 9;
  CalculateBasic(B);
  EXPECT_TRUE(SameBytes(B, fresh));
}

// With a fixed net worth the projection begins at retirement: row 64 takes the million as its end
// value and the rows before it stay 0. No saving years are run, so Principal is just the current
// net worth and Interest is 0.
TEST(CalculateBasic, FixedNetWorthStartsAtRetirement) {
  BasicPlanRecord B = DefaultBasic();
  B.UseFixedNW = 1;
  CalculateBasic(B);
  EXPECT_EQ(+B.Years[64].EndNW, 1000000);
  EXPECT_EQ(+B.Years[65].StartNW, 1000000);
  for (int a = 0; a < 64; ++a) EXPECT_EQ(+B.Years[a].StartNW, 0) << a;
  EXPECT_EQ(+B.Principal, +B.CurrentNW);
  EXPECT_EQ(+B.Interest, 0);
}

// With no years in between, the exponent 65 - 30 - 1 of the default plan becomes 30 - 30 - 1 = -1,
// hence the division by 1.02. Row 30 already counts as retired, with expenses and the 4 % rate.
TEST(CalculateBasic, RetiringAtTheCurrentAge) {
  BasicPlanRecord B = DefaultBasic();
  B.RetAge = 30;
  CalculateBasic(B);
  EXPECT_DOUBLE_EQ(+B.RetIncomeThen, 1000 / 1.02);
  EXPECT_GT(+B.Years[30].MonthlyExp, 0);
  EXPECT_EQ(+B.Years[30].IntPct, 4.0);
}

// 999 marks a plan that still has money at age 100; it is no age.
TEST(CalculateBasic, NetWorthThatNeverRunsOut) {
  BasicPlanRecord B = DefaultBasic();
  B.RetExpenses = 0;
  CalculateBasic(B);
  EXPECT_EQ(+B.ZeroYear, 999);
  EXPECT_GT(+B.Years[100].EndNW, 0);
}

// The first year ends far below 0 and is raised to 0, which makes 30 the zero year. Savings then
// build up from that 0, not from the debt, so age 31 ends above it.
TEST(CalculateBasic, ZeroYearIsTheFirstZeroEvenWhenIncomeLiftsItAgain) {
  BasicPlanRecord B = DefaultBasic();
  B.CurrentNW = -1e6;  // a loaded record may hold what the panel would refuse
  B.RetAge = 100;
  B.PreSavings = 1000;
  CalculateBasic(B);
  EXPECT_EQ(+B.ZeroYear, 30);
  EXPECT_GT(+B.Years[31].EndNW, 0);
}

// Each age is limited to 1..100 and written back into the record, since ages also choose rows. The
// two are limited separately: 50 and 40 stay as they are, although retirement then lies before the
// current age. The third number switches the fixed net worth so that both starting rows are tried.
TEST(CalculateBasic, LoadedAgesAreLimitedInTheRecord) {
  struct Case {
    int32_t ageNow, retAge, useFixed;
    int32_t wantNow, wantRet;
  } cases[] = {
      {0, 65, 0, 1, 65},
      {-5, 65, 1, 1, 65},
      {30, 1000, 1, 30, 100},
      {101, 102, 0, 100, 100},
      {INT32_MIN, INT32_MAX, 1, 1, 100},
      {INT32_MAX, INT32_MIN, 0, 100, 1},
      {50, 40, 2, 50, 40},
  };
  for (const auto& c : cases) {
    BasicPlanRecord B = DefaultBasic();
    B.AgeNow = c.ageNow;
    B.RetAge = c.retAge;
    B.UseFixedNW = c.useFixed;
    CalculateBasic(B);
    EXPECT_EQ(+B.AgeNow, c.wantNow) << c.ageNow;
    EXPECT_EQ(+B.RetAge, c.wantRet) << c.retAge;
  }
}

// Whatever a file holds, the projection stays inside the record (ASan would
// see anything else) and leaves no negative end net worth.
TEST(CalculateBasic, HostileRecords) {
  std::mt19937_64 rng(42);
  const double specials[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 1e300, -1e300, -100, 0};
  for (int round = 0; round < 200; ++round) {
    BasicPlanRecord B;
    auto* bytes = reinterpret_cast<unsigned char*>(&B);
    for (std::size_t i = 0; i < sizeof B; ++i) bytes[i] = static_cast<unsigned char>(rng());
    if (round % 2) {
      // Only odd rounds get here, so halving the round steps through the special values one by
      // one. RetInflation gets the opposite sign, which sets the two inflation rates against each
      // other.
      const double v = specials[round / 2 % std::size(specials)];
      B.CurrentNW = v;
      B.PreInflation = v;
      B.RetInflation = -v;
      B.RetIncome = v;
      B.RetFixedNW = v;
    }
    CalculateBasic(B);
    ASSERT_GE(+B.AgeNow, 1);
    ASSERT_LE(+B.AgeNow, 100);
    ASSERT_GE(+B.RetAge, 1);
    ASSERT_LE(+B.RetAge, 100);
    // Asks for "not below 0" because the special values can make a net worth NaN, which is
    // accepted here.
    for (const auto& y : B.Years) ASSERT_FALSE(y.EndNW < 0);
    ASSERT_TRUE(+B.ZeroYear == 999 || (+B.ZeroYear >= 1 && +B.ZeroYear <= 100));
  }
}

}  // namespace
}  // namespace fundscape
