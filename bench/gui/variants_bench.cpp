// SPDX-License-Identifier: GPL-3.0-or-later
// An edit of the Basic Plan on display redrawn while comparing it with no
// variant and with three: the variants must add little to an edit, since only
// the plan on display runs again (in the background) and the variants'
// figures are kept. The two are read as a ratio of one run; the edit without
// comparing at all shows what the comparison's own run costs.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QLineEdit>

#include "app/plan_variants.h"
#include "app/qt/variants_feature.h"
#include "bench_window.h"
#include "ui/qt/basic_panel.h"

namespace fundscape {
namespace {

// `settle`: the background run's result and the comparison window's repaint
// inside the timing too, not only the edit up to the chart's redraw.
void EditAndRedraw(benchmark::State& bench, int variants, bool compare, bool settle) {
  BenchWindow w;
  const int retAge = w.state.B.RetAge;
  for (int i = 0; i < variants; ++i) {
    w.state.B.RetAge = 60 + i;
    KeepVariant(w.state.ext, VariantOfPlan("Variant " + std::to_string(i + 1), w.state.B, w.state.A, w.state.ext),
                false);
  }
  w.state.B.RetAge = retAge;
  w.plan->RebuildAll();
  if (compare) {
    w.features.variants->Toggle();
    while (w.features.variants->Running()) QApplication::processEvents();
  }
  QLineEdit* savings = w.plan->Panel().Combo(panel::kPreSavings)->lineEdit();
  const QString texts[] = {QStringLiteral("500"), QStringLiteral("650")};
  int i = 0;
  for (auto _ : bench) {
    savings->setText(texts[i++ & 1]);
    w.plan->RebuildAll();
    if (!settle) bench.PauseTiming();
    QApplication::processEvents();
    if (!settle) bench.ResumeTiming();
  }
  // The last runs end before the window goes.
  while (w.features.variants->Running()) QApplication::processEvents();
  bench.counters["display_runs"] = w.features.variants->DisplayRuns();
  bench.counters["variant_runs"] = w.features.variants->VariantRuns();
}

void BM_EditNotComparing(benchmark::State& bench) { EditAndRedraw(bench, 0, false, false); }
void BM_EditComparingNoVariant(benchmark::State& bench) { EditAndRedraw(bench, 0, true, false); }
void BM_EditComparingThreeVariants(benchmark::State& bench) { EditAndRedraw(bench, 3, true, false); }
void BM_EditSettledNoVariant(benchmark::State& bench) { EditAndRedraw(bench, 0, true, true); }
void BM_EditSettledThreeVariants(benchmark::State& bench) { EditAndRedraw(bench, 3, true, true); }
BENCHMARK(BM_EditNotComparing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditComparingNoVariant)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditComparingThreeVariants)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditSettledNoVariant)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditSettledThreeVariants)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace fundscape
