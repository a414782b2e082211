// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_layout.h"

#include <algorithm>

#include "model/number_text.h"

namespace fundscape {
namespace {

// Computes the main window's geometry from the client size and four settings, with the bar's
// clamped position as the base for what lies above and below it. Size cuts negative results to 0,
// so the subtractions below need no checks of their own in a small window.
LayoutSize Size(int w, int h) { return LayoutSize{std::max(0, w), std::max(0, h)}; }

}  // namespace

int ClampVABarTop(int vaBarTop, int clientHeight) {
  int v = vaBarTop;
  if (v > clientHeight - kVABarBottomGap) v = clientHeight - kVABarBottomGap;
  if (v < kMinVABarTop) v = kMinVABarTop;
  return v;
}

int SplitterDoubleClickTop(int clientHeight) { return RoundToInt(clientHeight / 2.0 + 60.0); }

WindowLayout ComputeWindowLayout(int w, int h, const SettingsVars& s) {
  WindowLayout layout;
  const int v = ClampVABarTop(s.VABarTop, h);
  layout.vaBarTop = v;

  if (s.HideBottomHalf == 1) {
    // Graph only: bar and tab control go below the visible area at their old sizes.
    layout.splitterPos = {10, h + 50};
    layout.tabPos = {5, h + 50};
    layout.graphicSize = Size(w - 20, h - 100);
    layout.dataShown = false;
    return layout;
  }

  // The Advanced plan gives up a band above the tabs for its toolbar.
  const int d = s.BasicCalc == 1 ? 0 : kAdvancedBand;
  layout.splitterPos = {10, v};
  layout.splitterSize = Size(w - 20, 6);
  layout.advToolbarPos = LayoutPoint{0, v + 15};
  layout.tabPos = {5, v + 15 + d};
  // Position and height cancel out so that the tabs end at h - 25 for either plan. With h 600, v
  // 300 and the band of 55, they start at 370 and are 205 high.
  layout.tabSize = Size(w - 10, h - v - 40 - d);
  if (s.HideDetails == 1) {
    layout.gridSize = Size(w - 20, h - v - 130);
  } else {
    layout.advResultsSize = Size(w - 20, h - v - 375);
    layout.gridSize = Size(w - 20, std::min(kMaxGridHeight, h - v - 130));
  }
  layout.basicResultsSize = Size(w - 20, h - v - 270);
  // The chart starts at y 70, so this height ends it 10 pixels above the bar.
  layout.graphicSize = Size(w - 20, v - 80);
  return layout;
}

}  // namespace fundscape
