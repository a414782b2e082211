// SPDX-License-Identifier: GPL-3.0-or-later
// Connects the program's features (Basic panel, results tables, file
// commands, chart output, grid, wizard, update, success rate) to a main window. A feature
// offers one Install function taking the window's FeatureHost (feature_host.h)
// and the collaborators it works with (InstallGridWindow in
// app/qt/grid_window.h, InstallWizardWindow in app/qt/wizard_install.h,
// InstallUpdateFeature in app/qt/update_controller.h; the window's own plan
// part, InstallPlanFeature in ui/qt/plan_feature.h, takes the window); it
// places its widgets with AttachControl and wires RegisterCommand, the hooks,
// recalculated() and AddChartLayer. They install in the order below.
#pragma once

namespace fundscape {

class HelpFeature;
class GridWidget;
class MainWindow;
class PlanController;
class PlanUndo;
class SuccessFeature;
class VariantsFeature;

// What was installed, for the program's tools and tests; each lives as long as the window.
struct InstalledFeatures {
  PlanController* plan = nullptr;
  GridWidget* grid = nullptr;
  PlanUndo* undo = nullptr;
  SuccessFeature* success = nullptr;
  HelpFeature* help = nullptr;
  VariantsFeature* variants = nullptr;
};

InstalledFeatures InstallFeatures(MainWindow& window);

}  // namespace fundscape
