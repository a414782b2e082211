// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/chart_commands.h"

#include "chart/qt/chart_output.h"
#include "chart/qt/chart_widget.h"
#include "app/summary_report.h"
#include "ui/command_ids.h"
#include "app/qt/feature_host.h"

namespace fundscape {

void InstallChartCommands(FeatureHost& host) {
  FeatureHost* w = &host;
  host.RegisterCommand(cmd::kCopyChart, [w] {
    // The tests' quiet player is read at each copy, not when installed.
    if (ChartWidget* chart = w->chart()) CopyChart(*chart, w->wavePlayer(), w->state().comparisonText);
  });
  host.RegisterCommand(cmd::kPrint, [w] {
    if (ChartWidget* chart = w->chart()) PrintChart(*chart, w->dialogs(), w->state().comparisonLines);
  });
  host.RegisterCommand(cmd::kSummary, [w] {
    // A value typed but not yet confirmed belongs in the report.
    w->CommitPendingEdits();
    SummaryReport(w->state(), w->dialogs());
  });
}

}  // namespace fundscape
