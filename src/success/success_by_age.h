// SPDX-License-Identifier: GPL-3.0-or-later
// "Success by Age": the chart's other view with the success rate on. The
// share of paths still solvent at each age as a line against 0–100 %, and
// the paths that failed first at each age as bars against their count.
#pragma once

#include "chart/chart_scene.h"
#include "storage/settings_vars.h"
#include "success/success_run.h"

namespace fundscape {

inline constexpr char kSuccessByAgeTitle[] = "Success by Age";
inline constexpr int32_t kSolventLine = RGB(31, 71, 136);
inline constexpr int32_t kFailureBars = RGB(200, 60, 50);

ChartScene DrawSuccessByAge(const SuccessView& view, const SettingsVars& settings, int width, int height,
                            const TextMeasurer& measure);

}  // namespace fundscape
