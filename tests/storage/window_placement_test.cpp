// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/window_placement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace fundscape {
namespace {

// Checks how a stored window rectangle is fitted to the screens there are now. A helper loads four
// numbers into a settings object, lets FitPlacementToScreens change it in place and reads the four
// back. The cases cover moving, shrinking, falling back to a default placement and a desktop that
// cannot tell the position; the last test covers sums beyond the int32 range.
struct Placement {
  int32_t left, top, width, height;
};

Placement Fitted(Placement stored, const std::vector<ScreenRect>& areas, bool positionKnown = true) {
  SettingsVars s;
  s.Left = stored.left;
  s.Top = stored.top;
  s.Width = stored.width;
  s.Height = stored.height;
  FitPlacementToScreens(s, areas, positionKnown);
  return {s.Left, s.Top, s.Width, s.Height};
}

TEST(WindowPlacement, TheWindowFitsTheAvailableAreaOfItsScreen) {
  // A 1920 by 1080 screen with a 40-pixel panel, and a second screen to its right.
  const std::vector<ScreenRect> twoScreens = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
  // QT_SCALE_FACTOR=2 on a 1600 by 1200 screen.
  const std::vector<ScreenRect> scaled = {{0, 0, 800, 600}};
  struct Case {
    const char* what;
    Placement stored;
    std::vector<ScreenRect> areas;
    // 300, 150, 830, 630 is what comes back when the stored placement cannot be used. It is fitted
    // in turn: on the 800 by 600 area it becomes 0, 0, 800, 600.
    Placement expected;
  };
  // A window on two screens goes to the one that shows more of it: from 1500 to 2330, 420 pixels
  // lie on the first and 410 on the second, so its left edge moves to 1920 - 830 = 1090. Below the
  // second, the top becomes 1024 - 630 = 394. Touching an edge is not being on the screen: left
  // 1920 on a 1920 wide area falls back. With no screen known the position stays and the size is
  // capped at 3840 by 2160.
  const Case cases[] = {
      {"default, fits", {300, 150, 830, 630}, twoScreens, {300, 150, 830, 630}},
      {"title bar above the screen", {300, -10, 830, 630}, twoScreens, {300, 0, 830, 630}},
      {"partly off the right edge, mostly on the first", {1500, 100, 830, 630}, twoScreens, {1090, 100, 830, 630}},
      {"partly below the second", {2000, 800, 830, 630}, twoScreens, {2000, 394, 830, 630}},
      {"huge", {300, 150, 100000, 100000}, twoScreens, {0, 0, 1920, 1040}},
      {"default on a scaled small screen", {300, 150, 830, 630}, scaled, {0, 0, 800, 600}},
      {"huge on a scaled small screen", {300, 150, 100000, 100000}, scaled, {0, 0, 800, 600}},
      {"wholly off every screen", {5000, 5000, 830, 630}, twoScreens, {300, 150, 830, 630}},
      {"just beside the only screen", {1920, 100, 830, 630}, {{0, 0, 1920, 1040}}, {300, 150, 830, 630}},
      {"just below the only screen", {100, 1040, 830, 630}, {{0, 0, 1920, 1040}}, {300, 150, 830, 630}},
      {"wholly off a scaled screen", {-2000, 0, 830, 630}, scaled, {0, 0, 800, 600}},
      {"too narrow", {10, 10, 199, 630}, twoScreens, {300, 150, 830, 630}},
      {"too low", {10, 10, 830, 149}, twoScreens, {300, 150, 830, 630}},
      {"largest values", {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, twoScreens, {300, 150, 830, 630}},
      {"huge from far up left", {-100000, -100000, INT32_MAX, INT32_MAX}, twoScreens, {0, 0, 1920, 1040}},
      {"no screen can hold a window", {300, 150, 830, 630}, {{0, 0, 180, 120}}, {300, 150, 830, 630}},
      {"no screen known", {-50, 20, 100000, 100000}, {}, {-50, 20, 3840, 2160}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Placement got = Fitted(c.stored, c.areas);
    EXPECT_EQ(got.left, c.expected.left);
    EXPECT_EQ(got.top, c.expected.top);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
  }
}

// Wayland can neither tell nor set a position: the stored one is kept for
// another desktop, and only the size follows the screen.
TEST(WindowPlacement, WhereThePositionIsUnknownOnlyTheSizeFits) {
  // The stored position is far off the screen, yet it must not bring in the default placement; the
  // width is cut to 800 and the height of 400 already fits.
  const Placement got = Fitted({-5000, 7000, 100000, 400}, {{0, 0, 800, 600}}, /*positionKnown=*/false);
  EXPECT_EQ(got.left, -5000);
  EXPECT_EQ(got.top, 7000);
  EXPECT_EQ(got.width, 800);
  EXPECT_EQ(got.height, 400);
}

TEST(WindowPlacement, HugeValuesDoNotOverflow) {
  SettingsVars s;
  s.Left = INT32_MAX;
  s.Width = INT32_MAX;
  // Left plus Width does not fit in int32_t here. The window starts far right of the screen, so
  // the answer must be no, whatever the sum does.
  EXPECT_FALSE(PlacementOnAnyScreen(s, {{0, 0, 1920, 1080}}));
  // From -1000 the right edge is still far beyond 1920, so the window covers the screen's width.
  s.Left = -1000;
  EXPECT_TRUE(PlacementOnAnyScreen(s, {{0, 0, 1920, 1080}}));
}

}  // namespace
}  // namespace fundscape
