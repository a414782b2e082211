// SPDX-License-Identifier: GPL-3.0-or-later
// Both charts as drawing primitives for a surface of width x height pixels.
#pragma once

#include "chart/chart_scene.h"
#include "chart/chart_scale.h"
#include "model/app_state.h"

namespace fundscape {

// The chart of the plan on display ("BasicCalc").
ChartScene DrawChart(const AppState& state, int width, int height, const TextMeasurer& measure);

ChartScene DrawBasicChart(const AppState& state, int width, int height,
                          const TextMeasurer& measure);
ChartScene DrawAdvancedChart(const AppState& state, int width, int height,
                             const TextMeasurer& measure);

// The steps both charts share, on the values copied out of either record.
ChartScene BuildChart(const ChartPlan& plan, const SettingsVars& settings, int currentYear,
                      int width, int height, const TextMeasurer& measure);

}  // namespace fundscape
