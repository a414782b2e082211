// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_band.h"

#include <algorithm>
#include <cmath>

#include "model/number_text.h"

namespace fundscape {
namespace {

bool Usable(const BandColumn& c) {
  return !std::isnan(c.p10) && !std::isnan(c.p25) && !std::isnan(c.p50) && !std::isnan(c.p75) &&
         !std::isnan(c.p90);
}

}  // namespace

std::vector<ChartItem> BandItems(const BandFrame& frame, std::span<const BandColumn> columns) {
  std::vector<ChartItem> items;
  if (frame.span.empty() || frame.tickValue <= 0) return items;
  std::vector<BandColumn> shown;
  shown.reserve(columns.size());
  for (const BandColumn& c : columns)
    if (c.age >= frame.span.first && c.age <= frame.span.last && Usable(c)) shown.push_back(c);
  if (shown.empty()) return items;

  // As the bars: far outside the surface is clipped, an infinity included.
  const double limitLow = -frame.height - 1.0;
  const double limitHigh = 2.0 * frame.height + 1.0;
  const auto y = [&](double value) {
    const double v = frame.axisY - frame.tickSpacing * (value / frame.tickValue);
    return RoundToInt(std::clamp(v, limitLow, limitHigh));
  };
  const auto centre = [&](int age) {
    const BarEdges e = BarOf(frame.spacing, frame.span, age);
    return (e.left + e.right) / 2;
  };
  // The band reaches the outer edges of the first and the last bar.
  const int leftEdge = BarOf(frame.spacing, frame.span, shown.front().age).left;
  const int rightEdge = BarOf(frame.spacing, frame.span, shown.back().age).right;

  const auto area = [&](double BandColumn::*upper, double BandColumn::*lower, int32_t fill) {
    ChartPolygon polygon{{}, fill};
    polygon.points.reserve(2 * shown.size() + 4);
    polygon.points.push_back({leftEdge, y(shown.front().*upper)});
    for (const BandColumn& c : shown) polygon.points.push_back({centre(c.age), y(c.*upper)});
    polygon.points.push_back({rightEdge, y(shown.back().*upper)});
    polygon.points.push_back({rightEdge, y(shown.back().*lower)});
    for (auto c = shown.rbegin(); c != shown.rend(); ++c) polygon.points.push_back({centre(c->age), y((*c).*lower)});
    polygon.points.push_back({leftEdge, y(shown.front().*lower)});
    items.emplace_back(std::move(polygon));
  };
  area(&BandColumn::p90, &BandColumn::p10, kBandOuter);
  area(&BandColumn::p75, &BandColumn::p25, kBandInner);

  ChartPolyline median{{}, kBandMedian, kBandMedianPen};
  median.points.reserve(shown.size() + 2);
  median.points.push_back({leftEdge, y(shown.front().p50)});
  for (const BandColumn& c : shown) median.points.push_back({centre(c.age), y(c.p50)});
  median.points.push_back({rightEdge, y(shown.back().p50)});
  items.emplace_back(std::move(median));
  return items;
}

int32_t BandScaleTop(std::span<const BandColumn> columns) {
  double top = 0;
  for (const BandColumn& c : columns)
    if (std::isfinite(c.p90)) top = std::max(top, c.p90);
  return RoundToInt(top);
}

}  // namespace fundscape
