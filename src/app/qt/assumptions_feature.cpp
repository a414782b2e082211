// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/assumptions_feature.h"

#include "app/qt/feature_host.h"
#include "model/advanced_inputs.h"
#include "model/projection.h"
#include "model/recalculation.h"
#include "ui/command_ids.h"
#include "ui/qt/plan_controller.h"

namespace fundscape {
namespace {

// Lets the user edit a copy of the plan's extension and, when it comes back accepted and
// different, stores it, projects both plans again and reports the change. Open edits and the grid
// are read first, because the retirement age handed to the dialog comes from the records.
constexpr char kChangedStatus[] = "  Plan assumptions changed ...";

void EditAssumptions(FeatureHost& window, PlanController& plan) {
  window.CommitPendingEdits();
  AppState& state = window.state();
  // The grid's lines decide the Advanced Plan's retirement age.
  GetAdvancedInputs(state.A, *state.grid);
  const bool basic = state.settings.BasicCalc == 1;
  const int retAge = basic ? state.B.RetAge : PrepareAdvanced(state.A).retAge;
  PlanExtension edited = state.ext;
  // A cancelled dialog and an unchanged copy both end here, before any recalculation.
  if (!window.dialogs().PlanAssumptions(edited, retAge) || edited == state.ext) return;
  state.ext = std::move(edited);
  // Both plans take the plan's values; the undo history sees one change.
  const ResultsOptions view = ResultsOptionsOf(state.settings);
  const BasicRecalculation b = RecalculateBasic(state.B, nullptr, view, TermsOf(state.ext));
  const AdvancedRecalculation a = RecalculateAdvanced(state.A, nullptr, view, TermsOf(state.ext));
  plan.Recalculated({&b, &a, true});
  window.SetStatus(kChangedStatus);
}

}  // namespace

void InstallAssumptionsFeature(FeatureHost& window, PlanController& plan) {
  // The command holds references, so window and plan must live as long as it can run.
  window.RegisterCommand(cmd::kPlanAssumptions, [&window, &plan] { EditAssumptions(window, plan); });
}

}  // namespace fundscape
