// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/wizard_install.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/app_state.h"
#include "model/basic_inputs.h"
#include "ui/command_ids.h"
#include "ui/status_texts.h"
#include "app/qt/feature_host.h"
#include "wizard/qt/wizard_window.h"
#include "wizard/risk_settings.h"
#include "wizard/wizard_transfer.h"

namespace fundscape {

namespace {

// Works in global coordinates: the window's client origin and width and the screen's free area go
// in, and the dialog's size and position come back together.
void PlaceWizard(WizardWindow& wizard, const QWidget& window) {
  const QPoint client = window.mapToGlobal(QPoint(0, 0));
  const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  // With no screen known, a 10000 by 10000 area starting at the window's own corner stands in, so
  // the placement still gets a rectangle with room in it.
  const QRect room = screen != nullptr ? screen->availableGeometry() : QRect(client, QSize(10000, 10000));
  const WizardRect at =
      PlaceWizardWindow(client.x(), client.y(), window.width(), {room.x(), room.y(), room.width(), room.height()});
  wizard.resize(at.width, at.height);
  wizard.move(at.x, at.y);
}

void ApplyBasic(FeatureHost& window, const WizardPanel& panel) {
  AppState& state = window.state();
  // Without both callbacks the panel's texts stay as they are, but the tab, status and menu steps
  // below still run.
  if (panel.texts && panel.show) {
    BasicPanelTexts texts = panel.texts();
    TransferBasic(state.wizard, state.riskSettings, texts);
    // Cleared after the transfer, so the panel is shown false here whatever its texts held before.
    texts.UseFixedNW = false;
    panel.show(texts);
  }
  window.SelectTab(1);
  window.hooks().RebuildReplaced();
  window.SetStatus(status::kBasicDisplayed);
  window.SetMenus();
  window.ResizeWindow();
}

void ApplyAdvanced(FeatureHost& window) {
  AppState& state = window.state();
  // Writes to the grid directly, with no panel callbacks between; state.grid must be set by now.
  TransferAdvanced(state.wizard, state.riskSettings, *state.grid);
  window.SelectTab(2);
  window.hooks().RebuildReplaced();
  window.SetMenus();
  window.SetStatus(status::kAdvancedDisplayed);
  window.ResizeWindow();
}

}  // namespace

void RunWizard(FeatureHost& window, const WizardPanel& panel) {
  // An edit still open would land in the plan after the wizard filled it.
  window.CommitPendingEdits();
  // Read once before the dialog opens, so the questions asked and the plan filled are of the same
  // kind.
  const bool basic = window.state().settings.BasicCalc == 1;
  WizardWindow wizard(window.state().wizard, basic, &window.widget());
  PlaceWizard(wizard, window.widget());
  // Edits committed above stay in the plan even on Cancel.
  if (wizard.exec() != QDialog::Accepted) return;  // Cancel has restored the answers
  if (basic) {
    ApplyBasic(window, panel);
  } else {
    ApplyAdvanced(window);
  }
}

void InstallWizardWindow(FeatureHost& window, WizardPanel panel) {
  AppState& state = window.state();
  window.hooks().LoadWizardState.Set([&window, &state] {
    LoadDefaults(state.riskSettings, window.paths().filesDir / "defaults.txt");
    ResetWizard(state.wizard);
  });
  // The panel is captured by copy because the command runs after this function's parameter is
  // gone; the window is held by reference and must outlive its commands.
  window.RegisterCommand(cmd::kWizard, [&window, panel] { RunWizard(window, panel); });
  window.RegisterCommand(cmd::kWizardInputs, [&window, &state] { ShowWizardInputs(state.wizard, window.dialogs()); });
  window.RegisterCommand(cmd::kRiskSettings,
                         [&window, &state] { ShowRiskSettings(state.riskSettings, window.dialogs()); });
}

}  // namespace fundscape
