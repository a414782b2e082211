// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_layer.h"

#include <gtest/gtest.h>

#include "chart/chart_draw.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"

namespace fundscape {
namespace {

TextExtent FakeMeasure(ChartFont font, std::string_view text) {
  const int n = static_cast<int>(text.size());
  return font == ChartFont::Title ? TextExtent{10 * n, 19} : TextExtent{7 * n, 13};
}

template <typename T>
std::vector<std::pair<std::size_t, T>> ItemsOf(const ChartScene& scene) {
  std::vector<std::pair<std::size_t, T>> out;
  for (std::size_t i = 0; i < scene.items.size(); ++i)
    if (const T* p = std::get_if<T>(&scene.items[i])) out.emplace_back(i, *p);
  return out;
}

struct LayerFixture : ::testing::Test {
  BasicPlanRecord B{};
  AdvancedPlanRecord A{};
  SettingsVars settings;
  SuccessView view;
  bool on = true;
  static constexpr int W = 806, H = 296;

  LayerFixture() {
    ResetBasic(B);
    CalculateBasic(B);
  }
  ChartLayers Layers() {
    return SuccessLayers([this]() -> const SuccessView* { return on ? &view : nullptr; }, FakeMeasure);
  }
  ChartScene Draw(const ChartLayers& layers) {
    return DrawChart(ChartInputs{B, A, settings, 2026}, W, H, FakeMeasure, layers);
  }
  // A band whose every percentile is the plan's own net worth, times `times`.
  void BandOnThePlan(double times) {
    view.band.clear();
    for (int age = B.AgeNow; age <= 95; ++age) {
      const double v = B.Years[age].EndNW * times;
      view.band.push_back({age, v, v, v, v, v});
    }
  }
};

TEST_F(LayerFixture, WithNothingToShowThePictureIsTheOneWithoutLayers) {
  BandOnThePlan(3);
  view.lines = {"Success 91% (76\u201397%) \u00B7 33 historical windows"};
  on = false;
  EXPECT_EQ(Draw(Layers()), Draw({}));
}

TEST_F(LayerFixture, TheBandStandsBehindTheBarsOnTheirScale) {
  BandOnThePlan(1);
  const ChartScene scene = Draw(Layers());
  const auto polygons = ItemsOf<ChartPolygon>(scene);
  const auto medians = ItemsOf<ChartPolyline>(scene);
  ASSERT_EQ(polygons.size(), 2u);
  ASSERT_EQ(medians.size(), 1u);
  std::vector<ChartRect> bars;
  std::size_t firstBar = scene.items.size();
  for (const auto& [i, r] : ItemsOf<ChartRect>(scene)) {
    if (r.outline != kBlack) continue;
    bars.push_back(r);
    firstBar = std::min(firstBar, i);
  }
  EXPECT_LT(medians[0].first, firstBar);  // the whole layer is drawn first
  // Each bar's middle: the median touches the bar's top (both are the plan's net worth).
  ASSERT_GE(medians[0].second.points.size(), bars.size() + 2);
  for (std::size_t k = 0; k < bars.size(); ++k) {
    const ChartPoint p = medians[0].second.points[k + 1];
    EXPECT_EQ(p.x, (bars[k].left + bars[k].right) / 2) << k;
    EXPECT_EQ(p.y, bars[k].top) << k;
  }
}

TEST_F(LayerFixture, TheScaleReachesThe90thPercentileUnlessItIsFixed) {
  const auto ticks = [](const ChartScene& s) {
    std::vector<std::string> out;
    for (const auto& [i, t] : ItemsOf<ChartText>(s))
      if (t.font == ChartFont::AxisNumber && t.text.find(',') != std::string::npos) out.push_back(t.text);
    return out;
  };
  BandOnThePlan(3);
  EXPECT_NE(ticks(Draw(Layers())), ticks(Draw({})));
  settings.UseFixedScale = 1;
  EXPECT_EQ(ticks(Draw(Layers())), ticks(Draw({})));
}

TEST_F(LayerFixture, TheLinesSitInTheAnnotationArea) {
  view.lines = {"Success 91% (76\u201397%) \u00B7 33 historical windows", "Spending at 90%: $3,120/mo today"};
  const auto lineTexts = [&](const ChartScene& s) {
    std::vector<ChartText> out;
    for (const auto& [i, t] : ItemsOf<ChartText>(s))
      if (t.text == view.lines[0] || t.text == view.lines[1]) out.push_back(t);
    return out;
  };
  auto texts = lineTexts(Draw(Layers()));
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].x, kAnnotationLeft);
  EXPECT_EQ(texts[0].y, kSuccessLineBelowAnnotation);
  EXPECT_EQ(texts[0].colour, settings.cTitle);
  EXPECT_EQ(texts[1].y, 0);
  EXPECT_EQ(texts[1].x + FakeMeasure(ChartFont::Label, view.lines[1]).width, W - kChartRight);

  settings.ShowAnnotation = 0;
  texts = lineTexts(Draw(Layers()));
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].y, 0);
}

}  // namespace
}  // namespace fundscape
