// SPDX-License-Identifier: GPL-3.0-or-later
// The success-rate engine on the 100-line Advanced Plan of the grid benchmarks.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <thread>

#include "bench_plans.h"
#include "model/basic_calc.h"
#include "sim/rule_comparison.h"
#include "sim/simulate.h"
#include "sim/spending_rules.h"

namespace fundscape {
namespace {

SimOptions Options(SimMethod method, int threads) {
  SimOptions o;
  o.method = method;
  o.paths = 10000;
  o.threads = threads;
  return o;
}

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The engine's buffers are kept between runs, as a window refining its figures keeps them.
void Run(benchmark::State& state, const SimPlan& plan, const SimOptions& o, bool reuse = true) {
  const double before = PeakRssMb();
  SimWorkspace workspace;
  std::size_t bytes = 0;
  int paths = 0;
  double factor = 0;
  for (auto _ : state) {
    SimResult r = Simulate(plan, o, {}, {}, {}, reuse ? &workspace : nullptr);
    if (!r.computable) state.SkipWithError(r.reason.c_str());
    bytes = r.workingBytes;
    paths = r.paths;
    if (r.solve) factor = r.solve->factor.value_or(-1);
    benchmark::DoNotOptimize(r);
  }
  if (o.method == SimMethod::Historical) state.counters["windows"] = paths;
  if (o.solve) state.counters["factor"] = factor;
  state.counters["engine_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.counters["peak_rss_growth_MB"] = PeakRssMb() - before;
  state.counters["threads"] = o.threads ? o.threads : static_cast<double>(std::thread::hardware_concurrency());
}

// Arg: threads, 0 for all.
void BM_SimulateLognormal10k(benchmark::State& state) {
  const SimPlan plan = PrepareSimPlan(FullPlan());
  Run(state, plan, Options(SimMethod::Lognormal, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SimulateLognormal10k)->Arg(1)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg: the spending rule, in SpendingRules()' order (0: constant, the
// engine's one pass); 10,000 lognormal paths on one thread, the same paths for every rule.
void BM_SimulateRule(benchmark::State& state) {
  const SimPlan plan = PrepareSimPlan(FullPlan());
  SimOptions o = Options(SimMethod::Lognormal, 1);
  o.rule = DefaultSpendingRule(SpendingRules()[static_cast<std::size_t>(state.range(0))].kind);
  Run(state, plan, o);
}
BENCHMARK(BM_SimulateRule)->DenseRange(0, kSpendingRuleCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every rule on the same paths as --compare-rules runs them, against the sum
// of BM_SimulateRule's runs.
void BM_CompareRules(benchmark::State& state) {
  const SimPlan plan = PrepareSimPlan(FullPlan());
  const SimOptions o = Options(SimMethod::Lognormal, 1);
  SimWorkspace workspace;
  for (auto _ : state) {
    RuleComparison c = CompareSpendingRules(plan, o, {}, &workspace);
    if (!c.refused.empty() || c.rules.size() != static_cast<std::size_t>(kSpendingRuleCount))
      state.SkipWithError("the rules were not all run");
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_CompareRules)->Unit(benchmark::kMillisecond)->UseRealTime();

// A million paths on all threads: a run that keeps its first paths' values only
// and projects every path twice (counting, then gathering near the percentiles).
void BM_SimulateLognormal1M(benchmark::State& state) {
  const SimPlan plan = PrepareSimPlan(FullPlan());
  SimOptions o = Options(SimMethod::Lognormal, 0);
  o.paths = 1000000;
  Run(state, plan, o);
}
BENCHMARK(BM_SimulateLognormal1M)->Unit(benchmark::kMillisecond)->UseRealTime();

// A first run, its buffers fresh from the system.
void BM_SimulateLognormal10kFirstRun(benchmark::State& state) {
  const SimPlan plan = PrepareSimPlan(FullPlan());
  Run(state, plan, Options(SimMethod::Lognormal, static_cast<int>(state.range(0))), false);
}
BENCHMARK(BM_SimulateLognormal10kFirstRun)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every window of the history that fits the plan.
void BM_SimulateHistorical(benchmark::State& state) {
  const SimPlan plan = PrepareSimPlan(FullPlan());
  SimOptions o = Options(SimMethod::Historical, 1);
  o.successAge = 90;  // 71 years from 20: 28 windows of the 98 years
  Run(state, plan, o);
}
BENCHMARK(BM_SimulateHistorical)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SolveSpending(benchmark::State& state) {
  const SimPlan plan = PrepareSimPlan(FullPlan());
  SimOptions o = Options(SimMethod::Lognormal, 1);
  o.solve = true;
  Run(state, plan, o);
}
BENCHMARK(BM_SolveSpending)->Unit(benchmark::kMillisecond)->UseRealTime();

// A spending policy that follows the path (here one that takes the plan's
// spending, declared as following it): the year-by-year projection and the
// bisection of the solve, against BM_SolveSpending's one pass.
class FollowingPolicy final : public SpendingPolicy {
 public:
  bool DependsOnPath() const override { return true; }
  double Level(const SpendingState&) const override { return 1; }
};

// Arg 1: by bisection, 0: the one pass, on a plan whose solve finds a factor.
void BM_SolveSpendingByBisection(benchmark::State& state) {
  BasicPlanRecord B;
  ResetBasic(B);
  B.AgeNow = 25;
  const SimPlan plan = PrepareSimPlan(B);
  SimOptions o = Options(SimMethod::Lognormal, 1);
  o.solve = true;
  o.solveRetirementAge = false;
  if (state.range(0)) o.spending = std::make_shared<FollowingPolicy>();
  Run(state, plan, o);
}
BENCHMARK(BM_SolveSpendingByBisection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SolveRetirementAge(benchmark::State& state) {
  BasicPlanRecord B;
  ResetBasic(B);
  B.AgeNow = 25;  // 71 years to the success age 95, as the Advanced runs
  const SimPlan plan = PrepareSimPlan(B);
  SimOptions o = Options(SimMethod::Lognormal, 1);
  o.solve = true;
  Run(state, plan, o);
}
BENCHMARK(BM_SolveRetirementAge)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace fundscape
