// SPDX-License-Identifier: GPL-3.0-or-later
// RebuildAll: the one recalculation every change of the plan on display runs.
#include "model/advanced_calc.h"
#include "model/advanced_inputs.h"
#include "model/basic_calc.h"
#include "app/app_state.h"
#include "ui/qt/plan_window_impl.h"

namespace fundscape {

void QtPlanWindow::RebuildAll() {
  ++rebuilds_;
  if (state_.settings.BasicCalc == 1) {
    GetBasicInputs();
    CalculateBasic(state_.B);
    LoadBasicResults(ResultsView::Placement::Keep);
  } else {
    fundscape::GetAdvancedInputs(state_.A, *state_.grid);
    CalculateAdvanced(state_.A);
    LoadAdvancedResults(ResultsView::Placement::Keep);
  }
  DrawChart();
  GridRepaint();
}

}  // namespace fundscape
