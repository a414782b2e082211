// SPDX-License-Identifier: GPL-3.0-or-later
// Where every control of the main window goes for a given client size and
// settings. Pure: the window applies the result with setGeometry.
#pragma once

#include <optional>

#include "storage/settings_vars.h"

namespace fundscape {

struct LayoutPoint {
  int x = 0;
  int y = 0;
  bool operator==(const LayoutPoint&) const = default;
};

struct LayoutSize {
  int width = 0;
  int height = 0;
  bool operator==(const LayoutSize&) const = default;
};

// A control the layout leaves alone has no value; sizes are never negative.
struct WindowLayout {
  // The splitter bar's y as shown: "VABarTop" within this window's limits.
  // "VABarTop" itself keeps the place the user chose, so that it comes back
  // when the window grows again.
  int vaBarTop = 0;
  LayoutPoint splitterPos;
  std::optional<LayoutSize> splitterSize;
  std::optional<LayoutPoint> advToolbarPos;
  LayoutPoint tabPos;
  std::optional<LayoutSize> tabSize;
  std::optional<LayoutSize> gridSize;          // 517, at (0, 5) on the Advanced page
  std::optional<LayoutSize> advResultsSize;    // 515, at (0, 250) on the Advanced page
  std::optional<LayoutSize> basicResultsSize;  // 516, at (0, 200) on the Basic page
  LayoutPoint graphicPos{10, 70};
  LayoutSize graphicSize;
  // The splitter bar and the tab control are shown; graph only puts them
  // below the window and hides them, so that nothing reports them on screen.
  bool dataShown = true;
};

inline constexpr int kMinVABarTop = 270;
inline constexpr int kVABarBottomGap = 150;
inline constexpr int kAdvancedBand = 55;
inline constexpr int kMaxGridHeight = 240;

// The smallest client area: from 420 pixels high the splitter bar's limits
// (270 to H - 150) agree, so the chart, the bar, the tab control and the
// status bar each keep their own band; from 520 wide either plan's default
// chart title clears the annotation and the Basic panel's left column shows
// whole.
inline constexpr int kMinClientWidth = 520;
inline constexpr int kMinClientHeight = kMinVABarTop + kVABarBottomGap;

// Lowered to H - 150 first, then raised to 270, so 270 wins in a low window.
int ClampVABarTop(int vaBarTop, int clientHeight);

// The bar's place after a double-click: H / 2 + 60, rounded half to even.
int SplitterDoubleClickTop(int clientHeight);

// The layout for a client area of W by H pixels; reads "VABarTop" (limits
// applied), "HideBottomHalf", "HideDetails" and "BasicCalc".
WindowLayout ComputeWindowLayout(int clientWidth, int clientHeight, const SettingsVars& settings);

}  // namespace fundscape
