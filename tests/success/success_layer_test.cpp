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

std::vector<ChartRect> Bars(const ChartScene& scene) {
  std::vector<ChartRect> bars;
  for (const auto& [i, r] : ItemsOf<ChartRect>(scene))
    if (r.outline == kBlack) bars.push_back(r);
  return bars;
}

// The plot's top: the vertical axis's upper end.
int PlotTopOf(const ChartScene& scene) {
  const auto lines = ItemsOf<ChartLine>(scene);
  return lines.empty() ? 0 : lines.front().second.y2;
}

struct LayerFixture : ::testing::Test {
  BasicPlanRecord B{};
  AdvancedPlanRecord A{};
  SettingsVars settings;
  SuccessView view;
  bool on = true;
  int W = 806, H = 296;

  LayerFixture() {
    ResetBasic(B);
    CalculateBasic(B);
    settings.success.Show = 1;
    view.successAge = 95;
  }
  ChartLayers Layers() {
    return SuccessLayers([this]() -> const SuccessView* { return on ? &view : nullptr; }, FakeMeasure);
  }
  ChartScene Draw(const ChartLayers& layers) {
    return DrawChart(ChartInputs{B, A, settings, 2026}, W, H, FakeMeasure, layers);
  }
  // A band (in today's dollars, as a run gives it) whose every percentile is
  // the plan's own net worth times `times`, to the success age.
  void BandOnThePlan(double times, int last = 95) {
    const ChartPlan plan = BasicChartPlan(B, settings);
    view.band.clear();
    for (int age = B.AgeNow; age <= last; ++age) {
      const double v = B.Years[age].EndNW / plan.deflator[age] * times;
      view.band.push_back({age, v, v, v, v, v});
    }
    view.scaleBand = view.band;
  }
};

TEST_F(LayerFixture, WithNothingToShowThePictureIsTheOneWithoutLayers) {
  BandOnThePlan(3);
  view.lines = {"Success 91% \u00B7 30 of 33 windows lasted"};
  on = false;
  EXPECT_EQ(Draw(Layers()), Draw({}));
}

TEST_F(LayerFixture, TheBandIsInTheBarsDollarsEitherWay) {
  BandOnThePlan(1);
  for (int today : {0, 1}) {
    settings.success.TodayDollars = today;
    const ChartScene scene = Draw(Layers());
    const auto medians = ItemsOf<ChartPolyline>(scene);
    ASSERT_EQ(ItemsOf<ChartPolygon>(scene).size(), 2u);
    ASSERT_EQ(medians.size(), 1u);
    const std::vector<ChartRect> bars = Bars(scene);
    std::size_t firstBar = scene.items.size();
    for (const auto& [i, r] : ItemsOf<ChartRect>(scene))
      if (r.outline == kBlack) firstBar = std::min(firstBar, i);
    EXPECT_LT(medians[0].first, firstBar);  // the whole band is drawn first
    // The median touches each bar's top: both are the plan's net worth, in the same dollars.
    ASSERT_GE(medians[0].second.points.size(), bars.size() + 2);
    for (std::size_t k = 0; k < bars.size(); ++k) {
      const ChartPoint p = medians[0].second.points[k + 1];
      EXPECT_EQ(p.x, (bars[k].left + bars[k].right) / 2) << k;
      EXPECT_NEAR(p.y, bars[k].top, 1) << "today " << today << " bar " << k;
    }
  }
}

TEST_F(LayerFixture, TheSpanReachesTheSuccessAgeWithAMarker) {
  settings.AutoLast = 1;  // the plan's own span ends at its zero year
  BandOnThePlan(1);
  const auto barsWithout = Bars(Draw({})).size();
  const ChartScene scene = Draw(Layers());
  const auto bars = Bars(scene);
  EXPECT_EQ(static_cast<int>(bars.size()), 95 - B.AgeNow + 1);
  EXPECT_GT(bars.size(), barsWithout);
  // The marker stands at the success age's bar, from the plot's top to the axis.
  bool marked = false;
  const ChartRect last = bars.back();
  for (const auto& [i, l] : ItemsOf<ChartLine>(scene))
    if (l.colour == kSuccessAgeMarker && l.x1 == l.x2 && l.x1 == (last.left + last.right) / 2 &&
        l.y2 == H - kChartBottom)
      marked = true;
  EXPECT_TRUE(marked);
}

TEST_F(LayerFixture, TheScaleCountsOnlyTheAgesDrawnAndKeepsTheBarsReadable) {
  const auto tallest = [](const ChartScene& s) {
    int h = 0;
    for (const ChartRect& r : Bars(s)) h = std::max(h, r.bottom - r.top);
    return h;
  };
  // Far beyond the drawn span the band may be anything: the picture is the same.
  settings.LastYear = 90;
  settings.AutoLast = 0;
  settings.GraphContent = 1;  // the years before retirement: the span does not reach the success age
  BandOnThePlan(1);
  const ChartScene small = Draw(Layers());
  for (BandColumn& c : view.scaleBand)
    if (c.age >= B.RetAge) c.p75 = c.p90 = 1e12;
  EXPECT_EQ(Draw(Layers()), small);

  // A band a hundred times the plan: the bars keep a share of the plot, the band is cut with its mark.
  settings.GraphContent = 2;
  BandOnThePlan(100);
  for (auto size : {std::pair{500, 190}, std::pair{806, 296}, std::pair{1600, 900}}) {
    W = size.first, H = size.second;
    const ChartScene scene = Draw(Layers());
    const int plot = H - kChartBottom - PlotTopOf(scene);
    // The cap on the scale, and the tick ladder's widest step (2x), at worst.
    EXPECT_GE(tallest(scene) * kSpreadScaleCap * 2, plot) << W;
    int cutMarks = 0;
    for (const auto& [i, t] : ItemsOf<ChartText>(scene))
      if (t.text.rfind("90th percentile up to $", 0) == 0) ++cutMarks;
    EXPECT_EQ(cutMarks, 1) << W;
    for (const auto& [i, p] : ItemsOf<ChartPolygon>(scene))
      for (const ChartPoint& pt : p.points) EXPECT_GE(pt.y, PlotTopOf(scene)) << W;
  }
}

TEST_F(LayerFixture, FixedVertScaleClipsTheBandToThePlot) {
  settings.UseFixedScale = 1;
  settings.FixedScale = 50000;
  BandOnThePlan(3);
  const ChartScene scene = Draw(Layers());
  const int top = PlotTopOf(scene);
  for (const auto& [i, p] : ItemsOf<ChartPolygon>(scene))
    for (const ChartPoint& pt : p.points) {
      EXPECT_GE(pt.y, top);
      EXPECT_LE(pt.y, H - kChartBottom);
    }
  for (const auto& [i, m] : ItemsOf<ChartPolyline>(scene))
    for (const ChartPoint& pt : m.points) EXPECT_GE(pt.y, top);
  // The ticks are the fixed scale's, band or not.
  const auto ticks = [](const ChartScene& s) {
    std::vector<std::string> out;
    for (const auto& [i, t] : ItemsOf<ChartText>(s))
      if (t.font == ChartFont::AxisNumber && t.text.find(',') != std::string::npos && t.x < kChartLeft + 10)
        out.push_back(t.text);
    return out;
  };
  EXPECT_EQ(ticks(scene), ticks(Draw({})));
}

TEST_F(LayerFixture, NoTwoAnnotationTextsMeetAtAnySize) {
  const std::string success = "Success 91% (76\u201397%) \u00B7 10,000 paths (of 1,000,000: the memory holds no more)";
  const std::string assumes = "to age 95; history 1928\u20132025, 60% stocks: 8.3% a year; your plan: 5.0%/4.0%";
  const std::vector<std::vector<std::string>> messages = {
      {"Success 100% \u00B7 33 of 33 windows lasted", assumes},
      {success, assumes, "Spending at 90%: even without expenses from the retirement age the target is not reached"},
      {"Success: the returns file my-very-long-returns-file-name-that-goes-on-and-on.csv cannot be used (line 7: "
       "the year 1931 comes twice)"},
      {"Success 23% \u00B7 10,000 paths", assumes, "Spending at 90%: 83% of every expense from age 65, lump sums too"},
  };
  settings.ShowPie = 1;
  BandOnThePlan(10);  // cut at the plot's top, with its mark
  for (int annotation : {0, 1}) {
    settings.ShowAnnotation = annotation;
    for (auto size : {std::pair{500, 190}, std::pair{806, 296}, std::pair{1900, 1000}}) {
      W = size.first, H = size.second;
      for (const auto& lines : messages) {
        view.lines = lines;
        const ChartScene scene = Draw(Layers());
        const int plotTop = PlotTopOf(scene);
        struct Box {
          int left, top, right, bottom;
          std::string text;
        };
        std::vector<Box> boxes;
        for (const auto& [i, t] : ItemsOf<ChartText>(scene)) {
          const TextExtent e = FakeMeasure(t.font, t.text);
          // The annotation area, the title, the top tick label, the pie's texts and the cut band's mark.
          if (t.y < plotTop + 40) boxes.push_back({t.x, t.y, t.x + e.width, t.y + e.height, t.text});
        }
        for (std::size_t a = 0; a < boxes.size(); ++a) {
          EXPECT_GE(boxes[a].left, 0) << boxes[a].text;
          EXPECT_LE(boxes[a].right, W) << boxes[a].text << " at " << W;
          for (std::size_t b = a + 1; b < boxes.size(); ++b) {
            const bool meet = boxes[a].left < boxes[b].right && boxes[b].left < boxes[a].right &&
                              boxes[a].top < boxes[b].bottom && boxes[b].top < boxes[a].bottom;
            EXPECT_FALSE(meet) << "\"" << boxes[a].text << "\" and \"" << boxes[b].text << "\" at " << W << "x"
                               << H << ", annotation " << annotation;
          }
        }
      }
    }
  }
}

TEST(SuccessLayerText, ACutBandSaysHowHighItGoes) {
  EXPECT_EQ(BandClipText(49876543.2), "90th percentile up to $49,876,543");
}

}  // namespace
}  // namespace fundscape
