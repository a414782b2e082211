// SPDX-License-Identifier: GPL-3.0-or-later
// The Advanced Plan of 100 lines on display: one committed cell edit, and
// RebuildAll, each to a redrawn chart and a refilled results table.
#include <benchmark/benchmark.h>

#include <string>

#include "app/qt/plan_undo.h"
#include "bench_window.h"
#include "grid/qt/grid_widget.h"
#include "app/qt/grid_window.h"
#include "model/advanced_inputs.h"

namespace fundscape {
namespace {

// 100 dated lines from 30 to 100: the current age, retirement, and changes between.
void ShowFullPlan(BenchWindow& w) {
  w.window->DlgProc(cmd::kAdv);
  GridData& cells = FindGridWindow(*w.window)->cells();
  cells.ClearAll();
  for (int r = 1; r <= kGridRows; ++r) {
    const std::string desc = r == 1 ? "Current Age" : r == 40 ? "Retirement" : "Line " + std::to_string(r);
    const std::string row[kGridCols] = {desc, std::to_string(30 + (r - 1) * 70 / 99), "5.0", "2.5", "3.0", r == 1 ? "250000" : "",
                                        r > 40 ? "1500" : "", r <= 40 ? "4000" : "0", "100",
                                        r % 10 == 0 ? "20000" : "", "3000", "400"};
    for (int c = 1; c <= kGridCols; ++c) cells.PutCell(r, c, row[c - 1]);
  }
  w.plan->RebuildAll();
  QApplication::processEvents();
}

void BM_CellEditAdvancedFull(benchmark::State& bench) {
  BenchWindow w;
  ShowFullPlan(w);
  GridWidget* grid = FindGridWindow(*w.window);
  // The delegate's commit of a typed Work value; two values so that each run changes the plan.
  const QModelIndex work = grid->model()->index(9, 7);
  const QString texts[] = {QStringLiteral("4100"), QStringLiteral("3900")};
  int i = 0;
  for (auto _ : bench) grid->model()->setData(work, texts[i++ & 1]);
}
BENCHMARK(BM_CellEditAdvancedFull)->Unit(benchmark::kMillisecond);

// The same edit with nothing recording it for Undo: the cost of the history is the ratio.
void BM_CellEditAdvancedFullWithoutUndo(benchmark::State& bench) {
  BenchWindow w;
  ShowFullPlan(w);
  delete w.features.undo;
  GridWidget* grid = FindGridWindow(*w.window);
  const QModelIndex work = grid->model()->index(9, 7);
  const QString texts[] = {QStringLiteral("4100"), QStringLiteral("3900")};
  int i = 0;
  for (auto _ : bench) grid->model()->setData(work, texts[i++ & 1]);
}
BENCHMARK(BM_CellEditAdvancedFullWithoutUndo)->Unit(benchmark::kMillisecond);

void BM_RebuildAllAdvancedFull(benchmark::State& bench) {
  BenchWindow w;
  ShowFullPlan(w);
  for (auto _ : bench) w.plan->RebuildAll();
}
BENCHMARK(BM_RebuildAllAdvancedFull)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fundscape
