// SPDX-License-Identifier: GPL-3.0-or-later
// The window's notification "records of the plan were recalculated", and the
// order in which the parts that show them follow.
#pragma once

#include "model/recalculation.h"
#include "app/notification.h"

namespace fundscape {

using RecalculatedNotification = Notification<const PlanRecalculated&>;

// Parts that give the chart something to draw come before it; the chart
// comes last, so it draws what the others prepared.
namespace recalc_order {
inline constexpr int kResultsViews = 100;  // the tables and the Then boxes
inline constexpr int kGrid = 200;          // the grid repaints
inline constexpr int kChartLayers = 300;   // parts that feed a layer of the chart
inline constexpr int kChart = 400;         // the chart redraws
}  // namespace recalc_order

}  // namespace fundscape
