// SPDX-License-Identifier: GPL-3.0-or-later
// The Advanced Plan of 100 lines on display: one committed cell edit, and
// RebuildAll, each to a redrawn chart and a refilled results table.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <string>
#include <thread>

#include "app/qt/plan_undo.h"
#include "bench_window.h"
#include "chart/qt/chart_widget.h"
#include "grid/qt/grid_widget.h"
#include "app/qt/grid_window.h"
#include "model/advanced_inputs.h"
#include "sim/simulate.h"
#include "success/success_run.h"
#include "app/qt/success_feature.h"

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

// The same edit on a plan whose assumptions are all its own (a glide path,
// a fee, every income growing at its own pace): the cost of the extension is
// the ratio to BM_CellEditAdvancedFull. The paces are the plan's inflation
// and the fee is small, so that both draw and list the same money.
void BM_CellEditAdvancedFullWithAssumptions(benchmark::State& bench) {
  BenchWindow w;
  PlanExtension& ext = w.state.ext;
  ext.allocation = GlidePath(40, 90, 70, 30);
  ext.feePct = 0.01;
  ext.socSec = {IncomePace::Percent, 2.5};
  ext.work = {IncomePace::Percent, 2.5};
  ext.other = {IncomePace::Percent, 2.5};
  ext.successAge = 92;
  ext.floor = 10000;
  ext.targetPct = 85;
  ext.unknownJson = R"({"later":{"rule":"guardrails"}})";
  ShowFullPlan(w);
  GridWidget* grid = FindGridWindow(*w.window);
  const QModelIndex work = grid->model()->index(9, 7);
  const QString texts[] = {QStringLiteral("4100"), QStringLiteral("3900")};
  int i = 0;
  for (auto _ : bench) grid->model()->setData(work, texts[i++ & 1]);
}
BENCHMARK(BM_CellEditAdvancedFullWithAssumptions)->Unit(benchmark::kMillisecond);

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

// The success rate on, 10,000 lognormal paths on all threads.
void TurnOnSuccessRate(BenchWindow& w) {
  w.state.settings.success.method = SuccessMethod::Lognormal;
  w.state.settings.success.paths = 10000;
  w.window->DlgProc(cmd::kShowSuccess);
}

// Until the run of the last edit has delivered its whole result and the chart
// has drawn it; false after 30 s. With `everything`, every pending event of
// the window runs, the repaint of its tables and grid included; without, only
// the runs' deliveries and the chart's own drawing, as BM_CellEditAdvancedFull
// counts no repaint either.
bool WaitForSuccess(BenchWindow& w, SuccessFeature& feature, int deliveriesBefore, bool everything) {
  QElapsedTimer clock;
  clock.start();
  while (feature.Running() || feature.Deliveries() == deliveriesBefore) {
    if (clock.elapsed() > 30000) return false;
    if (everything) {
      // Sleeps until the next event: a spinning wait would take a core from the run.
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
  }
  benchmark::DoNotOptimize(w.window->graphic()->image());  // the band and the line rendered
  return true;
}

// A committed cell to the success line and band drawn from the whole run.
// Arg 0: the deliveries and the chart alone; 1: the whole window repainted too.
void BM_CellEditWithSuccessRate(benchmark::State& bench) {
  const bool everything = bench.range(0) == 1;
  BenchWindow w;
  ShowFullPlan(w);
  SuccessFeature* feature = w.window->findChild<SuccessFeature*>();
  TurnOnSuccessRate(w);
  if (!WaitForSuccess(w, *feature, 0, true)) bench.SkipWithError("no success rate");
  QApplication::processEvents();
  GridWidget* grid = FindGridWindow(*w.window);
  const QModelIndex work = grid->model()->index(9, 7);
  const QString texts[] = {QStringLiteral("4100"), QStringLiteral("3900")};
  int i = 0;
  for (auto _ : bench) {
    const int before = feature->Deliveries();
    grid->model()->setData(work, texts[i++ & 1]);
    if (!WaitForSuccess(w, *feature, before, everything)) bench.SkipWithError("the run did not deliver");
  }
}
BENCHMARK(BM_CellEditWithSuccessRate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same run of the engine alone, on this plan and with the window's
// options, for the ratio beside the cell edit; Arg 1 reports progress as the
// window asks for it.
void BM_SimulateLognormal10kOfTheGridPlan(benchmark::State& bench) {
  BenchWindow w;
  ShowFullPlan(w);
  const SimPlan plan = PrepareSimPlan(w.state.A);
  SuccessSettings settings;
  settings.method = SuccessMethod::Lognormal;
  settings.paths = 10000;
  const SimOptions o = SimOptionsOf(settings);
  SimWorkspace workspace;
  SimProgress progress;
  if (bench.range(0) == 1) progress = [](const SimResult& partial, double) { benchmark::DoNotOptimize(partial); };
  for (auto _ : bench) benchmark::DoNotOptimize(Simulate(plan, o, {}, progress, {}, &workspace));
}
BENCHMARK(BM_SimulateLognormal10kOfTheGridPlan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace fundscape
