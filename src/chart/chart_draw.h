// SPDX-License-Identifier: GPL-3.0-or-later
// Both charts as drawing primitives for a surface of width x height pixels.
#pragma once

#include "chart/chart_layers.h"
#include "chart/chart_scale.h"
#include "chart/chart_scene.h"
#include "model/plan_records.h"
#include "storage/settings_vars.h"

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

// An amount as the chart writes it: "##,###,##0", and from 1,000,000,000,000,000
// on (a mistyped rate makes such plans) as "1.23E+60", which stays short.
std::string ChartAmountText(double dollars);

// What a chart is drawn from: plain values, no program state.
struct ChartInputs {
  const BasicPlanRecord& B;
  const AdvancedPlanRecord& A;
  const SettingsVars& settings;
  int currentYear = 2026;
};

// The chart of the plan on display ("BasicCalc"), with the layers given.
ChartScene DrawChart(const ChartInputs& in, int width, int height, const TextMeasurer& measure,
                     const ChartLayers& layers = {});
ChartScene DrawBasicChart(const ChartInputs& in, int width, int height, const TextMeasurer& measure,
                          const ChartLayers& layers = {});
ChartScene DrawAdvancedChart(const ChartInputs& in, int width, int height, const TextMeasurer& measure,
                             const ChartLayers& layers = {});

// The steps both charts share, on the values copied out of either record: the
// frame, the layers behind the bars, the bars, the layers in front, then the
// annotation and the pie on top.
ChartScene BuildChart(const ChartPlan& plan, const SettingsVars& settings, int currentYear,
                      int width, int height, const TextMeasurer& measure, const ChartLayers& layers = {});

}  // namespace fundscape
