/*
 * Checks the arithmetic behind the chart with fixed inputs and worked results. On the vertical
 * side, the value from ScaleTop goes into TickValue, and RoundUp supplies the ladder of round
 * numbers. On the horizontal side, a span of ages goes into HorizontalSpacing, whose result BarOf
 * and LabelLeft turn into pixels. One sample plan is built afresh by the tests that need it, so
 * changes to its fields do not leak between them.
 */
#include "chart/chart_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace fundscape {
namespace {

// A value equal to a step stays on it and one more moves up: 5000000 gives 5000000, 5000001 gives
// 10000000. Anything under 1000, zero and negative values included, gives 1000, so the result
// stays positive.
TEST(RoundUp, TakesTheFirstLadderStepNotBelowTheValue) {
  // The step after 2000000000 would be 3000000000, which int32_t cannot hold, so the largest
  // int32_t ends the ladder.
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t value;
    int32_t expected;
  };
  const Case cases[] = {
      {std::numeric_limits<int32_t>::min(), 1000},
      {-5, 1000},
      {0, 1000},
      {1000, 1000},
      {1001, 2000},
      {9001, 10000},
      {10000, 10000},
      {10001, 20000},
      {90001, 100000},
      {100001, 200000},
      {999999, 1000000},
      {1000001, 2000000},
      {3500000, 4000000},
      {4000001, 5000000},
      {5000000, 5000000},
      {5000001, 10000000},
      {10000000, 10000000},
      // Past the documented ladder: 2, 3, 4, 5 and 10 times each power of ten.
      {10000001, 20000000},
      {25000000, 30000000},
      {40000001, 50000000},
      {50000001, 100000000},
      {100000001, 200000000},
      {450000000, 500000000},
      {500000001, 1000000000},
      {1000000001, 2000000000},
      {2000000000, 2000000000},
      {2000000001, kMax},
      {kMax, kMax},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundUp(c.value), c.expected) << "value " << c.value;
}

// A plan from 60 to 100 whose net worth grows to 900000 at retirement (65) and
// runs out at 85.
ChartPlan SamplePlan() {
  ChartPlan plan;
  plan.title = "Sample";
  plan.AgeNow = 60;
  plan.RetAge = 65;
  plan.CurrentNW = 500000;
  plan.autoFrom = plan.RetAge;
  plan.ZeroYear = 85;
  for (int age = 60; age <= 100; ++age) {
    // Five years at 80000 lift 500000 to 900000 at 65; twenty years at 45000 then use it up
    // exactly at 85.
    double nw = age <= 65 ? 500000 + 80000.0 * (age - 60) : 900000 - 45000.0 * (age - 65);
    // Without this floor the falling line would reach -675000 at 100.
    plan.EndNW[age] = nw > 0 ? nw : 0;
    // Reads the entry written in the previous pass, so the ages must be filled in rising order.
    plan.StartNW[age] = age == 60 ? 500000 : plan.EndNW[age - 1];
  }
  return plan;
}

TEST(ChartScale, ScaleTopAndTickValue) {
  SettingsVars s;
  ChartPlan plan = SamplePlan();
  EXPECT_EQ(ScaleTop(plan, s), 900000);
  // Agrees with a fifth of the top taken up the ladder: 900000 / 5 is 180000, which gives 200000.
  EXPECT_EQ(TickValue(ScaleTop(plan, s)), 200000);

  // Ages before the current age do not count; the current net worth does.
  plan.EndNW[10] = 1e9;
  // Above the plan's peak of 900000, so it sets the top; the fraction is lost in the whole-number
  // result.
  plan.CurrentNW = 1200000.4;
  EXPECT_EQ(ScaleTop(plan, s), 1200000);

  // The fixed scale now replaces the 1200000 that the plan itself would give.
  s.UseFixedScale = 1;
  s.FixedScale = 5000000;
  EXPECT_EQ(TickValue(ScaleTop(plan, s)), 1000000);
}

TEST(ChartScale, HugeNetWorthSaturatesAndNeverGivesAZeroTick) {
  SettingsVars s;
  ChartPlan plan = SamplePlan();
  plan.EndNW[70] = 1e15;
  // NaN compares false with every number, so this entry must not displace the huge value one age
  // earlier.
  plan.EndNW[71] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(ScaleTop(plan, s), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(TickValue(ScaleTop(plan, s)), 500000000);
  EXPECT_GT(TickValue(0), 0);
  EXPECT_GT(TickValue(std::numeric_limits<int32_t>::min()), 0);

  // A value that overflowed to infinity is as large as any, not 0.
  plan = SamplePlan();
  plan.EndNW[80] = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ScaleTop(plan, s), std::numeric_limits<int32_t>::max());
}

// The results agree with taking 100 off the height and dividing by five in whole numbers: 377
// leaves 277, which gives 55.
TEST(ChartScale, TickSpacingFollowsTheHeight) {
  EXPECT_EQ(TickSpacing(350), 50);
  EXPECT_EQ(TickSpacing(377), 55);
  EXPECT_EQ(TickSpacing(250), 30);
}

// Both records are zero at 50 and again from 80 on. The basic search starts at 65 and misses the
// early zero; the advanced one starts at 30 and stops there.
TEST(ChartScale, AutoYearStartsAtRetirementForBasicAndAtTheCurrentAgeForAdvanced) {
  SettingsVars s;
  s.LastYear = 90;
  BasicPlanRecord B{};
  AdvancedPlanRecord A{};
  B.AgeNow = A.AgeNow = 30;
  B.RetAge = A.RetAge = 65;
  for (int age = 30; age <= 100; ++age) {
    const double nw = (age == 50 || age >= 80) ? 0.0 : 1000.0;
    B.Years[age].EndNW = nw;
    A.Years[age].EndNW = nw;
  }
  EXPECT_EQ(AutoYear(B, s), 80);
  EXPECT_EQ(AutoYear(A, s), 50);

  for (int age = 0; age <= 100; ++age) B.Years[age].EndNW = 1000;
  EXPECT_EQ(AutoYear(B, s), 90) << "no zero: LastYear";
  B.RetAge = 1000;
  EXPECT_EQ(AutoYear(B, s), 90);
  // A start below the table has to be raised to 0, and the zero at age 0 proves that this entry is
  // still looked at.
  B.RetAge = -40;
  B.Years[0].EndNW = 0;
  EXPECT_EQ(AutoYear(B, s), 0);
}

// GraphContent 1 ends the span one year before retirement, 2 starts at the current age and 3 at
// retirement. Other values give the single age 0, which is not an empty span. In the last row,
// subtracting one from the smallest int32_t would overflow.
TEST(ChartScale, SpanByGraphContentStaysInsideTheTable) {
  struct Case {
    const char* name;
    int graphContent, autoLast, lastYear, ageNow, retAge;
    int first, last;  // last < first: empty
  };
  // SamplePlan runs out at 85.
  const Case cases[] = {
      {"before retirement", 1, 1, 100, 60, 65, 60, 64},
      {"all years, auto", 2, 1, 100, 60, 65, 60, 85},
      {"all years, LastYear", 2, 0, 90, 60, 65, 60, 90},
      {"in retirement", 3, 1, 100, 60, 65, 65, 85},
      {"other value", 0, 1, 100, 60, 65, 0, 0},
      {"other value 4", 4, 0, 90, 60, 65, 0, 0},
      {"retire now", 1, 1, 100, 60, 60, 0, -1},
      {"LastYear 1000", 2, 0, 1000, 60, 65, 60, 100},
      {"LastYear -5", 2, 0, -5, 60, 65, 0, -1},
      {"LastYear below age", 3, 0, 62, 60, 65, 0, -1},
      {"negative age", 2, 0, 100, -5, 65, 0, 100},
      {"retirement past 100", 3, 0, 100, 60, 150, 0, -1},
      {"retirement below 0", 3, 0, 100, 60, -3, 0, 100},
      {"extreme retirement", 1, 0, 100, 60, std::numeric_limits<int32_t>::min(), 0, -1},
  };
  for (const Case& c : cases) {
    SettingsVars s;
    s.GraphContent = c.graphContent;
    s.AutoLast = c.autoLast;
    s.LastYear = c.lastYear;
    ChartPlan plan = SamplePlan();
    plan.AgeNow = c.ageNow;
    plan.RetAge = c.retAge;
    const ChartSpan span = SpanOfAges(plan, s);
    // Rows without ages are judged by empty() alone, so the bounds of an empty span are left open.
    if (c.last < c.first) {
      EXPECT_TRUE(span.empty()) << c.name;
    } else {
      EXPECT_EQ(span.first, c.first) << c.name;
      EXPECT_EQ(span.last, c.last) << c.name;
    }
    if (!span.empty()) {
      EXPECT_GE(span.first, 0) << c.name;
      EXPECT_LE(span.last, 100) << c.name;
    }
  }
}

// AutoYear returns LastYear unchanged when no zero is found, even 150; the limit of 100 is applied
// by SpanOfAges.
TEST(ChartScale, AutoYearPastTheTableIsClampedIntoIt) {
  SettingsVars s;
  s.AutoLast = 1;
  s.LastYear = 150;
  ChartPlan plan = SamplePlan();
  for (double& nw : plan.EndNW) nw = 1000;
  EXPECT_EQ(AutoYear(plan, s), 150);
  EXPECT_EQ(SpanOfAges(plan, s).last, 100);
}

TEST(ChartScale, SpacingAndBarEdgesForAKnownWidth) {
  // 800 wide, "99" 14 wide, ages 30 to 100: label pitch 17, slot 675 / 71 -> 10,
  // label interval 2, bar pitch 8.5.
  const ChartSpan span{30, 100};
  const ChartSpacing sp = HorizontalSpacing(800, 14, span);
  EXPECT_EQ(sp.labelPitch, 17);
  EXPECT_EQ(sp.slot, 10);
  // Agrees with 17 / 10 + 1 in whole numbers; the bar pitch is then 17 / 2.
  EXPECT_EQ(sp.labelInterval, 2);
  EXPECT_DOUBLE_EQ(sp.barPitch, 8.5);
  struct Edge {
    int age, left, right;
  };
  // Left edges follow 75 + 8.5 per age and right edges lie 4.25 further on. Ties go to the even
  // number: 83.5 becomes 84, but 100.5 becomes 100.
  const Edge edges[] = {{30, 75, 79}, {31, 84, 88}, {32, 92, 96}, {33, 100, 105}, {100, 670, 674}};
  for (const Edge& e : edges) {
    const BarEdges b = BarOf(sp, span, e.age);
    EXPECT_EQ(b.left, e.left) << "age " << e.age;
    EXPECT_EQ(b.right, e.right) << "age " << e.age;
  }
  // The second argument counts labels, not ages: label 10 stands at 72 + 10 * 17.
  EXPECT_EQ(LabelLeft(sp, 0), 72);
  EXPECT_EQ(LabelLeft(sp, 1), 89);
  EXPECT_EQ(LabelLeft(sp, 10), 242);
}

// The slot now exceeds the label pitch, yet the bars stay 17 apart and do not spread to fill the
// width.
TEST(ChartScale, WideChartLabelsEveryAge) {
  const ChartSpacing sp = HorizontalSpacing(1920, 14, ChartSpan{30, 100});
  EXPECT_EQ(sp.labelInterval, 1);
  EXPECT_DOUBLE_EQ(sp.barPitch, 17);
}

TEST(ChartScale, NarrowChartStillDrawsEveryAge) {
  const ChartSpan span{0, 100};
  for (int width : {130, 100, 0, -50}) {
    const ChartSpacing sp = HorizontalSpacing(width, 14, span);
    EXPECT_EQ(sp.slot, 1) << width;
    EXPECT_EQ(sp.labelInterval, 18) << width;
    EXPECT_LT(sp.barPitch, 1) << width;
    for (int age = 0; age <= 100; ++age) {
      const BarEdges b = BarOf(sp, span, age);
      // With a pitch below one pixel both edges could round to the same column, and the bar would
      // vanish.
      EXPECT_GE(b.right - b.left, 1) << "age " << age;
    }
    // Labels stand a label pitch apart, wider than the "99" they hold.
    EXPECT_GT(LabelLeft(sp, 1) - LabelLeft(sp, 0), 14);
  }
}

// With no ages to share the width, a plain division by their count would be a division by zero.
TEST(ChartScale, EmptySpanSpacingIsFinite) {
  const ChartSpacing sp = HorizontalSpacing(800, 14, ChartSpan{});
  EXPECT_GE(sp.labelInterval, 1);
  EXPECT_TRUE(std::isfinite(sp.barPitch));
}

}  // namespace
}  // namespace fundscape
