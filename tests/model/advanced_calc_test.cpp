/*
 * Runs CalculateAdvanced on whole plans and reads back the ages, the totals and single rows of
 * Years. Tests write a plan as rows of texts through PlanWith, or take a ready example. Expected
 * numbers are worked out from those texts, except that the default plan is held against
 * CalculateBasic and random records only against ranges. A row of texts runs: description, age,
 * interest, inflation, alternate inflation, lump income, three monthly incomes, lump expense,
 * monthly expenses, alternate expenses. An empty value text differs from a typed 0: only the 0
 * ends a value carried from an earlier age.
 */
#include "model/advanced_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "model/advanced_inputs.h"
#include "model/basic_calc.h"
#include "model/number_text.h"
#include "model/plan_defaults.h"
#include "plan_test_helpers.h"

namespace fundscape {
namespace {

using testing::PlanWith;
using testing::SetLine;

// Takes the record by value, so the caller's plan stays as it was and a test can build and
// calculate in one expression.
AdvancedPlanRecord Calculated(AdvancedPlanRecord A) {
  CalculateAdvanced(A);
  return A;
}

// The tolerance is relative for large amounts and absolute near 0: a wanted 25000 allows about
// 0.000025, a wanted 0 allows 1e-9.
void ExpectNear(double got, double want, const char* what, int age) {
  EXPECT_NEAR(got, want, 1e-9 * (1 + std::fabs(want))) << what << " at age " << age;
}

// Both calculators must project the same default plan alike, row by row, so a change to the
// formulas of one has to be made in the other too.
TEST(CalculateAdvanced, DefaultPlanGivesTheBasicDefaultNumbers) {
  AdvancedPlanRecord A;
  Example1(A);
  CalculateAdvanced(A);
  BasicPlanRecord B;
  ResetBasic(B);
  CalculateBasic(B);
  // The unary + hands EXPECT_EQ a copy of the value, so its reference parameters do not bind to
  // the field inside the record.
  EXPECT_EQ(+A.AgeNow, 30);
  EXPECT_EQ(+A.RetAge, 65);
  EXPECT_EQ(+A.CurrentNW, 25000);
  EXPECT_EQ(+A.ZeroYear, 89);
  EXPECT_EQ(+B.ZeroYear, 89);
  EXPECT_EQ(+A.Years[30].StartNW, 25000);
  // The first year grows from 25000 to 32550, and 7550 / 25000 is 30.2 %.
  EXPECT_EQ(FormatPicture(A.Years[30].DrawPct, "#0.0"), "30.2");
  for (int a = 30; a <= 100; ++a) {
    const AdvancedYear& y = A.Years[a];
    const BasicYear& b = B.Years[a];
    ExpectNear(y.StartNW, b.StartNW, "StartNW", a);
    ExpectNear(y.EndNW, b.EndNW, "EndNW", a);
    ExpectNear(y.tyTotInc, b.TotalInc, "total income", a);
    ExpectNear(y.tyTotExp, b.TotalExp, "total expenses", a);
    // DrawPct divides by the net worth at the start of the year. Once that is 0 the result is
    // infinite or not a number, which no tolerance can compare.
    if (b.StartNW != 0) ExpectNear(y.DrawPct, b.DrawPct, "DrawPct", a);
  }
  // The totals belong to no single year; the 0 only fills the age in the failure text.
  ExpectNear(A.Principal, B.Principal, "Principal", 0);
  ExpectNear(A.Interest, B.Interest, "Interest", 0);
  for (int k = 0; k <= 100; ++k) EXPECT_EQ(+A.Years[k].Age, k);
}

TEST(CalculateAdvanced, Example2) {
  AdvancedPlanRecord A;
  Example2(A);
  CalculateAdvanced(A);
  EXPECT_EQ(+A.AgeNow, 30);
  EXPECT_EQ(+A.RetAge, 65);
  EXPECT_EQ(+A.CurrentNW, 50000);
  EXPECT_EQ(+A.Years[45].nyLmpE, 15000);
  // The ny field keeps the amount as typed, the ty field has it inflated: 15 steps of 4 % from age
  // 30 to 45 make 15000 about 27014. The tolerance is there because the factor is multiplied up
  // year by year while pow works it out at once.
  EXPECT_NEAR(+A.Years[45].tyLmpE, 15000 * std::pow(1.04, 15), 1e-6);
  EXPECT_EQ(+A.Years[75].nyLmpI, 75000);
  EXPECT_DOUBLE_EQ(+A.Years[75].tyLmpI, 75000 * A.Years[75].InfFactor);
  // A monthly amount changes in the very row of the age that changes it: 300 still counts at 74
  // and is gone at 75.
  EXPECT_EQ(+A.Years[74].nmWrk, 300);
  EXPECT_EQ(+A.Years[75].nmWrk, 0);
  EXPECT_EQ(+A.Years[69].nmOth, 50);
  EXPECT_EQ(+A.Years[70].nmOth, 0);
  EXPECT_EQ(+A.Years[65].nmAlt, 500);
  EXPECT_EQ(+A.Years[64].nmAlt, 0);
  EXPECT_EQ(+A.ZeroYear, 95);
  // The alternate expenses follow the alternate rate.
  EXPECT_DOUBLE_EQ(+A.Years[66].AltInfFactor, A.Years[65].AltInfFactor * 1.04);
  // The alternate expenses use their own factor; InfFactor would be the wrong one here even where
  // both rates happen to be equal.
  EXPECT_DOUBLE_EQ(+A.Years[66].tmAlt, 500 * A.Years[66].AltInfFactor);
}

// The lines have to be worked through in order of age, yet the record must keep them as entered.
// The plan gives 65 before 30, so sorting A.Lines itself would fail the byte comparison.
TEST(CalculateAdvanced, NeverChangesTheLines) {
  AdvancedPlanRecord A = PlanWith({{"Retirement", "65"}, {"Current Age", "30", "", "", "", "1000"}});
  const AdvancedPlanRecord before = A;
  CalculateAdvanced(A);
  EXPECT_EQ(std::memcmp(A.Lines, before.Lines, sizeof A.Lines), 0);
  EXPECT_EQ(+A.AgeNow, 30);
  EXPECT_EQ(+A.RetAge, 65);
  EXPECT_EQ(+A.CurrentNW, 1000);
  // The row before the current age carries the starting net worth as its end value, which is where
  // the first projected year picks it up.
  EXPECT_EQ(+A.Years[29].EndNW, 1000);
}

// A special description must match as a whole, in either case; the last match wins. Without one
// the current age is 20, the retirement age 100 and the net worth 0. Ages are rounded and then
// limited, the current age to 1..100 but the retirement age to 0..100, so "0" becomes 1 for the
// one and stays 0 for the other.
TEST(CalculateAdvanced, SpecialLines) {
  struct Case {
    std::vector<testing::LineTexts> lines;
    int32_t ageNow, retAge;
    double currentNW;
  } cases[] = {
      {{{"Salary", "25", "", "", "", "999"}}, 20, 100, 0},
      {{{"Today", "30", "", "", "", "1"}, {"today", "40", "", "", "", "2"}}, 40, 100, 2},
      {{{"now", "30", "", "", "", "1,500"}, {"retire", "60"}, {"Retirement", "62"}}, 30, 62, 1500},
      {{{"Current Age ", "30"}, {"My retirement", "60"}}, 20, 100, 0},
      {{{"now", "1e10"}, {"retire", "-5"}}, 100, 0, 0},
      {{{"now", "0"}, {"retire", "45.5"}}, 1, 46, 0},
      {{{"now", "30"}, {"retire", ""}}, 30, 0, 0},   // an empty age is age 0, a row of the table
      {{{"now", "30"}, {"retire", "0"}}, 30, 0, 0},
  };
  for (const auto& c : cases) {
    const AdvancedPlanRecord A = Calculated(PlanWith(c.lines));
    EXPECT_EQ(+A.AgeNow, c.ageNow) << c.lines[0][0];
    EXPECT_EQ(+A.RetAge, c.retAge) << c.lines[0][0];
    EXPECT_EQ(+A.CurrentNW, c.currentNW) << c.lines[0][0];
  }
  // Line 0 counts for the special descriptions too.
  AdvancedPlanRecord A = PlanWith({});
  SetLine(A.Lines[0], {"Now", "50", "", "", "", "7"});
  CalculateAdvanced(A);
  EXPECT_EQ(+A.AgeNow, 50);
  EXPECT_EQ(+A.CurrentNW, 7);
}

// Rules a one-line slip would break without any other test noticing.
TEST(CalculateAdvanced, InflationPercentColumnsAndStartingInterest) {
  // The rate of a year applies to the step into that year: 10 % from age 32 on
  // leaves age 31 at 1.0 and makes age 32 1.1.
  AdvancedPlanRecord A = Calculated(PlanWith({{"now", "30"}, {"x", "32", "", "10"}}));
  EXPECT_DOUBLE_EQ(+A.Years[31].InfFactor, 1.0);
  EXPECT_DOUBLE_EQ(+A.Years[32].InfFactor, 1.1);
  EXPECT_DOUBLE_EQ(+A.Years[33].InfFactor, 1.1 * 1.1);

  // Percent columns are read as they stand: "2,5" is 2, not 25.
  A = Calculated(PlanWith({{"now", "30", "2,5"}}));
  EXPECT_EQ(+A.Years[40].IntPct, 2.0f);

  // The year's total income includes the interest on the net worth it starts with.
  A = Calculated(PlanWith({{"now", "30", "10", "", "", "1000", "", "100"}}));
  const AdvancedYear& first = A.Years[30];
  EXPECT_DOUBLE_EQ(+first.StartNW, 1000);
  // 100 a month is 1200 a year, and 10 % on the starting 1000 is 100, which makes 1300.
  EXPECT_DOUBLE_EQ(+first.nyTotInc, 0.10 * 1000 + 1200);
  // In the ty total the year's income earns a full year of interest as well: 100 + 1320 = 1420.
  EXPECT_DOUBLE_EQ(+first.tyTotInc, 0.10 * 1000 + 1.10 * 1200);
}

// The missing retirement age counts as 100 and the missing current age as 20, so Principal is the
// sum of the work income of ages 20 to 99. Row 100 is left out, and the starting net worth adds
// nothing because it is 0.
TEST(CalculateAdvanced, WithoutARetirementLineEveryYearCountsAsBeforeRetirement) {
  const AdvancedPlanRecord A = Calculated(PlanWith({{"x", "20", "", "", "", "", "", "100"}}));
  double principal = 0;
  for (int a = 20; a < 100; ++a) principal += A.Years[a].tyWrk;
  EXPECT_DOUBLE_EQ(+A.Principal, principal);
}

// A value holds from its age on until a later age brings another. The interest here runs 0 below
// 30, then 5.1, 4 from 40, 7 from 45 and 0 from 60. Line "d" at age 100 leaves interest empty and
// so does not touch it. Line "e" stands last but applies before "d", so the order of entry does
// not decide.
TEST(CalculateAdvanced, CarryForward) {
  const AdvancedPlanRecord A = Calculated(PlanWith({
      {"Current Age", "30", "5.1"},
      {"a", "40", "3"},
      {"b", "40", "4"},
      {"c", "45.5", "7", "", "", "", "", "", "", "100"},
      {"d", "100", "", "", "", "", "", "", "", "", "250"},
      {"e", "60", "0"},
  }));
  for (int a = 0; a < 30; ++a) EXPECT_EQ(+A.Years[a].IntPct, 0) << a;
  // Carried in single precision.
  for (int a = 30; a < 40; ++a) EXPECT_EQ(+A.Years[a].IntPct, static_cast<double>(5.1f)) << a;
  // The nearest float to 5.1 is slightly below it, so the stored double differs from the literal
  // 5.1.
  EXPECT_NE(+A.Years[30].IntPct, 5.1);
  // Of two equal ages the later line wins.
  for (int a = 40; a < 45; ++a) EXPECT_EQ(+A.Years[a].IntPct, 4) << a;
  // "45.5" carries from round(44.5) + 1 = 45; its lump sum sits in row round(45.5) = 46.
  EXPECT_EQ(+A.Years[45].IntPct, 7);
  EXPECT_EQ(+A.Years[59].IntPct, 7);
  EXPECT_EQ(+A.Years[60].IntPct, 0);
  EXPECT_EQ(+A.Years[100].IntPct, 0);
  EXPECT_EQ(+A.Years[46].nyLmpE, 100);
  EXPECT_EQ(+A.Years[45].nyLmpE, 0);
  EXPECT_EQ(+A.Years[99].nmExp, 0);
  EXPECT_EQ(+A.Years[100].nmExp, 250);
  // Yearly amounts are twelve times the monthly ones: 12 * 250.
  EXPECT_EQ(+A.Years[100].nyExp, 3000);
}

// A line without an age gets sort key 999 and so comes after the dated lines. Its 8 then
// overwrites the 5 and the 6 in every row, also below the current age, while its empty inflation
// leaves the 2 alone.
TEST(CalculateAdvanced, ALineWithoutAnAgeGivesItsValueToEveryRow) {
  const AdvancedPlanRecord A = Calculated(PlanWith({
      {"Current Age", "30", "5", "2"},
      {"undated", "", "8"},
      {"later", "50", "6"},
  }));
  for (int a = 0; a <= 100; ++a) ASSERT_EQ(+A.Years[a].IntPct, 8) << a;
  EXPECT_EQ(+A.Years[50].InfPct, 2);
}

// Lump sums are set, not added up: two gifts at age 40 give one of the two amounts, not 5000.
// Which one depends on the order the exchange sort leaves among equal ages.
TEST(CalculateAdvanced, LumpSums) {
  const AdvancedPlanRecord A = Calculated(PlanWith({
      {"Current Age", "30", "5", "2", "", "10000"},
      {"gift at start", "30", "", "", "", "5000", "", "", "", "700"},
      {"gift", "40", "", "", "", "2000"},
      {"gift again", "40", "", "", "", "3000", "", "", "", "1,000"},
      {"early", "20", "", "", "", "4000", "", "", "", "900"},
  }));
  EXPECT_EQ(+A.Years[30].nyLmpI, 0);  // at the current age a lump income is ignored
  EXPECT_EQ(+A.Years[30].nyLmpE, 700);  // but a lump expense is charged
  EXPECT_EQ(+A.Years[30].tyLmpE, 700);
  EXPECT_DOUBLE_EQ(+A.Years[30].tyTotExp, 700);
  // The sort moves "gift" behind "gift again" (the line of age 20 takes the
  // first place and sends the current-age line down), so the 2000 applies.
  EXPECT_EQ(+A.Years[40].nyLmpI, 2000);
  EXPECT_DOUBLE_EQ(+A.Years[40].tyLmpI, 2000 * std::pow(1.02, 10));
  // "gift" is applied last but has no lump expense, and an empty text does not clear the 1,000 of
  // "gift again". Amounts are read with their commas dropped, unlike the percent columns.
  EXPECT_EQ(+A.Years[40].nyLmpE, 1000);
  EXPECT_EQ(+A.Years[20].nyLmpI, 0);
  EXPECT_EQ(+A.Years[20].nyLmpE, 900);  // below the current age: never shown
  EXPECT_EQ(+A.Years[20].tyLmpE, 0);    // factors there are 0
}

// Expenses of 12000 a year use up the 1000 in the first year, so age 30 ends at 0. The million at
// 50 lifts the net worth again, but ZeroYear must not move or be cleared.
TEST(CalculateAdvanced, ZeroYearKeepsTheFirstZeroAge) {
  const AdvancedPlanRecord A = Calculated(PlanWith({
      {"Current Age", "30", "", "", "", "1000", "", "", "", "", "1000"},
      {"inheritance", "50", "", "", "", "1000000", "", "", "", "", ""},
  }));
  EXPECT_EQ(+A.ZeroYear, 30);
  EXPECT_GT(+A.Years[50].EndNW, 0);
  // Age 31 starts from 0, so DrawPct is a division by 0; either outcome of that is accepted.
  EXPECT_TRUE(std::isnan(A.Years[31].DrawPct) || std::isinf(A.Years[31].DrawPct));
}

// An age of -5 does not start at row 0 and carry upward from there, and ages above 100 are not
// pulled back to row 100. Such lines take part in the sort only.
TEST(CalculateAdvanced, AgesOutsideTheTableSortButFillNothing) {
  const AdvancedPlanRecord A = Calculated(PlanWith({
      {"Current Age", "30", "5"},
      {"negative", "-5", "9", "", "", "1e300", "", "7"},
      {"huge", "1e10", "11", "", "", "", "", "", "", "5"},
      {"far", "101", "12"},
      {"edge", "-0.5", "", "", "", "", "", "", "3"},
      {"infinite", "1e999", "13"},
  }));
  for (int a = 0; a < 30; ++a) ASSERT_EQ(+A.Years[a].IntPct, 0) << a;
  for (int a = 30; a <= 100; ++a) ASSERT_EQ(+A.Years[a].IntPct, 5) << a;
  for (int a = 0; a <= 100; ++a) {
    ASSERT_EQ(+A.Years[a].nmWrk, 0) << a;
    ASSERT_EQ(+A.Years[a].nyLmpE, 0) << a;
    ASSERT_EQ(+A.Years[a].nmOth, 3) << a;  // "-0.5" rounds to age 0
  }
}

// Converting a double beyond the range of float is undefined in C++, so carried values that large
// have to become infinite by an explicit test. CurrentNW is not carried and keeps its full 1e308.
TEST(CalculateAdvanced, HugeValuesDoNotOverflowIntoUndefinedConversions) {
  const AdvancedPlanRecord A = Calculated(PlanWith({
      {"Current Age", "30", "1e300", "-1e300", "1e39", "1e308", "1e300", "", "", "1e300", "-1e39"},
  }));
  EXPECT_TRUE(std::isinf(A.Years[30].IntPct));
  EXPECT_TRUE(std::isinf(A.Years[30].nmSoc));
  EXPECT_EQ(+A.CurrentNW, 1e308);
  // Written as "not below 0" because a NaN passes this and would fail a >= 0 check; with infinite
  // inputs a NaN is allowed.
  for (const auto& y : A.Years) ASSERT_FALSE(y.EndNW < 0);

  // Just above the largest float a carried value still rounds to it, as a
  // float conversion does; only from halfway to the next power of two is it infinite.
  const AdvancedPlanRecord B = Calculated(PlanWith({
      {"Current Age", "30", "", "", "", "", "3.4028235e38", "-3.4028235e38", "3.4028236e38"},
  }));
  // The halfway point is about 3.40282357e38: 3.4028235e38 lies below it and rounds to the largest
  // float, 3.4028236e38 lies above it.
  EXPECT_EQ(+B.Years[30].nmSoc, static_cast<double>(std::numeric_limits<float>::max()));
  EXPECT_EQ(+B.Years[30].nmWrk, -static_cast<double>(std::numeric_limits<float>::max()));
  EXPECT_TRUE(std::isinf(B.Years[30].nmOth));
}

// Even rounds leave random bytes everywhere, so texts may lack a terminator. Odd rounds put
// readable but extreme texts on top, which reach the arithmetic behind the parsing. The fixed seed
// repeats the same records on every run.
TEST(CalculateAdvanced, HostileRecords) {
  std::mt19937_64 rng(1);
  const char* ages[] = {"30", "1e10", "-5", "45.5", "", "0", "100", "101", "-0.5", "1e999", "nan", "x"};
  const char* values[] = {"1e300", "-1e300", "1e39", "5", "", "1,000", "nan", "-0"};
  for (int round = 0; round < 100; ++round) {
    AdvancedPlanRecord A;
    auto* bytes = reinterpret_cast<unsigned char*>(&A);
    for (std::size_t i = 0; i < sizeof A; ++i) bytes[i] = static_cast<unsigned char>(rng());
    if (round % 2) {
      for (int i = 0; i < kLineCount; ++i) {
        PlanLine& L = A.Lines[i];
        const char* desc[] = {"now", "retire", "x"};
        StoreText(L.Desc, desc[rng() % 3]);
        StoreText(L.Age, ages[rng() % std::size(ages)]);
        // Treats the ten value texts as one run of 15-byte fields starting at IntPct, so this
        // depends on their order and size in PlanLine.
        char* f = L.IntPct;
        for (int c = 0; c < 10; ++c)
          std::strncpy(f + 15 * c, values[rng() % std::size(values)], 15);
      }
    }
    const AdvancedPlanRecord before = A;
    CalculateAdvanced(A);
    ASSERT_EQ(std::memcmp(A.Lines, before.Lines, sizeof A.Lines), 0);
    ASSERT_GE(+A.AgeNow, 1);
    ASSERT_LE(+A.AgeNow, 100);
    ASSERT_GE(+A.RetAge, 0);
    ASSERT_LE(+A.RetAge, 100);
    // 999 stands for a net worth that never reaches 0; otherwise the year must lie within the
    // projected ages.
    ASSERT_TRUE(A.ZeroYear == 999 || (A.ZeroYear >= A.AgeNow && A.ZeroYear <= 100));
    for (int k = 0; k <= 100; ++k) ASSERT_EQ(+A.Years[k].Age, k);
    // The row before the start holds the starting net worth as given.
    for (int k = A.AgeNow; k <= 100; ++k) ASSERT_FALSE(A.Years[k].EndNW < 0);
  }
}

}  // namespace
}  // namespace fundscape
