// SPDX-License-Identifier: GPL-3.0-or-later
// Extra layers of a chart, drawn behind or in front of the bars on the same
// frame: the plot area, the span of ages and the scale of dollars. A layer
// may ask the vertical scale to reach the values it shows.
#pragma once

#include <functional>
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
  int plotTop = kChartTop;
  int axisY = 0;              // the horizontal axis
  int32_t tickValue = 1;      // dollars per tick
  int32_t tickSpacing = 0;    // pixels per tick
  ChartSpan span;             // the ages shown; may be empty
  ChartSpacing spacing;

  // The pixel row of an amount in then-year dollars, placed and clamped as a bar's top.
  int Y(double dollars) const;
  // The bar of an age in the span.
  BarEdges Bar(int age) const { return BarOf(spacing, span, age); }
};

enum class LayerPlace { BehindBars, InFrontOfBars };

struct ChartLayer {
  LayerPlace place = LayerPlace::InFrontOfBars;
  // The largest amount, in then-year dollars, the layer shows for this plan;
  // the vertical scale reaches it unless "Fixed Vert Scale" is on. Unset, or
  // not above 0: the layer leaves the scale alone.
  std::function<double(const ChartPlan&)> scaleMaximum;
  // Appends the layer's primitives; unset draws nothing.
  std::function<void(const ChartFrame&, std::vector<ChartItem>&)> draw;
};

// In the order they draw within their place.
using ChartLayers = std::vector<ChartLayer>;

// The largest value the layers ask the scale for; 0 when none does.
double LayersScaleMaximum(const ChartLayers& layers, const ChartPlan& plan);

}  // namespace fundscape
