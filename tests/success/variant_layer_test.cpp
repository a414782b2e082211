// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/variant_layer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fundscape {
namespace {

double Length(const ChartPolyline& p) {
  double l = 0;
  for (std::size_t i = 1; i < p.points.size(); ++i)
    l += std::hypot(p.points[i].x - p.points[i - 1].x, p.points[i].y - p.points[i - 1].y);
  return l;
}

TEST(VariantLayer, ADashedLineKeepsItsPatternAcrossCorners) {
  // 0..95 along x, then 55 down: 150 pixels of 10 on, 5 off.
  const std::vector<ChartPoint> points = {{0, 0}, {95, 0}, {95, 55}};
  const auto dashes = DashedLine(points, 10, 5, 7, 2);
  ASSERT_EQ(dashes.size(), 10u);
  for (const ChartPolyline& d : dashes) {
    EXPECT_NEAR(Length(d), 10, 1e-9);
    EXPECT_EQ(d.colour, 7);
    EXPECT_EQ(d.penWidth, 2);
  }
  // The seventh dash, 90..100 along the line, turns the corner.
  EXPECT_EQ(dashes[6].points, (std::vector<ChartPoint>{{90, 0}, {95, 0}, {95, 5}}));
  EXPECT_EQ(dashes[7].points, (std::vector<ChartPoint>{{95, 10}, {95, 20}}));
  const ChartPolyline solid = DashedLine(points, 0, 0, 7, 2).at(0);
  EXPECT_EQ(solid.points, points);
  EXPECT_TRUE(DashedLine({{1, 1}}, 10, 5, 7, 2).empty());
}

TEST(VariantLayer, EachVariantHasItsLineAndLegendAndOnlyThePickedOneABand) {
  VariantsView view;
  for (int v = 0; v < 3; ++v) {
    VariantLine line{"Variant " + std::to_string(v + 1), {}};
    for (int age = 30; age <= 95; ++age) line.columns.push_back({age, 1e5, 2e5, 3e5 + 1e5 * v, 4e5, 5e5});
    view.lines.push_back(line);
  }
  view.bandOf = 1;
  const ChartLayers layers = VariantLayers([&view] { return &view; }, {});
  ASSERT_EQ(layers.size(), 2u);
  ChartPlan plan;
  EXPECT_EQ(layers[0].scaleMaximum(plan), 5e5) << "the picked band's top";
  SettingsVars settings{};
  ChartFrame frame{plan, settings, 800, 400, kChartLeft, 760, kChartTop, 350, 100000, 50, {30, 95}, HorizontalSpacing(800, 20, {30, 95})};
  std::vector<ChartItem> behind, front;
  layers[0].draw(frame, behind);
  layers[1].draw(frame, front);
  EXPECT_FALSE(behind.empty());
  std::vector<std::string> legend;
  std::array<int, 3> perColour{};
  for (const ChartItem& item : front) {
    if (const auto* t = std::get_if<ChartText>(&item)) legend.push_back(t->text);
    if (const auto* p = std::get_if<ChartPolyline>(&item))
      for (std::size_t c = 0; c < kVariantColours.size(); ++c) perColour[c] += p->colour == kVariantColours[c];
  }
  EXPECT_EQ(legend, (std::vector<std::string>{"Variant 1", "Variant 2 (band)", "Variant 3"}));
  EXPECT_GT(perColour[0], 2) << "dashed";
  EXPECT_EQ(perColour[2], 2) << "solid: its line and its legend's sample";

  view.bandOf = -1;
  behind.clear();
  layers[0].draw(frame, behind);
  EXPECT_TRUE(behind.empty());
  EXPECT_EQ(layers[0].scaleMaximum(plan), 5e5) << "the highest median";
}

}  // namespace
}  // namespace fundscape
