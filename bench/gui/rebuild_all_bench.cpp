// SPDX-License-Identifier: GPL-3.0-or-later
// RebuildAll of the Basic Plan in a window of the default size: reading the
// panel, the projection, the table refill and the chart redraw.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QLineEdit>

#include "bench_window.h"
#include "ui/qt/basic_panel.h"

namespace fundscape {
namespace {

void BM_RebuildAllBasic(benchmark::State& bench) {
  BenchWindow w;
  // Alternate two savings so that every run changes the projection.
  QLineEdit* savings = w.plan->Panel().Combo(panel::kPreSavings)->lineEdit();
  const QString texts[] = {QStringLiteral("500"), QStringLiteral("650")};
  int i = 0;
  for (auto _ : bench) {
    savings->setText(texts[i++ & 1]);
    w.plan->RebuildAll();
  }
}
BENCHMARK(BM_RebuildAllBasic)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fundscape
