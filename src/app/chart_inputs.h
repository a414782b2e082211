// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's plain inputs, taken from the application state.
#pragma once

#include "app/app_state.h"
#include "chart/chart_draw.h"

namespace fundscape {

inline ChartInputs ChartInputsOf(const AppState& state) {
  return ChartInputs{state.B, state.A, state.settings, state.currentYear};
}

}  // namespace fundscape
