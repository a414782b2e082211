// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of the saved main-window placement against the screens.
#pragma once

#include <cstdint>
#include <vector>

#include "storage/settings_vars.h"

namespace fundscape {

struct ScreenRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

inline constexpr int32_t kMinWindowWidth = 200;
inline constexpr int32_t kMinWindowHeight = 150;

// True when the window rectangle of "Left", "Top", "Width", "Height" shares at
// least one pixel with one of the screens.
bool PlacementOnAnyScreen(const SettingsVars& settings, const std::vector<ScreenRect>& screens);

// Puts the four placement keys back to their defaults when the window would be
// smaller than 200 by 150 or wholly off every screen. An empty screen list is
// not checked (nothing is known about the screens).
void FitPlacementToScreens(SettingsVars& settings, const std::vector<ScreenRect>& screens);

// The size rule alone; Settings "get" applies it.
void ResetPlacementIfTooSmall(SettingsVars& settings);

}  // namespace fundscape
