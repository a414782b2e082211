// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/window_placement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace fundscape {
namespace {

TEST(WindowPlacement, AWindowWhollyOffEveryScreenOrTooSmallGoesToTheDefaults) {
  const std::vector<ScreenRect> screens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    int32_t left, top, width, height;
    bool kept;
  };
  const Case cases[] = {
      {300, 150, 830, 630, true},
      {3000, 900, 830, 630, true},    // mostly off, partly on the second screen
      {-829, 0, 830, 630, true},      // one column on screen
      {-830, 0, 830, 630, false},     // just off the left edge
      {3200, 0, 830, 630, false},     // right of both screens
      {2000, 1024, 830, 630, false},  // below the second, beside the first
      {10, 10, 199, 630, false},
      {10, 10, 830, 149, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
    SettingsVars s;
    s.Left = c.left;
    s.Top = c.top;
    s.Width = c.width;
    s.Height = c.height;
    FitPlacementToScreens(s, screens);
    const SettingsVars d;
    if (c.kept) {
      EXPECT_EQ(s.Left, c.left);
      EXPECT_EQ(s.Width, c.width);
    } else {
      EXPECT_EQ(s.Left, d.Left);
      EXPECT_EQ(s.Top, d.Top);
      EXPECT_EQ(s.Width, d.Width);
      EXPECT_EQ(s.Height, d.Height);
    }
  }
}

TEST(WindowPlacement, HugeValuesDoNotOverflow) {
  SettingsVars s;
  s.Left = INT32_MAX;
  s.Width = INT32_MAX;
  EXPECT_FALSE(PlacementOnAnyScreen(s, {{0, 0, 1920, 1080}}));
  s.Left = -1000;
  EXPECT_TRUE(PlacementOnAnyScreen(s, {{0, 0, 1920, 1080}}));
}

}  // namespace
}  // namespace fundscape
