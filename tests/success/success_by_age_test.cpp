// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_by_age.h"

#include <gtest/gtest.h>

#include "chart/chart_draw.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"
#include "success/success_layer.h"

namespace fundscape {
namespace {

// Tests the chart of survival by age, first drawn directly by DrawSuccessByAge and then through
// the layers handed to DrawChart. A made-up survival table and a text measure that depends only on
// string length keep the scenes repeatable without a real font. The first test picks shapes out of
// the scene by type and colour and compares their pixels; the second compares whole scenes while
// the setting and the result are switched on and off.
TextExtent FakeMeasure(ChartFont font, std::string_view text) {
  const int n = static_cast<int>(text.size());
  return font == ChartFont::Title ? TextExtent{10 * n, 19} : TextExtent{7 * n, 13};
}

SuccessView Survival() {
  SuccessView view;
  view.lines = {"Success 90% \u00B7 9 of 10 windows lasted", "to age 95; history 1928\u20132025, 60% stocks"};
  // Ten paths: one fails at 80; from 90 on, half are left.
  double left = 10;
  for (int age = 60; age <= 95; ++age) {
    int failures = age == 80 ? 1 : age == 90 ? 4 : 0;
    // Subtracted before the row is stored, so a row's share already counts its own failures: age
    // 80 holds 0.9 with 1 failure, age 90 holds 0.5 with 4.
    left -= failures;
    view.survival.push_back({age, left / 10, failures});
  }
  return view;
}

TEST(SuccessByAge, TheShareSolventIsALineAndTheFailuresAreBars) {
  const SettingsVars settings;
  constexpr int W = 806, H = 296;
  const ChartScene scene = DrawSuccessByAge(Survival(), settings, W, H, FakeMeasure);
  std::vector<ChartRect> bars;
  std::vector<ChartPolyline> lines;
  int plotTop = 0;
  for (const ChartItem& item : scene.items) {
    if (const auto* r = std::get_if<ChartRect>(&item); r != nullptr && r->fill == kFailureBars) bars.push_back(*r);
    if (const auto* l = std::get_if<ChartPolyline>(&item)) lines.push_back(*l);
    // The first vertical line in the scene is taken as the axis, and its y2 as the upper end; the
    // zero check keeps later vertical lines from replacing it.
    if (const auto* l = std::get_if<ChartLine>(&item); l != nullptr && plotTop == 0 && l->x1 == l->x2) plotTop = l->y2;
  }
  const int axisY = H - kChartBottom;
  ASSERT_EQ(bars.size(), 2u);
  // Against a count scale of 5: 1 and 4 failures.
  EXPECT_NEAR(bars[1].bottom - bars[1].top, 4 * (bars[0].bottom - bars[0].top), 2);
  ASSERT_EQ(lines.size(), 1u);
  // One point for each age from 60 to 95, with no extra points at the bar edges.
  ASSERT_EQ(lines[0].points.size(), 36u);
  EXPECT_EQ(lines[0].points.front().y, plotTop);                        // all solvent at 60
  EXPECT_NEAR(lines[0].points.back().y, (plotTop + axisY) / 2.0, 1);   // half at 95
  // The lines sit over the plot, below the title.
  for (const ChartItem& item : scene.items) {
    if (const auto* t = std::get_if<ChartText>(&item); t != nullptr && t->text.rfind("Success 90%", 0) == 0) {
      // 13 is the height FakeMeasure gives to text in fonts other than the title's.
      EXPECT_LT(t->y + 13, plotTop);
    }
  }
}

TEST(SuccessByAge, TheLayerReplacesTheChartOnlyWhenAskedAndThereIsAResult) {
  BasicPlanRecord B{};
  AdvancedPlanRecord A{};
  ResetBasic(B);
  CalculateBasic(B);
  SettingsVars settings;
  settings.success.Show = 1;
  SuccessView view = Survival();
  // The layers capture this pointer by reference, so the test can withdraw the result later
  // without building them again.
  const SuccessView* shown = &view;
  const ChartLayers layers = SuccessLayers([&] { return shown; }, FakeMeasure);
  const auto draw = [&] { return DrawChart(ChartInputs{B, A, settings, 2026}, 806, 296, FakeMeasure, layers); };
  const ChartScene netWorth = draw();
  settings.success.ByAge = 1;
  EXPECT_EQ(draw(), DrawSuccessByAge(view, settings, 806, 296, FakeMeasure));
  shown = nullptr;  // no result yet: the bars as usual
  EXPECT_EQ(draw(), DrawChart(ChartInputs{B, A, settings, 2026}, 806, 296, FakeMeasure, {}));
  settings.success.ByAge = 0;
  shown = &view;
  EXPECT_EQ(draw(), netWorth);
}

}  // namespace
}  // namespace fundscape
