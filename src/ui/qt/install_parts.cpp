// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/install_parts.h"

#include "chart/qt/chart_commands.h"
#include "grid/qt/grid_window.h"
#include "ui/qt/main_window.h"
#include "ui/qt/plan_window.h"
#include "update/qt/update_window.h"
#include "wizard/qt/wizard_window.h"

namespace fundscape {

// Each part that plugs into the window registers its commands and hooks here.
void InstallParts(MainWindow& window) {
  InstallPlanWindow(window);
  InstallChartCommands(window);
  InstallGridWindow(window);
  InstallWizardWindow(window);
  InstallUpdateWindow(window);
}

}  // namespace fundscape
