// The one application state: owned by main and passed by reference.
#pragma once

#include <array>
#include <string>

#include "grid/grid_cells.h"
#include "model/plan_records.h"
#include "storage/settings_vars.h"
#include "wizard/risk_settings.h"
#include "wizard/wizard_answers.h"

namespace fundscape {

struct AppState {
  BasicPlanRecord B{};
  AdvancedPlanRecord A{};
  BasicPlanRecord tempB{};     // saved copies, taken after every load, save and new plan
  AdvancedPlanRecord tempA{};
  std::string CFN = "<untitled>";  // current file name

  SettingsVars settings;
  std::array<std::string, 10> recentFiles{};

  // The Advanced Plan lines between an edit and the next read into the record.
  // Points at memoryGrid until a grid widget takes its place.
  MemoryGrid memoryGrid;
  GridCells* grid = &memoryGrid;

  int currentYear = 2026;  // the calendar year, read once at start

  // Read at start-up; the answers live until the program ends, never saved.
  RiskSettings riskSettings;
  WizardAnswers wizard;

  // Later subsystems add their state here: row copy buffer.
};

}  // namespace fundscape
