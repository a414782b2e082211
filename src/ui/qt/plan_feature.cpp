// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/plan_feature.h"

#include "ui/qt/file_commands_install.h"
#include "ui/qt/main_window.h"
#include "ui/qt/plan_controller.h"

namespace fundscape {

// Creates the plan controller as a child of the window, which therefore owns it, and connects it
// to the window's hooks and pending-edit step through lambdas that hold a bare pointer, so the
// returned reference is not the caller's to delete.
PlanController& InstallPlanFeature(MainWindow& window) {
  auto* plan = new PlanController(window);
  MainWindow::Hooks& hooks = window.hooks();
  hooks.RebuildAll.Set([plan] { plan->RebuildAll(); });
  hooks.RebuildReplaced.Set([plan] { plan->RebuildReplaced(); });
  hooks.SetListView.Set([plan] { plan->SetListView(); });
  hooks.ShowTipControls.Set([plan] { plan->ShowTipControls(); });
  hooks.LoadResults.Set([plan] {
    plan->LoadAdvancedResults(ResultsView::Placement::Keep);
    plan->LoadBasicResults(ResultsView::Placement::Keep);
  });
  hooks.RepaintResults.Set([plan] { plan->RepaintResults(); });
  window.AddPendingEditCommit([plan] { plan->TakeFocusedFieldText(); });
  InstallFileCommands(window, *plan);
  return *plan;
}

}  // namespace fundscape
