// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/window_placement.h"

namespace fundscape {
namespace {

void ResetPlacement(SettingsVars& settings) {
  const SettingsVars defaults;
  settings.Left = defaults.Left;
  settings.Top = defaults.Top;
  settings.Width = defaults.Width;
  settings.Height = defaults.Height;
}

bool Overlaps(int64_t aStart, int64_t aSize, int64_t bStart, int64_t bSize) {
  return aSize > 0 && bSize > 0 && aStart < bStart + bSize && bStart < aStart + aSize;
}

}  // namespace

bool PlacementOnAnyScreen(const SettingsVars& s, const std::vector<ScreenRect>& screens) {
  for (const auto& screen : screens) {
    if (Overlaps(s.Left, s.Width, screen.left, screen.width) &&
        Overlaps(s.Top, s.Height, screen.top, screen.height)) {
      return true;
    }
  }
  return false;
}

void ResetPlacementIfTooSmall(SettingsVars& settings) {
  if (settings.Width < kMinWindowWidth || settings.Height < kMinWindowHeight) ResetPlacement(settings);
}

void FitPlacementToScreens(SettingsVars& settings, const std::vector<ScreenRect>& screens) {
  ResetPlacementIfTooSmall(settings);
  if (!screens.empty() && !PlacementOnAnyScreen(settings, screens)) ResetPlacement(settings);
}

}  // namespace fundscape
