// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/qt/chart_renderer.h"

#include <gtest/gtest.h>

#include "app/chart_inputs.h"
#include "chart/chart_draw.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"
#include "ui/window_layout.h"

namespace fundscape {
namespace {

// Runs the chart from plan data to pixels: each test lays out a scene from the fixture's state and
// checks either the scene's rectangles and texts or the image rendered from it. One fonts object
// measures the text for the layout and is passed to the renderer, so positions and drawing rest on
// the same metrics. A test that changes the state must do so before it calls Scene, since the
// inputs are read there. Rectangles count their right edge as exclusive, and the pixel checks
// depend on that.
class ChartRenderTest : public ::testing::Test {
 protected:
  // Only the basic plan is filled and calculated here; a test that shows the advanced plan sets up
  // state.A itself.
  void SetUp() override {
    ResetBasic(state.B);
    CalculateBasic(state.B);
    // The off-white background lets a pixel check tell a painted background from plain white.
    state.settings.cBG = RGB(240, 248, 255);
  }

  ChartScene Scene(int w = 800, int h = 300) {
    return DrawChart(ChartInputsOf(state), w, h, fonts.Measurer());
  }

  // The reference points into scene.items, so the scene must be a named object that outlives it,
  // not a temporary. Bars are recognised by their black outline.
  static const ChartRect& MiddleBar(const ChartScene& scene) {
    std::vector<const ChartRect*> bars;
    for (const ChartItem& item : scene.items)
      if (const ChartRect* r = std::get_if<ChartRect>(&item); r && r->outline == kBlack)
        bars.push_back(r);
    // With 60 bars this picks index 30. When there is none, at() throws, so the test fails instead
    // of reading past the end.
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
  // A bar needs more than two pixels each way, or it would be all outline with no fill to sample.
  ASSERT_GT(bar.right - bar.left, 2);
  ASSERT_GT(bar.bottom - bar.top, 2);
  // The last painted column is right - 1. A bar from 330 to 334 covers 330 to 333, and its middle
  // is taken as 331.
  const int midX = (bar.left + bar.right - 1) / 2;
  const int midY = (bar.top + bar.bottom) / 2;
  EXPECT_EQ(image.pixelColor(midX, midY), ChartColor(bar.fill));
  EXPECT_EQ(image.pixelColor(bar.left, midY), QColor(Qt::black)) << "outline";
  EXPECT_EQ(image.pixelColor(bar.right - 1, midY), QColor(Qt::black)) << "outline";
  EXPECT_NE(image.pixelColor(bar.right, midY), QColor(Qt::black)) << "right edge excluded";

  // The pie, centred at (115, 80): the principal share runs counter-clockwise
  // from 3 o'clock, the interest share is the rest.
  const double a = state.B.Principal * 6.28 / (state.B.Principal + state.B.Interest);
  // The y term is subtracted because image rows grow downwards. The radius is 15, so angle 0 gives
  // (130, 80).
  const auto at = [](double angle) {
    return QPoint(115 + static_cast<int>(15 * std::cos(angle)),
                  80 - static_cast<int>(15 * std::sin(angle)));
  };
  // Half of the principal's angle lies in the middle of its slice, away from the edges. With
  // 324,967 principal and 551,320 interest, a is about 2.33 and the sample is (120, 67).
  EXPECT_EQ(image.pixelColor(at(a / 2)), QColor(0, 0, 255));
  // This angle equals a / 2 plus pi, so the sample is the opposite point of the pie, (110, 93) for
  // the same amounts.
  EXPECT_EQ(image.pixelColor(at((a + 2 * M_PI) / 2)), QColor(255, 0, 0));
}

TEST_F(ChartRenderTest, TitleFontIsLargerThanTheLabels) {
  // Both fonts measure the same text, so a difference in height can only come from the font.
  const TextExtent title = fonts.Measure(ChartFont::Title, "99");
  const TextExtent label = fonts.Measure(ChartFont::AxisNumber, "99");
  EXPECT_GT(title.height, label.height);
  EXPECT_GT(label.width, 0);
  EXPECT_TRUE(fonts.font(ChartFont::Title).bold());
  EXPECT_TRUE(fonts.font(ChartFont::Label).bold());
  EXPECT_FALSE(fonts.font(ChartFont::AxisNumber).bold());
}

// The new plan on the chart surface at the window's first sizes (the 600 by
// 600 client area, and the default placement's 830 by 630 frame under a
// window manager: 578 or 806 by 248 inside the border), in the program's
// fonts: the picture users know.
TEST_F(ChartRenderTest, DefaultPlanAtTheDefaultSizeKeepsItsGeometry) {
  // A text the scene must contain, with the position where it starts.
  struct Placed {
    const char* text;
    int x, y;
  };
  // What depends on the width. Entry i of lefts and rights belongs to age 30 + i, and plotRight is
  // the width less 50.
  struct Case {
    int width, plotRight;
    std::vector<int> lefts, rights;
    std::vector<Placed> placed;
  };
  // These texts stand at the same place in both widths. The axis amounts rise by 200,000 for every
  // 30 pixels.
  const std::vector<Placed> common = {
      {"200,000", 23, 162},         {"400,000", 23, 132},    {"600,000", 23, 102},
      {"800,000", 23, 72},          {"1,000,000", 12, 42},   {"Age:", 30, 208},
      {"30", 72, 208},              {"NW@Retirement:  $", 10, 0}, {"Year@Zero NW:", 10, 15},
      {"89", 128, 15},              {"Principal: $324,967", 145, 50},
      {"Interest: $551,320", 145, 90},
  };
  // The title moves by half the extra width: 228 more pixels take it from 232 to 346. An age label
  // starts 3 pixels left of its bar, as "33" at 89 for the bar at 92. In the wider case the bars
  // are 8.5 pixels apart and halves go to the even pixel, so 83.5 becomes 84 and 100.5 becomes
  // 100.
  const Case cases[] = {
      {578,
       528,
       {75,  81,  86,  92,  98,  103, 109, 115, 120, 126, 132, 137, 143, 149, 154,
        160, 166, 171, 177, 183, 188, 194, 200, 205, 211, 217, 222, 228, 234, 239,
        245, 251, 256, 262, 268, 273, 279, 285, 290, 296, 302, 307, 313, 319, 324,
        330, 336, 341, 347, 353, 358, 364, 370, 375, 381, 387, 392, 398, 404, 409},
       {78,  84,  89,  95,  100, 106, 112, 118, 123, 129, 135, 140, 146, 152, 157,
        163, 169, 174, 180, 186, 191, 197, 203, 208, 214, 220, 225, 231, 237, 242,
        248, 254, 259, 265, 270, 276, 282, 288, 293, 299, 304, 310, 316, 322, 327,
        333, 338, 344, 350, 356, 361, 367, 372, 378, 384, 390, 395, 401, 406, 412},
       {{"Basic Financial Plan", 232, 20}, {"33", 89, 208}, {"87", 395, 208}}},
      {806,
       756,
       {75,  84,  92,  100, 109, 118, 126, 134, 143, 152, 160, 168, 177, 186, 194,
        202, 211, 220, 228, 236, 245, 254, 262, 270, 279, 288, 296, 304, 313, 322,
        330, 338, 347, 356, 364, 372, 381, 390, 398, 406, 415, 424, 432, 440, 449,
        458, 466, 474, 483, 492, 500, 508, 517, 526, 534, 542, 551, 560, 568, 576},
       {79,  88,  96,  105, 113, 122, 130, 139, 147, 156, 164, 173, 181, 190, 198,
        207, 215, 224, 232, 241, 249, 258, 266, 275, 283, 292, 300, 309, 317, 326,
        334, 343, 351, 360, 368, 377, 385, 394, 402, 411, 419, 428, 436, 445, 453,
        462, 470, 479, 487, 496, 504, 513, 521, 530, 538, 547, 555, 564, 572, 581},
       {{"Basic Financial Plan", 346, 20}, {"32", 89, 208}, {"88", 565, 208}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const ChartScene scene = Scene(c.width, 248);
    std::vector<ChartRect> rects;
    std::vector<ChartText> texts;
    for (const ChartItem& item : scene.items) {
      if (const ChartRect* r = std::get_if<ChartRect>(&item)) rects.push_back(*r);
      if (const ChartText* t = std::get_if<ChartText>(&item)) texts.push_back(*t);
    }
    // Must hold before the loop below, which indexes up to rects[60].
    ASSERT_EQ(rects.size(), 61u);  // the plot area and ages 30 to 89
    EXPECT_EQ(rects[0].left, 75);
    EXPECT_EQ(rects[0].top, 50);
    EXPECT_EQ(rects[0].right, c.plotRight);
    EXPECT_EQ(rects[0].bottom, 198);
    for (std::size_t i = 0; i < 60; ++i) {
      // The plot area comes first in the scene, so the bar for entry i is rects[i + 1].
      EXPECT_EQ(rects[i + 1].left, c.lefts[i]) << "age " << 30 + i;
      EXPECT_EQ(rects[i + 1].right, c.rights[i]) << "age " << 30 + i;
      EXPECT_EQ(rects[i + 1].bottom, 198);
    }
    std::vector<Placed> placed = common;
    placed.insert(placed.end(), c.placed.begin(), c.placed.end());
    for (const Placed& p : placed) {
      bool found = false;
      for (const ChartText& t : texts) {
        // Text and height identify the item; x is then compared separately, so a sideways shift
        // reports the actual position instead of a missing text.
        if (t.text == p.text && t.y == p.y) {
          found = true;
          EXPECT_EQ(t.x, p.x) << p.text;
        }
      }
      EXPECT_TRUE(found) << p.text;
    }
  }
}

// In the bold label font "NW@Retirement:  $" is wider than the 126 pixels
// between 10 and 136: the amount follows it instead of running into the "$".
TEST_F(ChartRenderTest, RetirementAmountClearsItsLabel) {
  const ChartScene scene = Scene(578, 248);
  const int label = fonts.Measure(ChartFont::Label, "NW@Retirement:  $").width;
  for (const ChartItem& item : scene.items) {
    // The label starts at x 10 on the top line, so any other text at y 0 is the amount.
    if (const ChartText* t = std::get_if<ChartText>(&item); t && t->y == 0 && t->x != 10) {
      // A label 120 wide ends at 130 and leaves the amount at 136; one 140 wide pushes it to 150.
      EXPECT_EQ(t->x, std::max(136, 10 + label)) << t->text;
    }
  }
}

// In the smallest window either plan's default title clears the annotation,
// even with the longest texts it shows.
TEST_F(ChartRenderTest, TitleClearsTheAnnotationInTheSmallestWindow) {
  const int w = kMinClientWidth - 20 - 2;  // the graphic inside its border
  const int h = kMinVABarTop - 80 - 2;
  state.B.Years[state.B.RetAge].StartNW = 99999999;
  state.B.ZeroYear = 999;
  // Starts from an empty record and sets only the fields this test relies on, without calculating
  // the plan.
  state.A = AdvancedPlanRecord{};
  state.A.AgeNow = 30;
  state.A.RetAge = 65;
  state.A.Years[65].StartNW = 99999999;
  state.A.ZeroYear = 999;
  for (int basic : {1, 0}) {
    state.settings.BasicCalc = basic;
    const ChartScene scene = Scene(w, h);
    std::vector<QRect> annotation;
    QRect title;
    for (const ChartItem& item : scene.items) {
      const ChartText* t = std::get_if<ChartText>(&item);
      if (!t) continue;
      const TextExtent e = fonts.Measure(t->font, t->text);
      const QRect box(t->x, t->y, e.width, e.height);
      if (t->font == ChartFont::Title) title = box;
      // The annotation has two lines, at y 0 and y 15, each made of a label and its value, which
      // gives the four boxes required below.
      if (t->y == 0 || t->y == 15) annotation.push_back(box);
    }
    // A default QRect is null, so this shows that a title was found; a null one would intersect
    // nothing and prove nothing.
    ASSERT_FALSE(title.isNull()) << basic;
    ASSERT_EQ(annotation.size(), 4u) << basic;
    for (const QRect& box : annotation) EXPECT_FALSE(title.intersects(box)) << basic;
  }
}

TEST_F(ChartRenderTest, HighDensityImageKeepsLogicalCoordinates) {
  const ChartScene scene = Scene();
  const QImage image = RenderChartImage(scene, fonts, 2);
  EXPECT_EQ(image.size(), QSize(1600, 600));
  EXPECT_EQ(image.devicePixelRatio(), 2);
  const ChartRect& bar = MiddleBar(scene);
  // At ratio 2 pixelColor still counts device pixels, so logical positions are doubled. A bar from
  // 330 to 333 covers device columns 660 to 665, and 662 is inside its fill.
  const int midX = bar.left + bar.right - 1;  // twice the centre
  EXPECT_EQ(image.pixelColor(midX, bar.top + bar.bottom), ChartColor(bar.fill));
  EXPECT_EQ(image.pixelColor(2 * bar.left, bar.top + bar.bottom), QColor(Qt::black));
}

TEST_F(ChartRenderTest, SurfacesWithoutAreaPaintNothing) {
  // With the margins of the geometry test, 60 by 40 would put the plot's right edge at 10, left of
  // its start at 75, and a height of 20 would put its bottom above its top. Each size must still
  // yield an image of exactly that size.
  for (QSize size : {QSize(0, 0), QSize(1, 1), QSize(60, 40), QSize(3000, 20)}) {
    const QImage image = RenderChartImage(Scene(size.width(), size.height()), fonts);
    EXPECT_EQ(image.size(), size);
  }
}

}  // namespace
}  // namespace fundscape
