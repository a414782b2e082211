// SPDX-License-Identifier: GPL-3.0-or-later
// "Spending by Age", the Spending side of the band's switch: the year's
// spending over the paths from the retirement age to the success age (the
// 10th to 90th percentile, the darker 25th to 75th and the median), with the
// plan's own spending as a line, against a scale of dollars a month of its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chart/chart_scale.h"
#include "chart/chart_scene.h"
#include "storage/settings_vars.h"
#include "success/success_band.h"
#include "success/success_run.h"

namespace fundscape {

inline constexpr char kSpendingByAgeTitle[] = "Spending by Age";
inline constexpr int32_t kPlanSpendingLine = RGB(200, 60, 50);
inline constexpr int kPlanSpendingPen = 2;

// The legend under the plot and what shows in place of the band when there is none.
inline constexpr char kSpendingLegendBand[] = "10th\u201390th percentile";
inline constexpr char kSpendingLegendInner[] = "25th\u201375th";
inline constexpr char kSpendingLegendMedian[] = "median";
inline constexpr char kSpendingLegendPlan[] = "your plan's spending";
inline constexpr char kSpendingWaitText[] = "Spending by age: the paths are being run ...";
inline constexpr char kSpendingNoResultText[] = "No spending to show: the success rate cannot be computed";
// "No retirement year up to age 95: no spending to show".
std::string NoRetirementYearText(int successAge);

// The chart shows the spending: the success rate on, the switch on Spending
// and "Success by Age" off (which takes the place of either side).
bool ShowsSpending(const SuccessSettings& settings);

// The figures as drawn, a month: in today's dollars, or in the bars' dollars
// (today's times the plan's own inflation to each age).
struct SpendingShown {
  std::vector<BandColumn> band;  // by age; ages without a finite median are left out
  std::vector<double> plan;      // the plan's own spending at each age of the band
};
SpendingShown SpendingShownOf(const SuccessView& view, const ChartPlan& plan, bool todayDollars);

// Why there is no band to draw (`view` null: no result yet for the plan on
// display), or nothing when there is one.
std::optional<std::string> SpendingMissingText(const SuccessView* view);

// Dollars a tick of five ticks that reach `top`: 1, 2, 2.5 or 5 times a power
// of ten, at least 1.
double SpendingTick(double top);

ChartScene DrawSpendingByAge(const SuccessView* view, const ChartPlan& plan, const SettingsVars& settings, int width,
                             int height, const TextMeasurer& measure);

// What a screen reader hears of the view, in words: the median, the 10th to
// 90th percentile and the plan's own at the retirement age and at the success
// age, a month, and what the lines and the band are; or why there is none.
std::string SpendingDescriptionText(const SuccessView* view, const ChartPlan& plan, bool todayDollars);

}  // namespace fundscape
