// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's vertical scale, its span of ages and the spacing of bars and labels.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/plan_records.h"
#include "storage/settings_vars.h"

namespace fundscape {

// Fixed margins of the plot area.
inline constexpr int kChartLeft = 75;
inline constexpr int kChartRight = 50;
inline constexpr int kChartTop = 50;
inline constexpr int kChartBottom = 50;

// Tick labels end this far left of the vertical axis and keep at least this
// much room from the surface's left edge.
inline constexpr int kTickLabelGap = 5;
inline constexpr int kTickLabelEdgeRoom = 5;

// Where the vertical axis goes: 75, or as far right as the widest tick label
// needs so that no label is cut at the left edge.
int PlotLeft(int widestTickLabel);

// The smallest step of 1000, 2000 ... 10000, 20000 ... 100000, 200000 ...
// 1000000, 2000000, 3000000, 4000000, 5000000, 10000000 and on by 2, 3, 4, 5,
// 10 times each power of ten, that is not below the value. Values past the
// last step that fits 32 bits give INT32_MAX.
int32_t RoundUp(int32_t value);

// What either chart reads from its plan record, copied out of the packed record.
struct ChartPlan {
  std::string title;
  int32_t AgeNow = 0;
  int32_t RetAge = 0;
  double CurrentNW = 0;
  int32_t ZeroYear = kNoZeroYear;
  double Principal = 0;
  double Interest = 0;
  bool pieAllowed = true;  // the Basic Plan has none with a fixed net worth
  int32_t autoFrom = 0;    // where AutoYear starts looking for a zero net worth
  std::array<double, kLastAge + 1> StartNW{};
  std::array<double, kLastAge + 1> EndNW{};
  std::array<double, kLastAge + 1> DrawPct{};
  // The plan's own inflation from its first projected age: then-year dollars
  // over today's (1 up to that age).
  std::array<double, kLastAge + 1> deflator{};
  // The plan's own expenses of each year that a spending rule scales, as the
  // year charges them, then dollars a month (the Basic Plan's with the year's
  // inflation on them; the Advanced Plan's Exp and Alt Exp, no lump sums).
  std::array<double, kLastAge + 1> spending{};
};

// The same plan with its end-of-year net worth, which the bars show, in
// today's dollars (the plan's own inflation); the annotation keeps its own.
ChartPlan InTodayDollars(ChartPlan plan);

ChartPlan BasicChartPlan(const BasicPlanRecord& B, const SettingsVars& settings);
ChartPlan AdvancedChartPlan(const AdvancedPlanRecord& A, const SettingsVars& settings);

// The last age to show when "AutoLast" is on: the first age from the start
// age on whose end-of-year net worth is exactly 0, else "LastYear".
int32_t AutoYear(const ChartPlan& plan, const SettingsVars& settings);
int32_t AutoYear(const BasicPlanRecord& B, const SettingsVars& settings);
int32_t AutoYear(const AdvancedPlanRecord& A, const SettingsVars& settings);

// "FixedScale", or the largest net worth of the whole projection and of what
// the chart's layers show (`layersMaximum`, 0 for none).
int32_t ScaleTop(const ChartPlan& plan, const SettingsVars& settings, double layersMaximum = 0);
int32_t TickValue(int32_t scaleTop);
int32_t TickSpacing(int height);
// Pixels per tick for a plot whose top lies at plotTop.
int32_t TickSpacing(int height, int plotTop);

// With a spread of outcomes behind the bars, the scale rises from the bars'
// top to the spread's middle but not past kSpreadScaleCap times the bars', so
// the plan's own bars keep a share of the height; what rises above is clipped.
// Bars of nothing take the spread's middle (or its top when that is 0).
inline constexpr double kSpreadScaleCap = 3;
int32_t ReadableScaleTop(int32_t barsTop, double spreadMiddle, double spreadTop);

// Ages first..last, kept inside the table; empty when last < first.
struct ChartSpan {
  int first = 0;
  int last = -1;
  bool empty() const { return last < first; }
};
ChartSpan SpanOfAges(const ChartPlan& plan, const SettingsVars& settings);

struct ChartSpacing {
  int left = kChartLeft;  // the vertical axis
  int labelPitch = 0;
  int slot = 1;
  int labelInterval = 1;
  double barPitch = 0;
};
ChartSpacing HorizontalSpacing(int width, int width99, const ChartSpan& span,
                               int plotLeft = kChartLeft);

struct BarEdges {
  int left = 0;
  int right = 0;
};
// Bars are half as wide as their pitch but never narrower than a pixel, so a
// narrow chart still shows every age.
BarEdges BarOf(const ChartSpacing& spacing, const ChartSpan& span, int age);

// Left edge of the k-th age label (k from 0).
int LabelLeft(const ChartSpacing& spacing, int k);

}  // namespace fundscape
