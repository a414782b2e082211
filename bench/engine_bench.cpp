// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <string>

#include "model/advanced_calc.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"
#include "model/projection.h"
#include "model/results_table.h"
#include "bench_plans.h"

namespace fundscape {
namespace {

void BM_CalculateBasic(benchmark::State& state) {
  BasicPlanRecord B;
  ResetBasic(B);
  for (auto _ : state) {
    CalculateBasic(B);
    benchmark::DoNotOptimize(B);
  }
}
BENCHMARK(BM_CalculateBasic);

void BM_CalculateAdvancedFull(benchmark::State& state) {
  AdvancedPlanRecord A = FullPlan();
  for (auto _ : state) {
    CalculateAdvanced(A);
    benchmark::DoNotOptimize(A);
  }
}
BENCHMARK(BM_CalculateAdvancedFull);

// The seam: the plan prepared once, then projected again and again with its
// own rates as a simulation calls it (no record written, nothing allocated).
void BM_ProjectPreparedAdvanced(benchmark::State& state) {
  const AdvancedPlanRecord A = FullPlan();
  const PreparedAdvanced P = PrepareAdvanced(A);
  double end[kAges], deflator[kAges];
  for (auto _ : state) {
    ProjectAdvancedPath(P, OwnRates(P), kLastAge, 1.0, {end, deflator});
    benchmark::DoNotOptimize(end);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ProjectPreparedAdvanced);

void BM_ProjectPreparedBasic(benchmark::State& state) {
  BasicPlanRecord B;
  ResetBasic(B);
  const PreparedBasic P = PrepareBasic(B);
  double end[kAges], deflator[kAges];
  for (auto _ : state) {
    ProjectBasicPath(P, OwnRates(P), kLastAge, 1.0, {end, deflator});
    benchmark::DoNotOptimize(end);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ProjectPreparedBasic);

// The record written from a prepared plan: CalculateAdvanced without the reading of the lines.
void BM_ProjectPreparedAdvancedRecord(benchmark::State& state) {
  AdvancedPlanRecord A = FullPlan();
  const PreparedAdvanced P = PrepareAdvanced(A);
  for (auto _ : state) {
    ProjectAdvanced(P, A);
    benchmark::DoNotOptimize(A);
  }
}
BENCHMARK(BM_ProjectPreparedAdvancedRecord);

void BM_AdvancedResultsTexts(benchmark::State& state) {
  AdvancedPlanRecord A;
  Example2(A);
  StoreText(A.Lines[2].LumpExp, "");  // keeps the money from running out: 71 rows
  StoreText(A.Lines[5].LumpExp, "");
  StoreText(A.Lines[6].LumpExp, "");
  StoreText(A.Lines[3].Exp, "2000");
  CalculateAdvanced(A);
  if (AdvancedResultsRows(A, {}).size() != 71) state.SkipWithError("plan does not list 71 rows");
  for (auto _ : state) {
    auto rows = AdvancedResultsRows(A, {});
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_AdvancedResultsTexts);

}  // namespace
}  // namespace fundscape
