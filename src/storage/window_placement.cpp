// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/window_placement.h"

#include <algorithm>

namespace fundscape {
namespace {

// Fits a saved window rectangle to the usable screen areas. The size minimum is applied first,
// then the area with the largest overlap is chosen, and a window that touches no area falls back
// to the default placement. Shrinking comes before moving, because the limits of the position are
// worked out from the final size.
void ResetPlacement(SettingsVars& settings) {
  const SettingsVars defaults;
  settings.Left = defaults.Left;
  settings.Top = defaults.Top;
  settings.Width = defaults.Width;
  settings.Height = defaults.Height;
}

// Length of the overlap of [aStart, aStart + aSize) and [bStart, bStart + bSize).
int64_t Overlap(int64_t aStart, int64_t aSize, int64_t bStart, int64_t bSize) {
  // The 64-bit parameters let a start plus a size go past the 32-bit range without overflow.
  if (aSize <= 0 || bSize <= 0) return 0;
  const int64_t from = std::max(aStart, bStart);
  const int64_t to = std::min(aStart + aSize, bStart + bSize);
  return to > from ? to - from : 0;
}

int64_t OverlapArea(const SettingsVars& s, const ScreenRect& screen) {
  return Overlap(s.Left, s.Width, screen.left, screen.width) * Overlap(s.Top, s.Height, screen.top, screen.height);
}

// The screen holding most of the window, or none.
const ScreenRect* MostlyOn(const SettingsVars& s, const std::vector<ScreenRect>& screens) {
  const ScreenRect* best = nullptr;
  int64_t bestArea = 0;
  for (const auto& screen : screens) {
    const int64_t area = OverlapArea(s, screen);
    // Strictly greater, so a screen without overlap is never chosen and the earlier one wins a
    // tie.
    if (area > bestArea) {
      best = &screen;
      bestArea = area;
    }
  }
  return best;
}

int32_t Clamp(int64_t value, int64_t low, int64_t high) {
  return static_cast<int32_t>(std::clamp(value, low, std::max(low, high)));
}

}  // namespace

bool PlacementOnAnyScreen(const SettingsVars& s, const std::vector<ScreenRect>& screens) {
  return MostlyOn(s, screens) != nullptr;
}

void ResetPlacementIfTooSmall(SettingsVars& settings) {
  if (settings.Width < kMinWindowWidth || settings.Height < kMinWindowHeight) ResetPlacement(settings);
}

void FitPlacementToScreens(SettingsVars& s, const std::vector<ScreenRect>& areas, bool positionKnown) {
  ResetPlacementIfTooSmall(s);
  if (areas.empty()) {
    s.Width = std::min(s.Width, kMaxWindowWidth);
    s.Height = std::min(s.Height, kMaxWindowHeight);
    return;
  }
  const ScreenRect* area = positionKnown ? MostlyOn(s, areas) : &areas.front();
  if (area == nullptr) {
    ResetPlacement(s);
    area = MostlyOn(s, areas);
    // The defaults may lie on no screen either; the first area then serves, and the clamping below
    // moves the window into it.
    if (area == nullptr) area = &areas.front();
  }
  if (area->width < kMinWindowWidth || area->height < kMinWindowHeight) {
    ResetPlacement(s);  // no window of ours fits this screen
    return;
  }
  s.Width = std::min(s.Width, area->width);
  s.Height = std::min(s.Height, area->height);
  if (!positionKnown) return;
  // With an area from 0 to 1920 and a window 800 wide, the highest Left is 1120, so a saved 1800
  // becomes 1120.
  s.Left = Clamp(s.Left, area->left, int64_t{area->left} + area->width - s.Width);
  s.Top = Clamp(s.Top, area->top, int64_t{area->top} + area->height - s.Height);
}

}  // namespace fundscape
