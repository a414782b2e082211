// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_band.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace fundscape {
namespace {

// Checks how percentile columns become chart shapes: BandItems turns them into an outer polygon,
// an inner polygon and a median line, and BandScaleTop yields the amount the scale has to reach.
// The BandItems tests share a fixture whose frame is set by hand, so expected pixels can be worked
// out apart from the code under test. They cover ordinary columns, ages out of view, NaN and
// infinity.
constexpr double kInf = std::numeric_limits<double>::infinity();

struct BandFixture : ::testing::Test {
  BandFrame frame;
  BandFixture() {
    frame.height = 300;
    frame.axisY = 250;
    frame.plotTop = 10;
    frame.tickValue = 100000;
    frame.tickSpacing = 40;
    frame.span = ChartSpan{30, 40};
    // Has to follow the span, because the bar positions are computed from it.
    frame.spacing = HorizontalSpacing(800, 14, frame.span);
  }
  // Repeats the frame's axisY, tickSpacing and tickValue as literals, so change both together. An
  // amount of 50,000 gives 250 - 20 = 230.
  int Y(double value) const { return static_cast<int>(std::lround(250 - 40 * value / 100000)); }
  int Centre(int age) const {
    const BarEdges e = BarOf(frame.spacing, frame.span, age);
    return (e.left + e.right) / 2;
  }
};

BandColumn Column(int age, double base) { return {age, base, 2 * base, 3 * base, 4 * base, 5 * base}; }

TEST_F(BandFixture, BandsAndMedianStandOnTheBarsScaleAtEachBarsMiddle) {
  std::vector<BandColumn> columns;
  // At age 40 the base is 110,000, so p90 is 550,000 and lands at y 30, still under plotTop at 10;
  // nothing is cut in this test.
  for (int age = 30; age <= 40; ++age) columns.push_back(Column(age, 10000.0 * (age - 29)));
  const auto items = BandItems(frame, columns);
  ASSERT_EQ(items.size(), 3u);
  const auto& outer = std::get<ChartPolygon>(items[0]);
  const auto& inner = std::get<ChartPolygon>(items[1]);
  const auto& median = std::get<ChartPolyline>(items[2]);
  EXPECT_EQ(outer.fill, kBandOuter);
  EXPECT_EQ(inner.fill, kBandInner);
  EXPECT_EQ(median.colour, kBandMedian);
  // Edge point, 11 along the top, edge point, and the same back along the bottom.
  ASSERT_EQ(outer.points.size(), 2u * (11 + 2));
  for (int i = 0; i < 11; ++i) {
    const BandColumn& c = columns[static_cast<std::size_t>(i)];
    EXPECT_EQ(outer.points[1 + i], (ChartPoint{Centre(c.age), Y(c.p90)}));
    EXPECT_EQ(outer.points[outer.points.size() - 2 - i], (ChartPoint{Centre(c.age), Y(c.p10)}));
    EXPECT_EQ(inner.points[1 + i], (ChartPoint{Centre(c.age), Y(c.p75)}));
    EXPECT_EQ(median.points[1 + i], (ChartPoint{Centre(c.age), Y(c.p50)}));
  }
  // The band spans the bars from the first one's left edge to the last one's right edge.
  EXPECT_EQ(outer.points.front().x, BarOf(frame.spacing, frame.span, 30).left);
  EXPECT_EQ(outer.points[12].x, BarOf(frame.spacing, frame.span, 40).right);
}

TEST_F(BandFixture, OnlyWhatIsInViewAndANumberIsDrawn) {
  // 25 and 45 lie outside the span of 30 to 40, and 31 gets a NaN median below, which leaves one
  // column.
  std::vector<BandColumn> columns{Column(25, 1000), Column(31, 1000), Column(32, 1000), Column(45, 1000)};
  columns[1].p50 = std::numeric_limits<double>::quiet_NaN();
  const auto items = BandItems(frame, columns);
  ASSERT_EQ(items.size(), 3u);
  // Age 32 alone: the bar's two edges and its middle.
  const auto& median = std::get<ChartPolyline>(items[2]);
  ASSERT_EQ(median.points.size(), 3u);
  EXPECT_EQ(median.points[1].x, Centre(32));

  EXPECT_TRUE(BandItems(frame, std::vector<BandColumn>{Column(50, 1000)}).empty());
  BandFrame empty = frame;
  empty.span = ChartSpan{40, 39};
  EXPECT_TRUE(BandItems(empty, columns).empty());
}

TEST_F(BandFixture, AnOverflowingPlanStaysOnTheSurfacesEdges) {
  BandColumn c{35, 0, 0, kInf, kInf, kInf};
  const auto items = BandItems(frame, std::vector<BandColumn>{c});
  const auto& outer = std::get<ChartPolygon>(items[0]);
  for (const ChartPoint& p : outer.points) {
    // Infinity has no defined conversion to int, so the points must be bounded first: here to -301
    // at the top and 601 at the bottom.
    EXPECT_GE(p.y, -frame.height - 1);
    EXPECT_LE(p.y, 2 * frame.height + 1);
  }
  EXPECT_EQ(std::get<ChartPolyline>(items[2]).points[1].y, frame.plotTop);  // cut at the plot's top
}

TEST(BandScale, TheLargestFinite90thPercentileCounts) {
  // p90 is five times the base: 5,000, then 1,500,002, then an infinity that must be passed over.
  const std::vector<BandColumn> columns{Column(30, 1000), Column(31, 300000.4), {32, 0, 0, 0, 0, kInf}};
  EXPECT_EQ(BandScaleTop(columns), 1500002);
  EXPECT_EQ(BandScaleTop(std::vector<BandColumn>{}), 0);
}

}  // namespace
}  // namespace fundscape
