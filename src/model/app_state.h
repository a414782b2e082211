// SPDX-License-Identifier: GPL-3.0-or-later
// The one application state: owned by main and passed by reference.
#pragma once

#include <array>
#include <string>

#include "grid/grid_cells.h"
#include "model/plan_records.h"
#include "storage/settings_vars.h"

namespace fundscape {

struct AppState {
  BasicPlanRecord B{};
  AdvancedPlanRecord A{};
  BasicPlanRecord tempB{};     // saved copies, taken after every load, save and new plan
  AdvancedPlanRecord tempA{};
  std::string CFN = "<untitled>";  // current file name
  // A plan named on the command line, opened at start in place of the start-up
  // rule's plan; empty when there is none.
  std::string startPlan;

  SettingsVars settings;
  std::array<std::string, 10> recentFiles{};

  // The Advanced Plan lines between an edit and the next read into the record.
  // Points at memoryGrid until a grid widget takes its place.
  MemoryGrid memoryGrid;
  GridCells* grid = &memoryGrid;

  int currentYear = 2026;  // the calendar year, read once at start

  // Later subsystems add their state here: wizard answers, risk settings, row copy buffer.
};

}  // namespace fundscape
