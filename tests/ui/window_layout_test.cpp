// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace fundscape {
namespace {

// Checks the window's layout arithmetic from plain numbers. Vars packs a stored split and three
// switches into SettingsVars, ComputeWindowLayout turns these with a client width and height into
// positions and sizes, and the tests compare the results with worked values. The stored top of the
// bar is brought within its limits first, and the chart above and the tabs below are placed from
// that limited value. Parts that a mode leaves alone come back as empty optionals, so a size may
// be dereferenced only in a mode that sets it.
struct ClampCase {
  int stored;
  int height;
  int expected;
};

TEST(WindowLayout, SplitterBarLimits) {
  const ClampCase cases[] = {
      {330, 630, 330},   // inside the limits
      {600, 630, 480},   // lowered to H - 150
      {100, 630, 270},   // raised to 270
      {330, 400, 270},   // below 420 pixels, 270 wins over H - 150
      {100, 300, 270},
      {480, 630, 480},   // exactly H - 150
      {270, 420, 270},   // both limits meet
  };
  for (const ClampCase& c : cases) {
    EXPECT_EQ(ClampVABarTop(c.stored, c.height), c.expected) << c.stored << " in " << c.height;
  }
}

// The values follow H / 2 + 60, so 700 gives 350 + 60 = 410. Odd heights land on a half, and both
// halves here go to the even neighbour; rounding halves up would give 411 for 701.
TEST(WindowLayout, DoubleClickPutsTheBarBelowTheMiddle) {
  EXPECT_EQ(SplitterDoubleClickTop(700), 410);
  EXPECT_EQ(SplitterDoubleClickTop(1000), 560);
  EXPECT_EQ(SplitterDoubleClickTop(701), 410);  // 410.5 rounds to the even neighbour
  EXPECT_EQ(SplitterDoubleClickTop(703), 412);  // 411.5
}

// The four ints are easy to swap at a call: basic is 1 for the Basic plan and 0 for the Advanced
// one, and graphOnly is stored in HideBottomHalf.
SettingsVars Vars(int vaBarTop, int basic, int hideDetails, int graphOnly) {
  SettingsVars s;
  s.VABarTop = vaBarTop;
  s.BasicCalc = basic;
  s.HideDetails = hideDetails;
  s.HideBottomHalf = graphOnly;
  return s;
}

TEST(WindowLayout, BasicPlanWithTablesShown) {
  // The bar is 814 - 20 = 794 wide, the tabs start 15 pixels below its top at 345, and their
  // height is 700 - 345 - 25 = 330.
  const WindowLayout l = ComputeWindowLayout(814, 700, Vars(330, 1, 0, 0));
  EXPECT_EQ(l.vaBarTop, 330);
  EXPECT_EQ(l.splitterPos, (LayoutPoint{10, 330}));
  EXPECT_EQ(l.splitterSize, (LayoutSize{794, 6}));
  EXPECT_EQ(l.advToolbarPos, (LayoutPoint{0, 345}));
  EXPECT_EQ(l.tabPos, (LayoutPoint{5, 345}));
  EXPECT_EQ(l.tabSize, (LayoutSize{804, 330}));
  EXPECT_EQ(l.basicResultsSize, (LayoutSize{794, 100}));
  EXPECT_EQ(l.advResultsSize, (LayoutSize{794, 0}));  // 700 - 330 - 375 is negative
  EXPECT_EQ(l.gridSize, (LayoutSize{794, 240}));
  EXPECT_EQ(l.graphicPos, (LayoutPoint{10, 70}));
  EXPECT_EQ(l.graphicSize, (LayoutSize{794, 250}));  // 10 pixels above the bar
}

TEST(WindowLayout, AdvancedPlanOpensTheToolbarBand) {
  const WindowLayout basic = ComputeWindowLayout(800, 900, Vars(400, 1, 1, 0));
  const WindowLayout adv = ComputeWindowLayout(800, 900, Vars(400, 0, 1, 0));
  // The tabs' top moves from 415 to 470 while their height falls from 460 to 405, so their bottom
  // edge stays at 875.
  EXPECT_EQ(adv.tabPos.y - basic.tabPos.y, 55);
  EXPECT_EQ(basic.tabSize->height - adv.tabSize->height, 55);
  EXPECT_EQ(adv.advToolbarPos, (LayoutPoint{0, 415}));
  EXPECT_EQ(adv.graphicSize, basic.graphicSize);
}

TEST(WindowLayout, GridHeightFollowsTheResultsTables) {
  struct Case {
    int height;
    int hideDetails;
    int gridHeight;
    bool advResults;
  } const cases[] = {
      {1000, 0, 240, true},   // tables shown: never taller than 240
      {1000, 1, 540, false},  // tables hidden: H - VABarTop - 130
      {600, 0, 140, true},    // tables shown, less room than 240
  };
  for (const Case& c : cases) {
    const WindowLayout l = ComputeWindowLayout(800, c.height, Vars(330, 0, c.hideDetails, 0));
    EXPECT_EQ(l.gridSize->height, c.gridHeight) << c.height << "/" << c.hideDetails;
    // An absent size and a height of 0 are different results: at height 600 the table is still
    // sized, to max(0, 600 - 330 - 375) = 0, while hidden tables get no size.
    EXPECT_EQ(l.advResultsSize.has_value(), c.advResults);
    if (c.advResults) {
      EXPECT_EQ(l.advResultsSize->height, std::max(0, c.height - 330 - 375));
    }
  }
}

TEST(WindowLayout, GraphOnlyMovesBarAndTabsOutOfSight) {
  const WindowLayout l = ComputeWindowLayout(814, 591, Vars(330, 0, 0, 1));
  // Out of sight means H + 50 = 641, below the 591 pixel client area; the chart then takes H - 100
  // = 491.
  EXPECT_EQ(l.splitterPos, (LayoutPoint{10, 641}));
  EXPECT_EQ(l.tabPos, (LayoutPoint{5, 641}));
  EXPECT_EQ(l.graphicSize, (LayoutSize{794, 491}));
  EXPECT_FALSE(l.dataShown) << "hidden too, not only out of sight";
  EXPECT_TRUE(ComputeWindowLayout(814, 591, Vars(330, 0, 0, 0)).dataShown);
  // Nothing else is moved or sized.
  EXPECT_FALSE(l.splitterSize);
  EXPECT_FALSE(l.tabSize);
  EXPECT_FALSE(l.advToolbarPos);
  EXPECT_FALSE(l.gridSize);
  EXPECT_FALSE(l.advResultsSize);
  EXPECT_FALSE(l.basicResultsSize);
  EXPECT_EQ(l.vaBarTop, 330);  // the split comes back at the same place
}

TEST(WindowLayout, LowWindowKeepsTheBarAt270AndNoNegativeSizes) {
  // At this size the bar would be 10 - 20 pixels wide and the tabs 300 - 285 - 25 = -10 high, so
  // both stop at 0. The chart's height depends on the bar alone: 270 - 80 = 190.
  const WindowLayout l = ComputeWindowLayout(10, 300, Vars(500, 1, 0, 0));
  EXPECT_EQ(l.vaBarTop, 270);
  EXPECT_EQ(l.splitterSize, (LayoutSize{0, 6}));
  EXPECT_EQ(l.tabSize, (LayoutSize{0, 0}));
  EXPECT_EQ(l.basicResultsSize, (LayoutSize{0, 0}));
  EXPECT_EQ(l.graphicSize, (LayoutSize{0, 190}));
}

TEST(WindowLayout, TheChosenSplitComesBackWhenTheWindowGrows) {
  // The user's 330 is shown within each height's limits and never replaced.
  const SettingsVars chosen = Vars(330, 1, 0, 0);
  // The heights fall and rise with the same settings, so a limited value carried over from an
  // earlier step would fail at 1000. At 450 the limit is 450 - 150 = 300, and at 480 it is exactly
  // 330.
  struct Step {
    int height, shown;
  } const steps[] = {{600, 330}, {kMinClientHeight, 270}, {450, 300}, {1000, 330}, {480, 330}};
  for (const Step& step : steps) {
    const WindowLayout l = ComputeWindowLayout(800, step.height, chosen);
    EXPECT_EQ(l.vaBarTop, step.shown) << step.height;
    EXPECT_EQ(l.splitterPos.y, step.shown) << step.height;
    EXPECT_EQ(l.graphicSize.height, step.shown - 80) << step.height;
  }
}

// From the minimum client area up, the chart, the splitter bar, the Advanced
// toolbar's band, the tab control and a status bar of up to 25 pixels never
// overlap, for either plan and any stored split.
TEST(WindowLayout, NothingOverlapsFromTheMinimumSizeUp) {
  const LayoutSize sizes[] = {{kMinClientWidth, kMinClientHeight},
                              {kMinClientWidth, kMinClientHeight + 1},
                              {600, 600},
                              {1920, 1040}};
  for (const LayoutSize& size : sizes) {
    for (int basic : {0, 1}) {
      for (int hideDetails : {0, 1}) {
        // 0 and 5000 push the bar to its lower and upper limits.
        for (int stored : {0, 270, 330, 5000}) {
          const WindowLayout l =
              ComputeWindowLayout(size.width, size.height, Vars(stored, basic, hideDetails, 0));
          const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height) +
                                    " basic " + std::to_string(basic) + " bar " +
                                    std::to_string(stored);
          EXPECT_GE(l.vaBarTop, kMinVABarTop) << where;
          // Both bounds can hold only if the minimum height is at least kMinVABarTop +
          // kVABarBottomGap; in a lower window the clamp lets the minimum win and the bar passes
          // this limit.
          EXPECT_LE(l.vaBarTop, size.height - kVABarBottomGap) << where;
          EXPECT_LE(l.graphicPos.y + l.graphicSize.height, l.splitterPos.y) << where;
          EXPECT_GT(l.graphicSize.height, 0) << where;
          EXPECT_GE(l.tabPos.y, l.splitterPos.y + l.splitterSize->height) << where;
          if (basic == 0) {
            EXPECT_GE(l.tabPos.y, l.advToolbarPos->y + kAdvancedBand) << where;
          }
          EXPECT_GT(l.tabSize->height, 0) << where;
          EXPECT_LE(l.tabPos.y + l.tabSize->height, size.height - 25) << where;
          EXPECT_GT(l.graphicSize.width, 75 + 50) << where;  // room for a plot area
        }
      }
    }
  }
}

}  // namespace
}  // namespace fundscape
