// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_spending.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "chart/chart_draw.h"
#include "model/advanced_calc.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"
#include "storage/plan_block.h"
#include "success/success_by_age.h"
#include "success/success_layer.h"
#include "success/success_text.h"

namespace fundscape {
namespace {

TextExtent FakeMeasure(ChartFont font, std::string_view text) {
  const int n = static_cast<int>(text.size());
  return font == ChartFont::Title ? TextExtent{10 * n, 19} : TextExtent{7 * n, 13};
}

// Copies the items of one type out of the scene's variants and keeps their drawing order, which
// the band test relies on when it takes the first polygon as the outer one.
template <typename T>
std::vector<T> ItemsOf(const ChartScene& scene) {
  std::vector<T> out;
  for (const ChartItem& item : scene.items)
    if (const T* p = std::get_if<T>(&item)) out.push_back(*p);
  return out;
}

// The whole text must match, so a label that merely contains the words does not count.
bool HasText(const ChartScene& scene, const std::string& text) {
  for (const ChartText& t : ItemsOf<ChartText>(scene))
    if (t.text == text) return true;
  return false;
}

// A plan of 1 % inflation a year from 60, spending 2,000 a month from 65.
ChartPlan Plan() {
  ChartPlan plan;
  double d = 1;
  for (int age = 0; age <= kLastAge; ++age) {
    // The age of 60 itself keeps a deflator of 1, so the age of 65 has five years of inflation:
    // 1.01 to the fifth, about 1.051.
    if (age > 60) d *= 1.01;
    plan.deflator[age] = d;
    // Held in each year's dollars: about 2,102 at 65. Divided by the deflator it is 2,000 at every
    // age from 65, the flat line the tests expect in today's dollars.
    plan.spending[age] = age >= 65 ? 2000 * d : 0;
  }
  return plan;
}

// Spending percentiles from 65 to 95, today's dollars a month: 1,000 to 3,000
// around the plan's 2,000, with the 25th and 75th at 1,500 and 2,500.
SuccessView Spending() {
  SuccessView view;
  view.lines = {"Success 90% \u00B7 9 of 10 windows lasted", "to age 95; history 1928\u20132025, 60% stocks"};
  view.successAge = 95;
  view.spendingFigures = true;
  // Both ends count, so this makes 31 ages. The entry at index i is for age 65 + i.
  for (int age = 65; age <= 95; ++age) view.spending.push_back({age, 1000, 1500, 2000, 2500, 3000});
  return view;
}

TEST(SpendingByAge, TheFiguresShowInTodaysOrTheBarsDollarsWithThePlansOwn) {
  const ChartPlan plan = Plan();
  SuccessView view = Spending();
  // Index 1 is the age of 66. Without its median the whole age must drop out, which leaves 30 of
  // the 31 and moves 67 up to index 1.
  view.spending[1].p50 = std::numeric_limits<double>::quiet_NaN();  // no figure: left out
  const SpendingShown today = SpendingShownOf(view, plan, true);
  ASSERT_EQ(today.band.size(), 30u);
  // The plan's figures run parallel to the band by index, so the age left out of one must be left
  // out of the other too.
  ASSERT_EQ(today.plan.size(), 30u);
  EXPECT_EQ(today.band[1].age, 67);
  for (std::size_t i = 0; i < today.band.size(); ++i) {
    EXPECT_EQ(today.band[i].p10, 1000);
    EXPECT_NEAR(today.plan[i], 2000, 1e-9);
  }
  // The bars' dollars: each age's figures times the plan's inflation to it.
  const SpendingShown then = SpendingShownOf(view, plan, false);
  ASSERT_EQ(then.band.size(), 30u);
  // Thirty-five years at 1 %, about 1.417: the 90th percentile of 3,000 becomes about 4,250 and
  // the plan's 2,000 about 2,833.
  const double d95 = plan.deflator[95];
  EXPECT_NEAR(then.band.back().p90, 3000 * d95, 1e-6);
  EXPECT_NEAR(then.plan.back(), 2000 * d95, 1e-6);
  EXPECT_NEAR(then.band.front().p50, 2000 * plan.deflator[65], 1e-6);
}

TEST(SpendingByAge, WhatShowsWithoutABand) {
  SuccessView notComputable;
  notComputable.lines = {NotComputableLineText("the data covers 98 years, the plan needs 101")};
  SuccessView partial = Spending();
  partial.spending.clear();
  // An empty spending list alone does not tell why it is empty. This view has no figures yet and
  // must say it waits, while the next one keeps spendingFigures set and must say that no year
  // qualifies.
  partial.spendingFigures = false;
  partial.partial = true;
  SuccessView noYears = Spending();
  noYears.spending.clear();
  noYears.successAge = 70;  // retiring at 75
  const SuccessView full = Spending();
  struct Case {
    const char* what;
    const SuccessView* view;
    // The words expected in place of the band; nullopt stands for a view that has a band to draw.
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"no result yet", nullptr, kSpendingWaitText},
      {"a run that cannot be computed", &notComputable, kSpendingNoResultText},
      {"a refining round, which has no spending figures", &partial, kSpendingWaitText},
      {"no retirement year up to the success age", &noYears, "No retirement year up to age 70: no spending to show"},
      {"a band", &full, std::nullopt},
  };
  const ChartPlan plan = Plan();
  SettingsVars settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SpendingMissingText(c.view), c.text);
    const ChartScene scene = DrawSpendingByAge(c.view, plan, settings, 806, 296, FakeMeasure);
    // Polygons are the mark of a band, so they must be there exactly when no message is expected.
    EXPECT_EQ(ItemsOf<ChartPolygon>(scene).empty(), c.text.has_value());
    if (c.text) {
      // Said on the plot, and to a screen reader in the same words.
      EXPECT_TRUE(HasText(scene, *c.text));
      EXPECT_EQ(SpendingDescriptionText(c.view, plan, true), *c.text);
    }
    // The lines of the result stay on the chart even when the band is missing. With no view there
    // are none to look for.
    if (c.view != nullptr) {
      for (const std::string& line : c.view->lines) EXPECT_TRUE(HasText(scene, line)) << line;
    }
  }
}

// The expected ticks are 1, 2, 2.5 or 5 times a power of ten, the smallest such step whose fifth
// tick reaches the top. For 5,000 a step of 1,000 is just enough, 5,001 needs 2,000, and 12,600
// passes 5 x 2,500 = 12,500 and so needs 5,000. A top of 0 or 3, or one that is not a number, gets
// a tick of 1.
TEST(SpendingByAge, ATickOfFiveThatReachesTheTop) {
  const std::pair<double, double> cases[] = {{0, 1},         {3, 1},           {12, 2.5},       {5000, 1000},
                                             {5001, 2000},   {10500, 2500},    {12600, 5000}, {3000, 1000},
                                             {2600, 1000},   {900, 200},       {1e9, 2e8},    {std::nan(""), 1}};
  for (const auto& [top, tick] : cases) {
    EXPECT_DOUBLE_EQ(SpendingTick(top), tick) << top;
    // A comparison with NaN is false, so the bound can be checked for finite tops only.
    if (std::isfinite(top)) {
      EXPECT_GE(5 * SpendingTick(top), top) << top;
    }
  }
}

TEST(SpendingByAge, TheBandTheMedianAndThePlansLineStandOnTheDollarScale) {
  SettingsVars settings;
  settings.success.TodayDollars = 1;
  constexpr int W = 806, H = 296;
  const SuccessView view = Spending();
  const ChartScene scene = DrawSpendingByAge(&view, Plan(), settings, W, H, FakeMeasure);
  const auto polygons = ItemsOf<ChartPolygon>(scene);
  // The order matters as well as the number: the inner band comes second so that it is painted
  // over the outer one.
  ASSERT_EQ(polygons.size(), 2u);
  EXPECT_EQ(polygons[0].fill, kBandOuter);
  EXPECT_EQ(polygons[1].fill, kBandInner);
  std::vector<ChartPolyline> median, own;
  // Whatever is not in the colour of the plan's line lands in median, so the size check below also
  // proves that no other polyline is drawn.
  for (const ChartPolyline& l : ItemsOf<ChartPolyline>(scene)) (l.colour == kPlanSpendingLine ? own : median).push_back(l);
  ASSERT_EQ(median.size(), 1u);
  ASSERT_EQ(own.size(), 1u);
  ASSERT_EQ(own[0].points.size(), 31u);  // a point an age, 65 to 95

  // The top, 3,000, takes ticks of 1,000: "$1,000" .. "$5,000", the rows of
  // $2,000 and $3,000 two and three ticks above the axis.
  const int axisY = H - kChartBottom;
  std::map<std::string, int> tickRows;
  // A tick label has a digit after the dollar sign, while the unit "$ a month" has a space there
  // and is passed over. The size is tested first because the second character is read. Adding half
  // of the 13 pixels of text height gives the middle of the label, the row of its tick.
  for (const ChartText& t : ItemsOf<ChartText>(scene))
    if (t.text.size() > 1 && t.text[0] == '$' && t.text[1] != ' ') tickRows[t.text] = t.y + 13 / 2;
  ASSERT_EQ(tickRows.size(), 5u);
  const int twoThousand = tickRows.at("$2,000");
  // On a linear scale from zero, $2,000 stands twice as far above the axis as $1,000. The
  // tolerance leaves room for whole pixels.
  EXPECT_NEAR(axisY - twoThousand, 2 * (axisY - tickRows.at("$1,000")), 2);
  for (const ChartPoint& p : own[0].points) EXPECT_NEAR(p.y, twoThousand, 1);
  for (std::size_t i = 1; i + 1 < median[0].points.size(); ++i) EXPECT_NEAR(median[0].points[i].y, twoThousand, 1);
  int highest = axisY;
  // Rows are counted downwards, so the smallest y is the highest point of the band, the 90th
  // percentile.
  for (const ChartPoint& p : polygons[0].points) highest = std::min(highest, p.y);
  EXPECT_NEAR(highest, tickRows.at("$3,000"), 1);
  // The scale's unit, the legend's names and the title, all in words.
  for (const char* t : {"$ a month, today's dollars", kSpendingLegendBand, kSpendingLegendInner, kSpendingLegendMedian,
                        kSpendingLegendPlan, kSpendingByAgeTitle})
    EXPECT_TRUE(HasText(scene, t)) << t;
  // The success lines stand above the plot.
  int plotTop = axisY;
  // The vertical lines give the plot's upper edge: the least y that one of them reaches.
  for (const ChartLine& l : ItemsOf<ChartLine>(scene))
    if (l.x1 == l.x2) plotTop = std::min(plotTop, std::min(l.y1, l.y2));
  for (const ChartText& t : ItemsOf<ChartText>(scene))
    if (t.text.rfind("Success 90%", 0) == 0 || t.text.rfind("to age 95", 0) == 0) {
      // The y of a text is its top, so its bottom edge, 13 pixels lower, is what must clear the
      // plot.
      EXPECT_LT(t.y + 13, plotTop);
    }

  // Each year's dollars: the unit says so, and the plan's line rises with inflation.
  settings.success.TodayDollars = 0;
  const ChartScene then = DrawSpendingByAge(&view, Plan(), settings, W, H, FakeMeasure);
  EXPECT_TRUE(HasText(then, "$ a month, each year's dollars"));
  for (const ChartPolyline& l : ItemsOf<ChartPolyline>(then)) {
    if (l.colour == kPlanSpendingLine) {
      // A smaller y is higher on the screen: the line must end more than ten pixels above its
      // start.
      EXPECT_LT(l.points.back().y, l.points.front().y - 10);
    }
  }
}

TEST(SpendingByAge, ASurfaceTooSmallForAPlotStillDrawsWithinItself) {
  const SettingsVars settings;
  const SuccessView view = Spending();
  for (const auto& [W, H] : {std::pair{806, 60}, std::pair{120, 90}, std::pair{1, 1}, std::pair{0, 0}}) {
    SCOPED_TRACE(std::to_string(W) + " x " + std::to_string(H));
    const ChartScene scene = DrawSpendingByAge(&view, Plan(), settings, W, H, FakeMeasure);
    for (const ChartPolyline& l : ItemsOf<ChartPolyline>(scene))
      for (const ChartPoint& p : l.points) {
        // On a low surface the bottom edge, H - kChartBottom, can come out above kChartTop. Taking
        // the lesser and the greater of the two keeps the allowed range in order either way.
        EXPECT_GE(p.y, std::min(kChartTop, H - kChartBottom));
        EXPECT_LE(p.y, std::max(kChartTop, H - kChartBottom));
      }
  }
}

TEST(SpendingByAge, TheDescriptionSaysTheFiguresAtTheRetirementAndTheSuccessAge) {
  SuccessView view = Spending();
  // Only the last age is changed, so the two halves of the sentence must differ, and 900.4 shows
  // that amounts are rounded to whole dollars.
  view.spending.back() = {95, 900.4, 1200, 1800, 2400, 2950};
  EXPECT_EQ(SpendingDescriptionText(&view, Plan(), true),
            "Spending by Age, a month in today's dollars: at 65 median $2,000, 10th to 90th percentile $1,000 to "
            "$3,000, your plan $2,000; at 95 median $1,800, 10th to 90th percentile $900 to $2,950, your plan $2,000. "
            "The band is the 10th to 90th percentile, darker the 25th to 75th; the blue line the median, the red "
            "line your plan's own spending.");
  // In each year's dollars: 1 % a year from 60.
  const std::string then = SpendingDescriptionText(&view, Plan(), false);
  // 2,000 times 1.01 to the fifth is 2,102.02, shown as $2,102.
  EXPECT_NE(then.find("a month in each year's dollars: at 65 median $2,102,"), std::string::npos) << then;
  // One retirement year: said once.
  view.spending.resize(1);
  // The search takes in "at", because the sentence about the colours has a semicolon of its own.
  EXPECT_EQ(SpendingDescriptionText(&view, Plan(), true).find("; at "), std::string::npos);
}

TEST(SpendingByAge, TheLayerShowsItOnSpendingAndSuccessByAgeTakesThePlaceOfEitherSide) {
  BasicPlanRecord B{};
  AdvancedPlanRecord A{};
  ResetBasic(B);
  CalculateBasic(B);
  SettingsVars settings;
  settings.success.Show = 1;
  SuccessView view = Spending();
  // Success by Age draws from band and survival, not from spending, so the view needs both kinds
  // of data for the switches to have something to choose between.
  for (int age = 30; age <= 95; ++age) view.band.push_back({age, 1, 2, 3, 4, 5});
  view.survival.push_back({95, 0.9, 1});
  const SuccessView* shown = &view;
  // The lambda holds shown by reference, so pointing it elsewhere later changes what the same
  // layers draw, with no need to build them again.
  const ChartLayers layers = SuccessLayers([&] { return shown; }, FakeMeasure);
  // Reads the settings at the time of the call, so each switch set below takes effect at the next
  // draw.
  const auto draw = [&] { return DrawChart(ChartInputs{B, A, settings, 2026}, 806, 296, FakeMeasure, layers); };
  const ChartPlan plan = BasicChartPlan(B, settings);
  // The scene with both views off, kept to compare with once the switches are back at 0.
  const ChartScene netWorth = draw();
  settings.success.Spending = 1;
  EXPECT_EQ(draw(), DrawSpendingByAge(&view, plan, settings, 806, 296, FakeMeasure));
  // No result yet: the Spending frame, saying it waits.
  shown = nullptr;
  EXPECT_TRUE(HasText(draw(), kSpendingWaitText));
  shown = &view;
  settings.success.ByAge = 1;
  // Both switches are on here, and Success by Age wins over Spending.
  EXPECT_EQ(draw(), DrawSuccessByAge(view, settings, 806, 296, FakeMeasure));
  settings.success.Spending = 0;
  EXPECT_EQ(draw(), DrawSuccessByAge(view, settings, 806, 296, FakeMeasure));
  settings.success.ByAge = 0;
  EXPECT_EQ(draw(), netWorth);
  // The success rate off (and so no result): the bars, whatever the switch.
  settings.success.Show = 0;
  shown = nullptr;
  settings.success.Spending = 1;
  EXPECT_EQ(draw(), DrawChart(ChartInputs{B, A, settings, 2026}, 806, 296, FakeMeasure, {}));
}

// With the plan's own inflation on every path and its spending every year,
// each percentile of the spending is the plan's own line: the line the chart
// takes from the projection is what the engine spends, lump sums left out.
TEST(SpendingByAge, ThePlansOwnLineIsWhatTheEngineSpendsOnThePlansOwnPath) {
  SuccessSettings settings;
  settings.method = SuccessMethod::Lognormal;
  // With no spread each path follows the same returns, so the percentiles fall together and the
  // fewest paths allowed are enough.
  settings.volatility = 0;
  settings.paths = kMinSuccessPaths;
  const PlanExtension ext = ExtensionFromSettings(settings);
  BasicPlanRecord B{};
  ResetBasic(B);
  CalculateBasic(B);
  AdvancedPlanRecord A{};
  Example2(A);  // Alt Exp from 65 at its own inflation, lump sums at 68 and 70
  CalculateAdvanced(A);
  SettingsVars vars;
  vars.success = settings;
  struct Case {
    const char* what;
    SuccessJob job;
    ChartPlan plan;
  };
  const Case cases[] = {{"Basic", MakeSuccessJob(B, ext, settings), BasicChartPlan(B, vars)},
                        {"Advanced", MakeSuccessJob(A, ext, settings), AdvancedChartPlan(A, vars)}};
  // Taken by value because the job's options are changed below while the table is const.
  for (Case c : cases) {
    SCOPED_TRACE(c.what);
    // Has to come before the run, since the options decide whether the engine collects spending by
    // age.
    AskSpendingFigures(c.job.options);
    ASSERT_TRUE(c.job.options.spendingFigures);
    const SimResult r = RunSuccessJob(c.job, {});
    ASSERT_TRUE(r.computable) << r.reason;
    const SuccessView view = ViewOf(r, settings, 0, c.job.facts);
    ASSERT_TRUE(view.spendingFigures);
    // The plan's own spending every year: no figures line of a rule.
    EXPECT_EQ(view.lines.size(), 2u);
    ASSERT_EQ(view.spending.size(), 31u);  // 65 to 95
    EXPECT_EQ(view.spending.front().age, 65);
    for (bool today : {true, false}) {
      const SpendingShown shown = SpendingShownOf(view, c.plan, today);
      ASSERT_EQ(shown.band.size(), 31u);
      for (std::size_t i = 0; i < shown.band.size(); ++i) {
        // Relative to the amount: for 2,000 a month it allows 0.002.
        const double tolerance = 1e-6 * shown.plan[i];
        // Without this, a band and a plan that were both zero would agree and prove nothing.
        EXPECT_GT(shown.plan[i], 0);
        // With the 10th and the 90th percentile both on the plan's line, those between them have
        // no room to differ.
        EXPECT_NEAR(shown.band[i].p10, shown.plan[i], tolerance) << shown.band[i].age;
        EXPECT_NEAR(shown.band[i].p90, shown.plan[i], tolerance) << shown.band[i].age;
      }
    }
  }
}

TEST(SpendingByAge, TheRunAsksForTheFiguresOnlyWhereNoRuleGivesThem) {
  struct Case {
    const char* rule;
    double minimum;
    bool asks;
  };
  // Only a constant rule with no minimum leaves the figures to be asked for; a minimum of 500 or
  // another rule is enough to turn that off.
  const Case cases[] = {{"constant", 0, true}, {"constant", 500, false}, {"percent", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    SimOptions o;
    o.rule = DefaultSpendingRule(*ParseSpendingRule(c.rule));
    o.minSpending = c.minimum;
    AskSpendingFigures(o);
    EXPECT_EQ(o.spendingFigures, c.asks);
  }
  // And the line of a rule's figures comes with a rule or a minimum only.
  BasicPlanRecord B{};
  ResetBasic(B);
  CalculateBasic(B);
  const SuccessSettings settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    PlanExtension ext = ExtensionFromSettings(settings);
    ext.spending.rule = c.rule;
    ext.spending.minSpending = c.minimum;
    SuccessJob job = MakeSuccessJob(B, ext, settings);
    AskSpendingFigures(job.options);
    const SuccessView view = ViewOf(RunSuccessJob(job, {}), settings, 0, job.facts);
    // Holds in all three cases, whether the figures were asked for or came with the rule.
    EXPECT_TRUE(view.spendingFigures);
    bool figuresLine = false;
    // A match at position 0 only, so the words must open the line.
    for (const std::string& line : view.lines) figuresLine = figuresLine || line.rfind("Spending: median", 0) == 0;
    EXPECT_EQ(figuresLine, !c.asks);
  }
}

}  // namespace
}  // namespace fundscape
