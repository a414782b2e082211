// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/variant_layer.h"

#include <algorithm>
#include <cmath>

#include "model/number_text.h"
#include "success/success_layer.h"

namespace fundscape {
namespace {

constexpr int kLegendLine = 14;   // pixels a legend entry takes down
constexpr int kLegendSample = 24;  // the length of a legend's line sample

ChartPoint Along(ChartPoint a, ChartPoint b, double t) {
  return {RoundToInt(a.x + (b.x - a.x) * t), RoundToInt(a.y + (b.y - a.y) * t)};
}

}  // namespace

std::vector<ChartItem> DashedLine(const std::vector<ChartPoint>& points, int dash, int gap, int32_t colour, int pen) {
  std::vector<ChartItem> out;
  if (points.size() < 2) return out;
  if (dash <= 0 || gap <= 0) {
    out.emplace_back(ChartPolyline{points, colour, pen});
    return out;
  }
  const double period = dash + gap;
  double phase = 0;  // how far into the period the segment starts
  for (std::size_t i = 1; i < points.size(); ++i) {
    const ChartPoint a = points[i - 1], b = points[i];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    double at = 0;
    while (at < length) {
      const bool drawn = phase < dash;
      const double step = std::min(length - at, (drawn ? dash : period) - phase);
      if (drawn) {
        const ChartPoint from = Along(a, b, at / length), to = Along(a, b, (at + step) / length);
        out.emplace_back(ChartLine{from.x, from.y, to.x, to.y, colour, pen});
      }
      at += step;
      phase += step;
      if (phase >= period) phase = 0;
    }
  }
  return out;
}

ChartLayers VariantLayers(std::function<const VariantsView*()> current, TextMeasurer measure) {
  ChartLayer band;
  band.place = LayerPlace::BehindBars;
  // The lines are kept in today's dollars and shown in the bars' dollars, as the plan's band is.
  band.spread = [current](const ChartPlan& plan, const SettingsVars& settings, const ChartSpan& span) {
    const VariantsView* view = current();
    if (view == nullptr) return LayerRange{};
    const bool today = settings.success.TodayDollars == 1;
    LayerRange range;
    for (std::size_t i = 0; i < view->lines.size(); ++i) {
      for (const BandColumn& c : InBarsDollars(view->lines[i].columns, plan.deflator, today)) {
        if (c.age < span.first || c.age > span.last) continue;
        const double v = static_cast<int>(i) == view->bandOf ? c.p75 : c.p50;
        if (std::isfinite(v)) range.middle = std::max(range.middle, v);
        const double top = static_cast<int>(i) == view->bandOf ? c.p90 : c.p50;
        if (std::isfinite(top)) range.top = std::max(range.top, top);
      }
    }
    return range;
  };
  band.draw = [current](const ChartFrame& frame, std::vector<ChartItem>& items) {
    const VariantsView* view = current();
    if (view == nullptr || view->bandOf < 0 || view->bandOf >= static_cast<int>(view->lines.size())) return;
    const bool today = frame.settings.success.TodayDollars == 1;
    const std::vector<BandColumn> shown =
        InBarsDollars(view->lines[static_cast<std::size_t>(view->bandOf)].columns, frame.plan.deflator, today);
    for (ChartItem& item : BandItems(BandFrameOf(frame), shown))
      items.push_back(std::move(item));
  };

  ChartLayer lines;
  lines.place = LayerPlace::InFrontOfBars;
  lines.draw = [current, measure](const ChartFrame& frame, std::vector<ChartItem>& items) {
    const VariantsView* view = current();
    if (view == nullptr || frame.span.empty() || frame.tickValue <= 0) return;
    const BandFrame b = BandFrameOf(frame);
    const double limitLow = -frame.height - 1.0, limitHigh = 2.0 * frame.height + 1.0;
    const auto y = [&](double value) {
      return RoundToInt(std::clamp(b.axisY - b.tickSpacing * (value / b.tickValue), limitLow, limitHigh));
    };
    int legendY = frame.plotTop + 4;
    for (std::size_t i = 0; i < view->lines.size() && i < kVariantColours.size(); ++i) {
      const VariantLine& line = view->lines[i];
      std::vector<ChartPoint> points;
      for (const BandColumn& c :
           InBarsDollars(line.columns, frame.plan.deflator, frame.settings.success.TodayDollars == 1)) {
        if (c.age < frame.span.first || c.age > frame.span.last || !std::isfinite(c.p50)) continue;
        const BarEdges e = frame.Bar(c.age);
        points.push_back({(e.left + e.right) / 2, y(c.p50)});
      }
      const auto [dash, gap] = kVariantDashes[i];
      for (ChartItem& part : DashedLine(points, dash, gap, kVariantColours[i], kVariantPen))
        items.push_back(std::move(part));
      // The legend: a sample of the line and the variant's name.
      const int x = frame.plotLeft + 8;
      const int mid = legendY + kLegendLine / 2;
      for (ChartItem& part : DashedLine({{x, mid}, {x + kLegendSample, mid}}, dash, gap, kVariantColours[i], kVariantPen))
        items.push_back(std::move(part));
      std::string label = line.name;
      if (static_cast<int>(i) == view->bandOf) label += " (band)";
      items.push_back(ChartText{x + kLegendSample + 6, legendY, label, ChartFont::Label, kVariantColours[i], true, 0});
      legendY += measure ? std::max(kLegendLine, measure(ChartFont::Label, label).height) : kLegendLine;
    }
  };
  return {std::move(band), std::move(lines)};
}

}  // namespace fundscape
