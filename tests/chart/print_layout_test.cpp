// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/print_layout.h"

#include <gtest/gtest.h>

namespace fundscape {
namespace {

TEST(PrintLayout, ChartScaledToTouchThePageOnceAndPlacedBelowTheTop) {
  struct Case {
    int32_t pageW, pageH, imageW, imageH;
    int32_t left, width, height;
  };
  const Case cases[] = {
      {4800, 6400, 800, 600, 0, 4800, 3600},     // portrait: touches the sides
      {6000, 3000, 800, 600, 1000, 4000, 3000},  // landscape: fills the height, runs past it
      {4800, 6400, 9600, 600, 0, 4800, 300},     // shrunk
      {4960, 6814, 794, 250, 0, 4960, 1562},     // the default window on A4 at 600 dpi
      {4800, 6400, 801, 333, 0, 4800, 1996},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so an output left unwritten fails the test.
    int32_t w = -1;
    int32_t h = -1;
    GetNewImage(c.pageW, c.pageH, c.imageW, c.imageH, w, h);
    EXPECT_EQ(w, c.width) << c.pageW << "x" << c.pageH;
    EXPECT_EQ(h, c.height) << c.pageW << "x" << c.pageH;
    const PagePlacement p = PlaceChartOnPage(c.pageW, c.pageH, c.imageW, c.imageH);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.top, 200);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
  }
}

// One side of zero or less, on the page or the image, is enough to make both results 0.
TEST(PrintLayout, NoAreaGivesNoImage) {
  const int32_t sizes[][4] = {{0, 6400, 800, 600}, {4800, 0, 800, 600}, {4800, 6400, 0, 600},
                              {4800, 6400, 800, -1}};
  for (const auto& s : sizes) {
    int32_t w = -1;
    int32_t h = -1;
    GetNewImage(s[0], s[1], s[2], s[3], w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
  }
}

}  // namespace
}  // namespace fundscape
