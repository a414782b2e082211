// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "sim/path_random.h"
#include "sim/spending_rules.h"
#include "sim/spending_stats.h"

namespace fundscape {
namespace {

constexpr int kPaths = 10000, kYears = 30, kReferencePaths = 1000;

// Real returns of lognormal paths around 4.5 % with a volatility of 12 %, row by row.
std::vector<double> RealReturns(int paths, std::uint64_t seed) {
  std::vector<double> r;
  r.reserve(static_cast<std::size_t>(paths) * kYears);
  const double sigma = std::sqrt(std::log1p(0.12 * 0.12 / (1.045 * 1.045))), mu = std::log(1.045) - sigma * sigma / 2;
  for (int p = 0; p < paths; ++p) {
    const PathRandom random(seed, static_cast<std::uint64_t>(p));
    for (int t = 0; t < kYears; ++t)
      r.push_back(std::exp(mu + sigma * random.Normal(static_cast<std::uint64_t>(t))) - 1);
  }
  return r;
}

// What one rule adds to a run: every path's retirement years walked with the
// rule asked each year (state filled, level, track), against the walk that
// asks constant. The projection around it is the engine's and not here.
void BM_SpendingRuleWalk(benchmark::State& state) {
  const auto kind = static_cast<SpendingRuleKind>(state.range(0));
  const std::vector<double> real = RealReturns(kPaths, 1);
  const LastingTable table = LastingTable::FromPaths(RealReturns(kReferencePaths, 2), kReferencePaths, kYears);
  const double expected[] = {0.045};
  const SpendingPolicy policy(DefaultSpendingRule(kind), &table, expected);
  for (auto _ : state) {
    double sum = 0;
    for (int p = 0; p < kPaths; ++p) {
      SpendingTrack track;
      double N = 1000000, lastReturn = 0;
      for (int t = 0; t < kYears; ++t) {
        const double r = real[static_cast<std::size_t>(p) * kYears + static_cast<std::size_t>(t)];
        SpendingState s;
        s.retired = true;
        s.expenses = 45000;
        s.incomes = 5000;
        s.netWorth = N;
        s.yearsToSuccessAge = kYears - t;
        s.yearsTo100 = 36 - t;
        s.lastReturn = lastReturn;
        s.inflationRaise = 0.025;
        track.Fill(s);
        const double level = policy.Level(s);
        track.Record(s, level);
        N = N * (1 + r) - (level * s.expenses - s.incomes);
        lastReturn = r;
        sum += level;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetLabel(std::string(SpendingRuleName(kind)));
  state.SetItemsProcessed(state.iterations() * kPaths * kYears);
}
BENCHMARK(BM_SpendingRuleWalk)->DenseRange(0, kSpendingRuleCount - 1)->Unit(benchmark::kMillisecond);

// adaptive's table from a thousand reference paths: once per run.
void BM_LastingTableFromPaths(benchmark::State& state) {
  const std::vector<double> real = RealReturns(kReferencePaths, 2);
  for (auto _ : state) benchmark::DoNotOptimize(LastingTable::FromPaths(real, kReferencePaths, kYears));
}
BENCHMARK(BM_LastingTableFromPaths)->Unit(benchmark::kMillisecond);

// The spending figures of a 10,000-path run.
void BM_SummariseSpending(benchmark::State& state) {
  const std::vector<double> real = RealReturns(kPaths, 1);
  std::vector<double> spending(real.size()), planned(real.size(), 45000);
  for (std::size_t i = 0; i < real.size(); ++i) spending[i] = 45000 * (1 + real[i]);
  for (auto _ : state) benchmark::DoNotOptimize(SummariseSpending({kPaths, kYears, 65, spending, planned}, 3000));
}
BENCHMARK(BM_SummariseSpending)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fundscape
