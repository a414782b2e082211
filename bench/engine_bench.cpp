// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <string>

#include "model/advanced_calc.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"
#include "model/projection.h"
#include "model/results_table.h"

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

// All 100 lines used, in an order that makes the sort work: ages descending
// from 99 to 20 and back up, each line giving rates, incomes and expenses.
AdvancedPlanRecord FullPlan() {
  AdvancedPlanRecord A;
  Example2(A);
  StoreText(A.Lines[1].Desc, "Current Age");
  StoreText(A.Lines[1].Age, "20");
  StoreText(A.Lines[1].LumpInc, "25,000");
  for (int i = 2; i <= 100; ++i) {
    PlanLine& L = A.Lines[i];
    const int age = i <= 80 ? 101 - i : i - 60;
    const std::string desc = i == 50 ? std::string("Retirement") : "Line " + std::to_string(i);
    StoreText(L.Desc, desc);
    StoreText(L.Age, std::to_string(age));
    StoreText(L.IntPct, i % 2 ? "5.5" : "4.0");
    StoreText(L.InfPct, "2.5");
    StoreText(L.AltInfPct, "3.0");
    StoreText(L.Work, i < 50 ? "1,200" : "0");
    StoreText(L.SocSec, i < 50 ? "0" : "1,400");
    StoreText(L.Exp, "2,500");
    if (i % 10 == 0) StoreText(L.LumpExp, "10000");
    if (i % 15 == 0) StoreText(L.LumpInc, "5000");
  }
  return A;
}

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
