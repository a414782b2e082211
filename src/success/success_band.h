// SPDX-License-Identifier: GPL-3.0-or-later
// The success rate's layer of the chart: the band of the 10th to 90th
// percentile of end-of-year net worth, the darker band of the 25th to 75th and
// the median as a line, drawn behind the bars in the bars' dollars and scale.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "chart/chart_scale.h"
#include "chart/chart_scene.h"
#include "storage/settings_vars.h"

namespace fundscape {

// One age's percentiles of end-of-year net worth, in then-dollars as the bars.
struct BandColumn {
  int age = 0;
  double p10 = 0, p25 = 0, p50 = 0, p75 = 0, p90 = 0;
};

// Where the chart put its bars, in its own pixels.
struct BandFrame {
  int height = 0;  // of the surface
  int axisY = 0;   // the horizontal axis
  int32_t tickValue = 0;
  int tickSpacing = 0;
  ChartSpan span;
  ChartSpacing spacing;
};

inline constexpr int32_t kBandOuter = RGB(214, 226, 242);
inline constexpr int32_t kBandInner = RGB(163, 188, 226);
inline constexpr int32_t kBandMedian = RGB(31, 71, 136);
inline constexpr int kBandMedianPen = 2;

// Columns in increasing age; those outside the span, or with a value that is
// not a number, are left out. Empty when nothing of the band is in view.
std::vector<ChartItem> BandItems(const BandFrame& frame, std::span<const BandColumn> columns);

// The largest 90th percentile, for the vertical scale (0 for none).
int32_t BandScaleTop(std::span<const BandColumn> columns);

}  // namespace fundscape
