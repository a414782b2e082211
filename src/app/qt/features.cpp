// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/features.h"

#include "app/qt/assumptions_feature.h"
#include "app/qt/chart_commands.h"
#include "app/qt/grid_window.h"
#include "app/qt/plan_undo.h"
#include "ui/command_ids.h"
#include "ui/qt/main_window.h"
#include "ui/qt/plan_feature.h"
#include "ui/qt/plan_controller.h"
#include "app/qt/update_controller.h"
#include "app/qt/wizard_install.h"
#include "app/qt/success_feature.h"
#include "app/qt/variants_feature.h"

namespace fundscape {

// Each feature gets the collaborators it works with here, and registers its
// commands, hooks and listeners with the window.
InstalledFeatures InstallFeatures(MainWindow& window) {
  InstalledFeatures parts;
  PlanController& plan = InstallPlanFeature(window);
  parts.plan = &plan;
  InstallChartCommands(window);
  parts.grid = &InstallGridWindow(window, plan, &plan.AdvancedResults());
  InstallWizardWindow(window, WizardPanel{[&plan] { return plan.PanelTexts(); },
                                          [&plan](const BasicPanelTexts& texts) { plan.ShowPanelTexts(texts); }});
  InstallUpdateFeature(window);
  parts.success = &InstallSuccessFeature(window);
  InstallAssumptionsFeature(window, plan);
  parts.variants = &InstallVariantsFeature(window, plan);
  // Last: it takes what the others changed.
  parts.undo = &InstallPlanUndo(window, plan, *parts.grid);
  // After Undo and Redo, which head the Basic edit popup.
  window.AddEditPopupActions({window.CommandAction(cmd::kKeepVariant)});
  return parts;
}

}  // namespace fundscape
