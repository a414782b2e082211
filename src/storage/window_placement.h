// SPDX-License-Identifier: GPL-3.0-or-later
// Fitting the saved main-window placement to the screens.
#pragma once

#include <cstdint>
#include <vector>

#include "storage/settings_vars.h"

namespace fundscape {

// A screen's area that windows may use (without panels and docks), in the
// desktop's coordinates.
struct ScreenRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

inline constexpr int32_t kMinWindowWidth = 200;
inline constexpr int32_t kMinWindowHeight = 150;
// Where no screen is known, a window is never larger than a 4K screen.
inline constexpr int32_t kMaxWindowWidth = 3840;
inline constexpr int32_t kMaxWindowHeight = 2160;

// True when the window rectangle of "Left", "Top", "Width", "Height" shares at
// least one pixel with one of the screens.
bool PlacementOnAnyScreen(const SettingsVars& settings, const std::vector<ScreenRect>& screens);

// Makes "Left", "Top", "Width", "Height" (the outer window) fit the available
// area of the screen the window is mostly on: too large a window shrinks to
// the area, then moves until it lies wholly inside, title bar included. A
// window below 200 by 150, or on no screen at all, takes the defaults, fitted
// to the first screen; where even that is too small for a window, the
// defaults stand. Without screens only the size ceiling applies; where the
// position cannot be known (Wayland) the size fits the first screen and the
// stored position is kept for another desktop.
void FitPlacementToScreens(SettingsVars& settings, const std::vector<ScreenRect>& availableAreas,
                           bool positionKnown = true);

// The size rule alone; Settings "get" applies it.
void ResetPlacementIfTooSmall(SettingsVars& settings);

}  // namespace fundscape
