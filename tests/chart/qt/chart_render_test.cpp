// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/qt/chart_renderer.h"

#include <gtest/gtest.h>

#include "chart/chart_draw.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"

namespace fundscape {
namespace {

class ChartRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetBasic(state.B);
    CalculateBasic(state.B);
    state.settings.cBG = RGB(240, 248, 255);
  }

  ChartScene Scene(int w = 800, int h = 300) {
    return DrawChart(state, w, h, fonts.Measurer());
  }

  static const ChartRect& MiddleBar(const ChartScene& scene) {
    std::vector<const ChartRect*> bars;
    for (const ChartItem& item : scene.items)
      if (const ChartRect* r = std::get_if<ChartRect>(&item); r && r->outline == kBlack)
        bars.push_back(r);
    return *bars.at(bars.size() / 2);
  }

  AppState state;
  ChartFonts fonts;
};

TEST_F(ChartRenderTest, BackgroundBarsAndPieColours) {
  const ChartScene scene = Scene();
  const QImage image = RenderChartImage(scene, fonts);
  ASSERT_EQ(image.size(), QSize(800, 300));
  EXPECT_EQ(image.pixelColor(799, 299), ChartColor(state.settings.cBG));
  EXPECT_EQ(image.pixelColor(740, 150), ChartColor(state.settings.cBG)) << "plot area right of the bars";
  EXPECT_EQ(image.pixelColor(75, 150), ChartColor(state.settings.cAxisLines)) << "vertical axis";

  const ChartRect& bar = MiddleBar(scene);
  ASSERT_GT(bar.right - bar.left, 2);
  ASSERT_GT(bar.bottom - bar.top, 2);
  const int midX = (bar.left + bar.right - 1) / 2;
  const int midY = (bar.top + bar.bottom) / 2;
  EXPECT_EQ(image.pixelColor(midX, midY), ChartColor(bar.fill));
  EXPECT_EQ(image.pixelColor(bar.left, midY), QColor(Qt::black)) << "outline";
  EXPECT_EQ(image.pixelColor(bar.right - 1, midY), QColor(Qt::black)) << "outline";
  EXPECT_NE(image.pixelColor(bar.right, midY), QColor(Qt::black)) << "right edge excluded";

  // The pie, centred at (115, 80): the principal share runs counter-clockwise
  // from 3 o'clock, the interest share is the rest.
  const double a = state.B.Principal * 6.28 / (state.B.Principal + state.B.Interest);
  const auto at = [](double angle) {
    return QPoint(115 + static_cast<int>(15 * std::cos(angle)),
                  80 - static_cast<int>(15 * std::sin(angle)));
  };
  EXPECT_EQ(image.pixelColor(at(a / 2)), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(at((a + 2 * M_PI) / 2)), QColor(255, 0, 0));
}

TEST_F(ChartRenderTest, TitleFontIsLargerThanTheLabels) {
  const TextExtent title = fonts.Measure(ChartFont::Title, "99");
  const TextExtent label = fonts.Measure(ChartFont::AxisNumber, "99");
  EXPECT_GT(title.height, label.height);
  EXPECT_GT(label.width, 0);
  EXPECT_TRUE(fonts.font(ChartFont::Title).bold());
  EXPECT_TRUE(fonts.font(ChartFont::Label).bold());
  EXPECT_FALSE(fonts.font(ChartFont::AxisNumber).bold());
}

TEST_F(ChartRenderTest, HighDensityImageKeepsLogicalCoordinates) {
  const ChartScene scene = Scene();
  const QImage image = RenderChartImage(scene, fonts, 2);
  EXPECT_EQ(image.size(), QSize(1600, 600));
  EXPECT_EQ(image.devicePixelRatio(), 2);
  const ChartRect& bar = MiddleBar(scene);
  const int midX = bar.left + bar.right - 1;  // twice the centre
  EXPECT_EQ(image.pixelColor(midX, bar.top + bar.bottom), ChartColor(bar.fill));
  EXPECT_EQ(image.pixelColor(2 * bar.left, bar.top + bar.bottom), QColor(Qt::black));
}

TEST_F(ChartRenderTest, SurfacesWithoutAreaPaintNothing) {
  for (QSize size : {QSize(0, 0), QSize(1, 1), QSize(60, 40), QSize(3000, 20)}) {
    const QImage image = RenderChartImage(Scene(size.width(), size.height()), fonts);
    EXPECT_EQ(image.size(), size);
  }
}

}  // namespace
}  // namespace fundscape
