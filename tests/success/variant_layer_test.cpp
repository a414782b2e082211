// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/variant_layer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fundscape {
namespace {

// Checks how the lines of plan variants are cut into dashes and how they are laid over the chart.
// The first test follows DashedLine around a corner, using this length to add up what is drawn.
// The second builds the two layers of VariantLayers over one view, draws them into a hand-made
// frame and sorts the items by type and colour. It then changes the view, the plan and the
// settings in place and asks the same layers again.
double Length(const ChartLine& l) { return std::hypot(l.x2 - l.x1, l.y2 - l.y1); }

TEST(VariantLayer, ADashedLineKeepsItsPatternAcrossCorners) {
  // 0..95 along x, then 55 down: 150 pixels of 10 on, 5 off, ten dashes.
  const std::vector<ChartPoint> points = {{0, 0}, {95, 0}, {95, 55}};
  const auto items = DashedLine(points, 10, 5, 7, 2);
  std::vector<ChartLine> lines;
  for (const ChartItem& item : items) lines.push_back(std::get<ChartLine>(item));
  // A period of 15 pixels fits ten times into 150. The dash over the corner needs a second
  // straight line, which makes eleven.
  ASSERT_EQ(lines.size(), 11u) << "the dash over the corner is two lines";
  double drawn = 0;
  for (const ChartLine& l : lines) {
    drawn += Length(l);
    EXPECT_EQ(l.colour, 7);
    EXPECT_EQ(l.penWidth, 2);
  }
  // Ten dashes of 10 pixels each: the split at the corner neither adds nor loses length.
  EXPECT_NEAR(drawn, 100, 1e-9);
  // The seventh dash, 90..100 along the line, turns the corner.
  EXPECT_EQ(lines[6], (ChartLine{90, 0, 95, 0, 7, 2}));
  EXPECT_EQ(lines[7], (ChartLine{95, 0, 95, 5, 7, 2}));
  // The gap is measured along the path too: the next dash begins at 105, which is 10 pixels below
  // the corner.
  EXPECT_EQ(lines[8], (ChartLine{95, 10, 95, 20, 7, 2}));
  // With no pattern the path stays whole, as a single polyline.
  const auto solid = DashedLine(points, 0, 0, 7, 2);
  ASSERT_EQ(solid.size(), 1u);
  EXPECT_EQ(std::get<ChartPolyline>(solid[0]).points, points);
  // A single point has no length to draw.
  EXPECT_TRUE(DashedLine({{1, 1}}, 10, 5, 7, 2).empty());
}

TEST(VariantLayer, EachVariantHasItsLineAndLegendAndOnlyThePickedOneABand) {
  VariantsView view;
  for (int v = 0; v < 3; ++v) {
    VariantLine line{"Variant " + std::to_string(v + 1), {}};
    // Only the median differs between the variants: 300,000, 400,000 and 500,000. The 90th
    // percentile is 500,000 for each.
    for (int age = 30; age <= 95; ++age) line.columns.push_back({age, 1e5, 2e5, 3e5 + 1e5 * v, 4e5, 5e5});
    view.lines.push_back(line);
  }
  view.bandOf = 1;
  // The view is held by reference, so the change of bandOf further down reaches these layers.
  const ChartLayers layers = VariantLayers([&view] { return &view; }, {});
  ASSERT_EQ(layers.size(), 2u);
  ChartPlan plan;
  plan.deflator.fill(1.0);  // the plan's then-dollars are today's here
  SettingsVars settings{};
  const ChartSpan span{30, 95};
  EXPECT_EQ(layers[0].spread(plan, settings, span).top, 5e5) << "the picked band's top";
  ChartFrame frame{plan, settings, 800, 400, kChartLeft, 760, kChartTop, 350, 100000, 50, {30, 95}, HorizontalSpacing(800, 20, {30, 95})};
  std::vector<ChartItem> behind, front;
  layers[0].draw(frame, behind);
  layers[1].draw(frame, front);
  EXPECT_FALSE(behind.empty());
  std::vector<std::string> legend;
  std::array<int, 3> perColour{};
  for (const ChartItem& item : front) {
    if (const auto* t = std::get_if<ChartText>(&item)) legend.push_back(t->text);
    // Each comparison adds 0 or 1, so an item counts only under the colour it matches.
    if (const auto* p = std::get_if<ChartPolyline>(&item))
      for (std::size_t c = 0; c < kVariantColours.size(); ++c) perColour[c] += p->colour == kVariantColours[c];
    if (const auto* l = std::get_if<ChartLine>(&item))
      for (std::size_t c = 0; c < kVariantColours.size(); ++c) perColour[c] += l->colour == kVariantColours[c];
  }
  EXPECT_EQ(legend, (std::vector<std::string>{"Variant 1", "Variant 2 (band)", "Variant 3"}));
  EXPECT_GT(perColour[0], 2) << "dashed";
  EXPECT_EQ(perColour[2], 2) << "solid: its line and its legend's sample";

  view.bandOf = -1;
  behind.clear();
  layers[0].draw(frame, behind);
  EXPECT_TRUE(behind.empty());
  // The same number as before by another way: with no band picked, it is the median of the third
  // variant.
  EXPECT_EQ(layers[0].spread(plan, settings, span).top, 5e5) << "the highest median";

  // Kept in today's dollars, the lines are drawn in the bars' dollars.
  plan.deflator.fill(2.0);
  // The spread is in each year's dollars here, 500,000 times the deflator of 2. With today's
  // dollars switched on, the factor falls away.
  EXPECT_EQ(layers[0].spread(plan, settings, span).top, 1e6);
  settings.success.TodayDollars = 1;
  EXPECT_EQ(layers[0].spread(plan, settings, span).top, 5e5);
}

}  // namespace
}  // namespace fundscape
