// SPDX-License-Identifier: GPL-3.0-or-later
// Both charts as drawing primitives for a surface of width x height pixels.
#pragma once

#include "chart/chart_scene.h"
#include "chart/chart_scale.h"
#include "app/app_state.h"

namespace fundscape {

// The two-line annotation at the top left.
inline constexpr int kAnnotationLeft = 10;
inline constexpr char kRetirementLabel[] = "NW@Retirement:  $";
inline constexpr char kZeroYearLabel[] = "Year@Zero NW:";
inline constexpr int kRetirementValueX = 136;
inline constexpr int kZeroYearValueX = 128;

// Where an annotation value starts: at its own place, or `gap` after a label
// (at kAnnotationLeft, `labelWidth` wide) that reaches past that place.
int AnnotationValueX(int place, int labelWidth, int gap);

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
