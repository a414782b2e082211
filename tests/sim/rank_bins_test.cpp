// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/rank_bins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "sim/sim_stats.h"

namespace fundscape {
namespace {

// Checks a multi-pass search for order statistics against a plain sort. A small sorted sample sets
// the first bins of each column, a sink counts the values into them, and RankSearch then asks for
// further passes until the key at each wanted rank is known. Each pass must be filled from the
// same columns and absorbed before the next is requested. The limits set how finely a pass divides
// the values and how many it may gather, and must not change the result.
struct Limits {
  std::size_t bins, gather, refine;
};

// Every rank of every column found by counting and gathering, as sorting finds it.
TEST(RankSearch, FindsTheRanksOfASortWhateverTheValuesAndLimits) {
  const double inf = std::numeric_limits<double>::infinity();
  std::mt19937_64 random(8);
  std::lognormal_distribution<double> money(10, 1);
  // spread; one value; money run out (zeros) beside money left; with infinities,
  // negatives and signed zeros; a sample that misses the far tail
  constexpr int kKinds = 5;
  const std::size_t n = 20000, sampleSize = 300;
  std::vector<std::vector<double>> columns(kKinds, std::vector<double>(n));
  for (std::size_t i = 0; i < n; ++i) {
    columns[0][i] = money(random);
    columns[1][i] = 1234.5;
    columns[2][i] = random() % 10 < 3 ? 0.0 : money(random);
    const int r = static_cast<int>(random() % 8);
    // Half of this column is money; infinity, negatives, -0.0 and 0.0 take about one eighth each,
    // so long runs of ties lie next to the extremes.
    columns[3][i] = r == 0 ? inf : r == 1 ? -money(random) : r == 2 ? -0.0 : r == 3 ? 0.0 : money(random);
    // The sample is the first 300 values, and the later ones are scaled by a million up or down.
    // Many ranks therefore fall outside the range the first bins were planned from.
    columns[4][i] = i < sampleSize ? money(random) : money(random) * (i % 2 ? 1e6 : 1e-6);
  }
  std::vector<std::size_t> ranks;
  for (const double p : {0.0, 0.05, 0.1, 0.25, 0.5, 0.75, 0.9, 0.95, 1.0}) {
    const PercentileRead r = ReadOf(n, p);
    ranks.push_back(r.lo);
    if (r.withNext) ranks.push_back(r.lo + 1);
  }
  std::sort(ranks.begin(), ranks.end());
  // unique drops only adjacent repeats, so it relies on the sort above.
  ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
  std::vector<double> quantiles;
  for (std::size_t r : ranks) quantiles.push_back(static_cast<double>(r) / static_cast<double>(n - 1));

  // The first gather limit, 1048576, exceeds the 20000 values of a column; the last, 5, forces the
  // search to narrow down in many small steps.
  const Limits cases[] = {{1024, 1 << 20, 1024}, {64, 200, 16}, {4, 5, 4}};
  for (const Limits& limits : cases) {
    SCOPED_TRACE(::testing::Message() << "bins " << limits.bins << " gather " << limits.gather);
    BinPlan first(kKinds);
    for (const auto& column : columns) {
      std::vector<std::uint64_t> sample;
      for (std::size_t i = 0; i < sampleSize; ++i) sample.push_back(OrderedKey(column[i]));
      std::sort(sample.begin(), sample.end());
      AddSampledColumn(first, sample, quantiles, limits.bins);
    }
    // Two threads' counts, the values split between them.
    BinSink counted(first, 2);
    for (int c = 0; c < kKinds; ++c) {
      counted.Take(c, columns[static_cast<std::size_t>(c)].data(), n / 2, 0);
      counted.Take(c, columns[static_cast<std::size_t>(c)].data() + n / 2, n - n / 2, 1);
    }
    RankSearch search(first, counted.SummedCounts(), ranks);
    int passes = 0;
    // The cap turns a search that stops making progress into a failed assertion instead of an
    // endless loop.
    while (!search.Done() && passes < 2000) {
      const BinPlan pass = search.NextPass(limits.gather, limits.refine, 16 * limits.refine);
      BinSink sink(pass, 1);
      for (int c = 0; c < kKinds; ++c) sink.Take(c, columns[static_cast<std::size_t>(c)].data(), n, 0);
      search.Absorb(pass, sink);
      ++passes;
    }
    ASSERT_TRUE(search.Done());
    EXPECT_FALSE(search.Failed());
    for (int c = 0; c < kKinds; ++c) {
      std::vector<std::uint64_t> sorted;
      for (const double v : columns[static_cast<std::size_t>(c)]) sorted.push_back(OrderedKey(v));
      std::sort(sorted.begin(), sorted.end());
      // Both sides are compared as ordered keys, the form the search returns.
      for (std::size_t i = 0; i < ranks.size(); ++i)
        ASSERT_EQ(search.Key(c, i), sorted[ranks[i]]) << "kind " << c << " rank " << ranks[i];
    }
  }
}

}  // namespace
}  // namespace fundscape
