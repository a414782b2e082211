#include <benchmark/benchmark.h>

#include <string>

#include "model/advanced_calc.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"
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
