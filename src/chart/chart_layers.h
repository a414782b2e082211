// SPDX-License-Identifier: GPL-3.0-or-later
// Extra layers of a chart, drawn behind or in front of the bars on the same
// frame: the plot area, the span of ages and the scale of dollars. A layer
// may ask the vertical scale to reach the values it shows.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_scale.h"
#include "chart/chart_scene.h"
#include "storage/settings_vars.h"

namespace fundscape {

// The chart as a layer sees it once the frame is drawn.
struct ChartFrame {
  const ChartPlan& plan;
  const SettingsVars& settings;
  int width = 0;
  int height = 0;
  int plotLeft = kChartLeft;  // the vertical axis
  int plotRight = 0;          // the plot area's right edge
  int plotTop = kChartTop;    // moves down for the layers' annotation lines
  int axisY = 0;              // the horizontal axis
  int32_t tickValue = 1;      // dollars per tick
  int32_t tickSpacing = 0;    // pixels per tick
  ChartSpan span;             // the ages shown; may be empty
  ChartSpacing spacing;

  // The pixel row of an amount in the bars' dollars, placed and clamped as a bar's top.
  int Y(double dollars) const;
  // The same row as a real number, unclamped (a layer clips to the plot itself).
  double ExactY(double dollars) const;
  // The bar of an age in the span.
  BarEdges Bar(int age) const { return BarOf(spacing, span, age); }
};

enum class LayerPlace { BehindBars, InFrontOfBars };

// What a layer shows over the ages drawn, in the bars' dollars: its middle
// (which the scale may rise to) and its top (which may be clipped).
struct LayerRange {
  double middle = 0;
  double top = 0;
};

struct ChartLayer {
  LayerPlace place = LayerPlace::InFrontOfBars;
  // The largest amount, in then-year dollars, the layer shows for this plan;
  // the vertical scale reaches it unless "Fixed Vert Scale" is on. Unset, or
  // not above 0: the layer leaves the scale alone.
  std::function<double(const ChartPlan&)> scaleMaximum;
  // A spread of outcomes over the ages drawn: the scale keeps the bars
  // readable beside it (ReadableScaleTop) and the layer clips what rises
  // above. Ignored under "Fixed Vert Scale".
  std::function<LayerRange(const ChartPlan&, const SettingsVars&, const ChartSpan&)> spread;
  // The last age the layer has figures for: a span that runs to the last
  // age shown reaches it. Unset or not above the span: the span stays.
  std::function<int(const ChartPlan&)> spanLast;
  // Texts for the annotation area, laid out under the title and the
  // annotation rows, each wrapped or shortened to fit.
  std::function<std::vector<std::string>()> lines;
  // Another view of the chart in place of the bars ("Success by Age",
  // "Spending by Age") of the plan on display: a scene of the whole surface,
  // or nothing to draw the bars as usual.
  std::function<std::optional<ChartScene>(const ChartPlan&, const SettingsVars&, int width, int height,
                                          const TextMeasurer&)>
      replacement;
  // Appends the layer's primitives; unset draws nothing.
  std::function<void(const ChartFrame&, std::vector<ChartItem>&)> draw;
};

// In the order they draw within their place.
using ChartLayers = std::vector<ChartLayer>;

// The largest value the layers ask the scale for; 0 when none does.
double LayersScaleMaximum(const ChartLayers& layers, const ChartPlan& plan);
// The largest of the layers' spreads over the span; zeros when none has one.
LayerRange LayersSpread(const ChartLayers& layers, const ChartPlan& plan, const SettingsVars& settings,
                        const ChartSpan& span);
// The span reaching the last age the layers have figures for, where the span
// runs to the last age shown ("GraphContent" 2 and 3).
ChartSpan LayersSpan(const ChartLayers& layers, const ChartPlan& plan, const SettingsVars& settings,
                     ChartSpan span);

}  // namespace fundscape
