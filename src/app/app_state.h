// SPDX-License-Identifier: GPL-3.0-or-later
// The one application state: owned by main and passed by reference.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "grid/grid_cells.h"
#include "model/plan_extension.h"
#include "model/plan_records.h"
#include "storage/stored_state.h"
#include "wizard/risk_settings.h"
#include "wizard/wizard_answers.h"

namespace fundscape {

// The row copy buffer of the grid's row operations: a description of at most
// 99 characters and the eleven values of columns 2 to 12, at most 14 each.
struct RowCopyBuffer {
  std::string desc;
  std::array<std::string, 11> values{};
};

struct AppState : StoredState {
  AppState() = default;
  // One state for the life of the program: a copy would point into this one (grid).
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  BasicPlanRecord B{};
  AdvancedPlanRecord A{};
  // What the plan holds beyond the records; saved with them.
  PlanExtension ext;
  BasicPlanRecord tempB{};     // saved copies, taken after every load, save and new plan
  AdvancedPlanRecord tempA{};
  PlanExtension tempExt;
  // A plan named on the command line, opened at start in place of the start-up
  // rule's plan; empty when there is none.
  std::string startPlan;

  // The Advanced Plan lines between an edit and the next read into the record.
  // Points at memoryGrid until the owner of a grid widget sets it to the
  // widget's cells; that owner sets it back before the widget goes.
  MemoryGrid memoryGrid;
  GridCells* grid = &memoryGrid;

  int currentYear = 2026;  // the calendar year, read once at start

  RowCopyBuffer rowCopy;  // empty at start

  // This run's recovery file in the files folder, named at its first write so
  // that a later end replaces it and another run's stays; empty until then.
  std::string recoveryEntry;

  // Read at start-up; the answers live until the program ends, never saved.
  RiskSettings riskSettings;
  WizardAnswers wizard;

  // The success lines the chart shows for the plan on display; empty while
  // the success rate is off or has no result yet.
  std::vector<std::string> successLines;
  // The comparison of the plan with its variants while "Compare Variants" is
  // on: a line a row ("Label: first | second"), and the same table with tabs
  // between cells for the clipboard; empty otherwise.
  std::vector<std::string> comparisonLines;
  std::string comparisonText;
};

}  // namespace fundscape
