// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/install_parts.h"

#include "chart/qt/chart_commands.h"
#include "grid/qt/grid_window.h"
#include "ui/qt/main_window.h"
#include "ui/qt/plan_window.h"
#include "ui/qt/plan_window_impl.h"
#include "update/qt/update_window.h"
#include "wizard/qt/wizard_window.h"

namespace fundscape {

// Each feature gets the collaborators it works with here, and registers its
// commands, hooks and listeners with the window.
InstalledParts InstallParts(MainWindow& window) {
  InstalledParts parts;
  QtPlanWindow& plan = InstallPlanWindow(window);
  parts.plan = &plan;
  InstallChartCommands(window);
  parts.grid = &InstallGridWindow(window, plan, &plan.AdvancedResults());
  InstallWizardWindow(window, WizardPanel{[&plan] { return plan.PanelTexts(); },
                                          [&plan](const BasicPanelTexts& texts) { plan.ShowPanelTexts(texts); }});
  InstallUpdateWindow(window);
  return parts;
}

}  // namespace fundscape
