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

// One age's percentiles of end-of-year net worth.
struct BandColumn {
  int age = 0;
  double p10 = 0, p25 = 0, p50 = 0, p75 = 0, p90 = 0;
  bool operator==(const BandColumn&) const = default;
};

// Where the chart put its bars, in its own pixels.
struct BandFrame {
  int height = 0;  // of the surface
  int axisY = 0;   // the horizontal axis
  int plotTop = 0;  // the band is clipped here
  int plotLeft = 0, plotRight = 0;
  int32_t tickValue = 0;
  int tickSpacing = 0;
  ChartSpan span;
  ChartSpacing spacing;
};

inline constexpr int32_t kBandOuter = RGB(214, 226, 242);
inline constexpr int32_t kBandInner = RGB(163, 188, 226);
inline constexpr int32_t kBandMedian = RGB(31, 71, 136);
inline constexpr int kBandMedianPen = 2;

// Columns in increasing age, in the bars' dollars; those outside the span, or
// with a value that is not a number, are left out. Everything is clipped to
// the plot, between its top and the axis. Empty when nothing is in view.
std::vector<ChartItem> BandItems(const BandFrame& frame, std::span<const BandColumn> columns);

// The largest 90th percentile, for the vertical scale (0 for none).
int32_t BandScaleTop(std::span<const BandColumn> columns);

// The columns in the bars' dollars: today's times the plan's own inflation
// to each age (`deflator`, indexed by age), or today's as they are.
std::vector<BandColumn> InBarsDollars(std::span<const BandColumn> today, std::span<const double> deflator,
                                      bool todayDollars);

// The band's middle (largest 75th percentile) and top (largest 90th) over the
// ages of the span.
struct BandRange {
  double middle = 0;
  double top = 0;
};
BandRange BandRangeOver(std::span<const BandColumn> columns, const ChartSpan& span);

// The largest 90th percentile above the plot's top, where the band is cut
// (0 when it all fits), and the ages it is cut over.
struct BandClip {
  double highest = 0;
  int firstAge = 0, lastAge = -1;
};
BandClip BandClipOf(const BandFrame& frame, std::span<const BandColumn> columns);

}  // namespace fundscape
