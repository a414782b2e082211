// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/chart_commands.h"

#include "chart/qt/chart_output.h"
#include "chart/qt/chart_widget.h"
#include "app/summary_report.h"
#include "ui/command_ids.h"
#include "ui/qt/main_window.h"

namespace fundscape {

void InstallChartCommands(MainWindow& window) {
  MainWindow* w = &window;
  window.RegisterCommand(cmd::kCopyChart, [w] {
    // The tests' quiet player is read at each copy, not when installed.
    if (ChartWidget* chart = w->graphic()) CopyChart(*chart, w->playWave, w->state().comparisonText);
  });
  window.RegisterCommand(cmd::kPrint, [w] {
    if (ChartWidget* chart = w->graphic()) PrintChart(*chart, w->dialogs(), w->state().comparisonLines);
  });
  window.RegisterCommand(cmd::kSummary, [w] {
    // A value typed but not yet confirmed belongs in the report.
    w->CommitPendingEdits();
    SummaryReport(w->state(), w->dialogs());
  });
}

}  // namespace fundscape
