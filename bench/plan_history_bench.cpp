// SPDX-License-Identifier: GPL-3.0-or-later
// What the undo history adds to one committed cell of a full Advanced Plan:
// finding the change among 1200 cells and 101 lines, and keeping it.
#include <benchmark/benchmark.h>

#include <string>

#include "app/plan_history.h"
#include "model/advanced_inputs.h"
#include "model/basic_inputs.h"
#include "model/plan_defaults.h"

namespace fundscape {
namespace {

void BM_PlanTrackerTakeOneCell(benchmark::State& bench) {
  BasicPlanRecord B{};
  ResetBasic(B);
  AdvancedPlanRecord A{};
  MemoryGrid grid;
  for (int r = 1; r <= kGridRows; ++r)
    for (int c = 1; c <= kGridCols; ++c) grid.PutCell(r, c, c == 1 ? "Line " + std::to_string(r) : "1500");
  GetAdvancedInputs(A, grid);
  BasicPanelTexts panel = LoadBasicInputs(B);
  PlanTracker tracker({B, A, grid, panel});
  const std::string texts[] = {"4100", "3900"};
  int i = 0;
  for (auto _ : bench) {
    grid.PutCell(10, 8, texts[i++ & 1]);
    StoreText(A.Lines[10].Work, grid.CellText(10, 8));
    benchmark::DoNotOptimize(tracker.Take());
  }
}
BENCHMARK(BM_PlanTrackerTakeOneCell)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fundscape
