// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_band.h"

#include <algorithm>
#include <cmath>

#include "model/number_text.h"

namespace fundscape {
namespace {

// Turns percentile columns, one per age, into the chart's filled band and median line, and works
// out the ranges and the cut that go with them. BandItems filters the columns, builds a chain of
// points for each percentile and sends it through PushClipped, which holds it to the plot's rows.
// Rows count downward, so a larger amount has a smaller row number. No state is kept between
// calls, and amounts must already be in the dollars of the frame's tick value, which is what
// InBarsDollars provides.
bool Usable(const BandColumn& c) {
  return !std::isnan(c.p10) && !std::isnan(c.p25) && !std::isnan(c.p50) && !std::isnan(c.p75) &&
         !std::isnan(c.p90);
}

bool InSpan(const BandColumn& c, const ChartSpan& span) { return c.age >= span.first && c.age <= span.last; }

// Rows of the plot, as reals: an amount's row and the plot's rows it is held to.
struct Rows {
  // Here top is the smaller row number and bottom the larger; PushClipped clamps between them and
  // needs them in that order.
  double axisY, tickSpacing, tickValue, top, bottom;
  double Exact(double value) const {
    // With the axis at row 400 and 50 rows per 10,000, an amount of 20,000 lands on row 400 - 50 *
    // 2 = 300.
    const double v = axisY - tickSpacing * (value / tickValue);
    // The result may lie outside the plot, since PushClipped needs the true slope to find a
    // crossing. The wide clamp keeps infinite amounts finite for that arithmetic; infinity times a
    // zero spacing is not a number and goes to the bottom.
    return std::isnan(v) ? bottom : std::clamp(v, -1e9, 1e9);
  }
};

// Appends the chain through (x, row) points clipped to the plot's rows: where
// it crosses the top or the axis the crossing is added, so the cut runs along
// the edge rather than cutting a corner.
void PushClipped(std::vector<ChartPoint>& out, const std::vector<std::pair<double, double>>& chain,
                 const Rows& rows) {
  const auto held = [&](double v) { return std::clamp(v, rows.top, rows.bottom); };
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const auto [x, v] = chain[i];
    if (i > 0) {
      const auto [px, pv] = chain[i - 1];
      for (double edge : {rows.top, rows.bottom}) {
        // A point exactly on an edge counts as no crossing, because it is added itself below. The
        // two rows differ whenever this holds, so the division is never by zero.
        if ((pv < edge) != (v < edge) && pv != edge && v != edge) {
          // From (10, row 120) to (20, row 80) with the top at 100, t is -20 / -40 = 0.5 and the
          // crossing is added at x = 15.
          const double t = (edge - pv) / (v - pv);
          out.push_back({RoundToInt(px + t * (x - px)), RoundToInt(edge)});
        }
      }
    }
    out.push_back({RoundToInt(x), RoundToInt(held(v))});
  }
}

}  // namespace

std::vector<ChartItem> BandItems(const BandFrame& frame, std::span<const BandColumn> columns) {
  std::vector<ChartItem> items;
  // The tick value is the divisor in Rows::Exact, so zero or less ends here.
  if (frame.span.empty() || frame.tickValue <= 0) return items;
  std::vector<BandColumn> shown;
  shown.reserve(columns.size());
  // The order of the columns is kept; the band's outer edges are taken from the first and last one
  // that remain.
  for (const BandColumn& c : columns)
    if (InSpan(c, frame.span) && Usable(c)) shown.push_back(c);
  if (shown.empty()) return items;

  // The bottom is the larger of axis and plot top, so the clamp's bounds stay in order even when
  // the axis lies above the plot's top.
  const Rows rows{static_cast<double>(frame.axisY), static_cast<double>(frame.tickSpacing),
                  static_cast<double>(frame.tickValue), static_cast<double>(frame.plotTop),
                  static_cast<double>(std::max(frame.axisY, frame.plotTop))};
  const auto centre = [&](int age) {
    const BarEdges e = BarOf(frame.spacing, frame.span, age);
    return static_cast<double>((e.left + e.right) / 2);
  };
  // The band reaches the outer edges of the first and the last bar.
  const double leftEdge = BarOf(frame.spacing, frame.span, shown.front().age).left;
  const double rightEdge = BarOf(frame.spacing, frame.span, shown.back().age).right;
  // The end values are repeated at the outer bar edges, which makes the band flat over the outer
  // half bars: three columns give five points.
  const auto chainOf = [&](double BandColumn::*field, bool forward) {
    std::vector<std::pair<double, double>> chain;
    chain.reserve(shown.size() + 2);
    chain.emplace_back(leftEdge, rows.Exact(shown.front().*field));
    for (const BandColumn& c : shown) chain.emplace_back(centre(c.age), rows.Exact(c.*field));
    chain.emplace_back(rightEdge, rows.Exact(shown.back().*field));
    if (!forward) std::reverse(chain.begin(), chain.end());
    return chain;
  };

  // The upper chain runs left to right and the lower one back again, so the points form one closed
  // outline. Reversing neither or both would make it cross itself.
  const auto area = [&](double BandColumn::*upper, double BandColumn::*lower, int32_t fill) {
    ChartPolygon polygon{{}, fill};
    polygon.points.reserve(2 * shown.size() + 8);
    PushClipped(polygon.points, chainOf(upper, true), rows);
    PushClipped(polygon.points, chainOf(lower, false), rows);
    items.emplace_back(std::move(polygon));
  };
  // The wide band is appended first, then the narrow one and the median, so a painter going
  // through the items in order covers the wide one last of all with the line.
  area(&BandColumn::p90, &BandColumn::p10, kBandOuter);
  area(&BandColumn::p75, &BandColumn::p25, kBandInner);

  ChartPolyline median{{}, kBandMedian, kBandMedianPen};
  median.points.reserve(shown.size() + 4);
  PushClipped(median.points, chainOf(&BandColumn::p50, true), rows);
  items.emplace_back(std::move(median));
  return items;
}

int32_t BandScaleTop(std::span<const BandColumn> columns) {
  double top = 0;
  for (const BandColumn& c : columns)
    if (std::isfinite(c.p90)) top = std::max(top, c.p90);
  return RoundToInt(top);
}

std::vector<BandColumn> InBarsDollars(std::span<const BandColumn> today, std::span<const double> deflator,
                                      bool todayDollars) {
  std::vector<BandColumn> out(today.begin(), today.end());
  if (todayDollars) return out;
  for (BandColumn& c : out) {
    // An age below zero or past the deflator's end keeps its amounts as they are.
    const double d = c.age >= 0 && static_cast<std::size_t>(c.age) < deflator.size()
                         ? deflator[static_cast<std::size_t>(c.age)]
                         : 1.0;
    // A factor that is zero, negative or not finite is replaced by 1, so one bad entry cannot wipe
    // out or flip a column.
    const double f = std::isfinite(d) && d > 0 ? d : 1.0;
    c.p10 *= f, c.p25 *= f, c.p50 *= f, c.p75 *= f, c.p90 *= f;
  }
  return out;
}

BandRange BandRangeOver(std::span<const BandColumn> columns, const ChartSpan& span) {
  BandRange r;
  for (const BandColumn& c : columns) {
    if (!InSpan(c, span)) continue;
    // The two percentiles are tested apart, so a column with an infinite 90th still counts for the
    // middle. Both start at 0 and are never negative.
    if (std::isfinite(c.p75)) r.middle = std::max(r.middle, c.p75);
    if (std::isfinite(c.p90)) r.top = std::max(r.top, c.p90);
  }
  return r;
}

BandClip BandClipOf(const BandFrame& frame, std::span<const BandColumn> columns) {
  BandClip clip;
  if (frame.span.empty() || frame.tickValue <= 0 || frame.tickSpacing <= 0) return clip;
  // The amount at the plot's top row: 10,000 per 50 rows over 300 rows gives 60,000. The cast
  // comes first so the product is formed in double, not in int.
  const double topValue =
      static_cast<double>(frame.tickValue) * (frame.axisY - frame.plotTop) / frame.tickSpacing;
  for (const BandColumn& c : columns) {
    // Written as a negation so that a 90th percentile that is not a number counts as not cut,
    // while an infinite one does.
    if (!InSpan(c, frame.span) || !(c.p90 > topValue)) continue;
    // The default of 0 and -1 means no cut yet, so the first age is set once. Cuts at 70 and 72
    // give 70 to 72, including the uncut 71.
    if (clip.lastAge < clip.firstAge) clip.firstAge = c.age;
    clip.lastAge = c.age;
    clip.highest = std::max(clip.highest, std::isfinite(c.p90) ? c.p90 : clip.highest);
  }
  // Reached when the cut columns hold just infinite values: the plot's top then stands in as the
  // highest amount.
  if (clip.highest == 0 && clip.lastAge >= clip.firstAge) clip.highest = topValue;
  return clip;
}

}  // namespace fundscape
