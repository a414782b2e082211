// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/plan_window.h"

#include "ui/file_commands_install.h"
#include "ui/main_window.h"
#include "ui/plan_window_impl.h"

namespace fundscape {

// Builds the plan window and routes the main window's hooks to it; the lambdas capture a bare
// pointer, so the plan must live as long as those hooks can be called.
QtPlanWindow& InstallPlanWindow(MainWindow& window) {
  auto* plan = new QtPlanWindow(window);
  MainWindow::Hooks& hooks = window.hooks();
  hooks.RebuildAll = [plan] { plan->RebuildAll(); };
  hooks.SetListView = [plan] { plan->SetListView(); };
  hooks.ShowTipControls = [plan] { plan->ShowTipControls(); };
  hooks.LoadResults = [plan] {
    plan->LoadAdvancedResults(ResultsView::Placement::Keep);
    plan->LoadBasicResults(ResultsView::Placement::Keep);
  };
  hooks.RepaintResults = [plan] { plan->RepaintResults(); };
  InstallFileCommands(window, *plan);
  return *plan;
}

QtPlanWindow* FindPlanWindow(MainWindow& window) {
  // Null when no direct child has both this type and this object name; deeper descendants are not
  // searched.
  return window.findChild<QtPlanWindow*>(QStringLiteral("planWindow"), Qt::FindDirectChildrenOnly);
}

}  // namespace fundscape
