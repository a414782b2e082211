// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sim_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace fundscape {
namespace {

// The bounds are compared to within half a unit of the fourth decimal, which is all the rounding
// of the expected values allows.
TEST(WilsonInterval, MatchesPublishedValues) {
  struct Case {
    std::int64_t successes, n;
    double low, high;  // to 4 decimals
  };
  const Case cases[] = {
      // Newcombe, Statistics in Medicine 17 (1998) 857-872, table I, method 3
      {81, 263, 0.2553, 0.3662},
      {15, 148, 0.0624, 0.1605},
      {0, 20, 0.0000, 0.1611},
      {1, 29, 0.0061, 0.1718},
      // the returns note: 69 windows at 94 % give [86.0 %, 97.7 %]
      {65, 69, 0.8602, 0.9772},
      // 30 of 33 windows
      {30, 33, 0.7643, 0.9686},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.successes << " of " << c.n);
    const RateInterval r = WilsonInterval(c.successes, c.n);
    // The rate is the plain fraction, not the middle of the interval: 81 of 263 is 0.3080, while
    // the bounds centre on 0.3108, pulled towards one half.
    EXPECT_DOUBLE_EQ(r.rate, static_cast<double>(c.successes) / static_cast<double>(c.n));
    EXPECT_NEAR(r.low, c.low, 0.00005);
    EXPECT_NEAR(r.high, c.high, 0.00005);
  }
}

TEST(WilsonInterval, AtTheEndsIsExactAndAlwaysHoldsTheRate) {
  // Closed forms at 0 and n successes: [0, z^2 / (n + z^2)] and [n / (n + z^2), 1].
  for (std::int64_t n : {1, 2, 20, 69, 10000, 1000000000}) {
    SCOPED_TRACE(n);
    // 1.96 has to be the z that WilsonInterval uses when none is passed, or the closed forms below
    // no longer apply.
    const double nn = static_cast<double>(n), z2 = 1.96 * 1.96;
    const RateInterval none = WilsonInterval(0, n), all = WilsonInterval(n, n);
    // The outer ends are compared exactly, since a rounding past 0 or 1 would be an impossible
    // rate. The inner ends get a tolerance: for n = 20 the upper one is 3.8416 / 23.8416 = 0.1611.
    EXPECT_EQ(none.low, 0.0);
    EXPECT_NEAR(none.high, z2 / (nn + z2), 1e-15);
    EXPECT_EQ(all.high, 1.0);
    EXPECT_NEAR(all.low, nn / (nn + z2), 1e-15);
    // For n = 1 several of these counts coincide, which is harmless. At a billion the interval is
    // so narrow that a rounded bound could cross the rate.
    for (std::int64_t s : {std::int64_t{0}, n / 3, n / 2, n - 1, n}) {
      const RateInterval r = WilsonInterval(s, n);
      EXPECT_LE(0.0, r.low);
      EXPECT_LE(r.low, r.rate);
      EXPECT_LE(r.rate, r.high);
      EXPECT_LE(r.high, 1.0);
    }
  }
  // A wider z gives a wider interval: 99 % (2.5758) around 95 %.
  const RateInterval r95 = WilsonInterval(50, 100), r99 = WilsonInterval(50, 100, 2.5758);
  EXPECT_LT(r99.low, r95.low);
  EXPECT_GT(r99.high, r95.high);
  EXPECT_NEAR(r95.high - 0.5, 0.5 - r95.low, 1e-15);  // symmetric at one half
}

// The rate is NaN along with the bounds, so a run without paths can't pass for one with a rate of
// 0 %.
TEST(WilsonInterval, IsNaNWithoutPathsOrForImpossibleCounts) {
  for (auto [s, n] : {std::pair<std::int64_t, std::int64_t>{0, 0}, {1, 0}, {-1, 10}, {11, 10}, {0, -5}}) {
    const RateInterval r = WilsonInterval(s, n);
    EXPECT_TRUE(std::isnan(r.rate) && std::isnan(r.low) && std::isnan(r.high)) << s << " of " << n;
  }
}

// The rank is h = (n - 1) p, counted from 0 in sorted order. For ten values and p = 0.25, h =
// 2.25, a quarter of the way from 3 to 4, which gives 3.25.
TEST(Percentile, InterpolatesBetweenTheClosestRanks) {
  struct Case {
    std::vector<double> values;
    double p, expected;
  };
  const std::vector<double> one_to_ten = {7, 3, 10, 1, 5, 9, 2, 8, 4, 6};
  const Case cases[] = {
      // R's quantile(1:10, type = 7), the default there and in NumPy
      {one_to_ten, 0.10, 1.9},
      {one_to_ten, 0.25, 3.25},
      {one_to_ten, 0.50, 5.5},
      {one_to_ten, 0.90, 9.1},
      {one_to_ten, 0.00, 1},
      {one_to_ten, 1.00, 10},
      {one_to_ten, -0.5, 1},  // clamped
      {one_to_ten, 1.5, 10},
      {{4}, 0.95, 4},
      {{2, 1}, 0.5, 1.5},
      {{1, 2, 3, 4}, 0.25, 1.75},
      {{5, 5, 1, 5}, 0.05, 1.6},  // ties: (n - 1) p = 0.15 between 1 and 5
      {{-3, 1e300, 0}, 0.5, 0},
  };
  for (const Case& c : cases) {
    // Percentile works in the caller's vector and may leave it in another order, so it gets a copy
    // and the case stays as written.
    std::vector<double> values = c.values;
    EXPECT_DOUBLE_EQ(Percentile(values, c.p), c.expected) << "p = " << c.p;
    // Sorting both sides compares the contents without regard to order: no value may be lost,
    // added or changed.
    std::sort(values.begin(), values.end());
    std::vector<double> sorted = c.values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(values, sorted) << "only reordered";
  }
  std::vector<double> none;
  EXPECT_TRUE(std::isnan(Percentile(none, 0.5)));
}

// The rank h = (n - 1) p of a sorted copy, computed apart from the selections.
double SortedPercentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  // Needs a non-empty v, since size() - 1 wraps at 0, and p from 0 to 1, since nothing is clamped
  // here. For 20 values and p = 0.95, h = 18.05: 5 % of the way from v[18] to v[19].
  const double h = static_cast<double>(v.size() - 1) * p;
  const auto lo = static_cast<std::size_t>(std::floor(h));
  // At p = 1, lo is already the last index and lo + 1 would read past the end.
  const std::size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (h - std::floor(h)) * (v[hi] - v[lo]);
}

TEST(Percentiles, OfOneColumnEqualThoseOfASortedCopyInAnyOrderOfAsking) {
  const std::vector<double> engine_ps = {0.05, 0.10, 0.25, 0.50, 0.75, 0.90, 0.95};
  // The answers must come back in the order asked. With 10,000 values, 0.3 and 0.3000001 give h =
  // 2999.7 and 2999.701, so both need the same two neighbours.
  const std::vector<std::vector<double>> asks = {
      engine_ps,
      {0.95, 0.05, 0.5, 0.10},                 // not ascending
      {0.5, 0.5, 0.5},                         // the same rank again
      {0.0, 1e-9, 0.3, 0.3000001, 0.99, 1.0},  // neighbouring ranks
  };
  std::mt19937_64 random(19);
  for (std::size_t n : {1u, 2u, 3u, 7u, 20u, 101u, 10000u}) {
    for (int kind = 0; kind < 3; ++kind) {
      std::vector<double> column(n);
      for (double& v : column) {
        // spread out; with many ties; a column of money that ran out (zeros) with a few left
        v = kind == 0   ? std::normal_distribution<double>(1e5, 3e5)(random)
            : kind == 1 ? static_cast<double>(random() % 4)
                        : (random() % 5 == 0 ? static_cast<double>(random() % 1000) : 0.0);
      }
      for (const std::vector<double>& ps : asks) {
        SCOPED_TRACE(::testing::Message() << "n " << n << " kind " << kind << " first p " << ps[0]);
        // A fresh copy for each ask, so none starts from an order that the one before left behind.
        std::vector<double> values = column, out(ps.size());
        Percentiles(values, ps, out);
        // Exact equality holds only while both sides pick the same two values and interpolate with
        // the same arithmetic.
        for (std::size_t i = 0; i < ps.size(); ++i) EXPECT_EQ(out[i], SortedPercentile(column, ps[i])) << ps[i];
      }
    }
  }
}

// Plain < leaves -0 and +0 tied and NaN unordered, so results could depend on the arrangement. The
// test requires a total order, with -0 before +0 and NaN last.
TEST(Percentiles, OrderSignedZerosInfinitiesAndNaNTheSameWayWhateverTheArrangement) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> column = {0.0, -0.0, 0.0, -0.0, inf, -inf, 1.0, -1.0, nan};
  std::mt19937_64 random(3);
  for (int round = 0; round < 20; ++round) {
    std::shuffle(column.begin(), column.end(), random);
    // Sorted: -inf, -1, -0, -0, +0, +0, 1, inf, NaN; eighths land on ranks exactly.
    const double ps[] = {0.0, 2.0 / 8, 3.0 / 8, 4.0 / 8, 7.0 / 8, 1.0};
    double out[6];
    Percentiles(column, ps, out);
    // With nine values, k / 8 gives h = k with nothing left to interpolate. The value must then be
    // returned as it is: -inf + 0 x (-1 - -inf) would be NaN, and the same happens at inf with NaN
    // next to it.
    EXPECT_EQ(out[0], -inf);
    // -0 == 0 is true, so only the sign bit tells the two zeros apart.
    EXPECT_TRUE(std::signbit(out[1]) && out[1] == 0);
    EXPECT_TRUE(std::signbit(out[2]) && out[2] == 0);
    EXPECT_TRUE(!std::signbit(out[3]) && out[3] == 0);
    EXPECT_EQ(out[4], inf);
    EXPECT_TRUE(std::isnan(out[5]));
  }
}

TEST(SelectKeys, FindsEveryRankAsASortWould) {
  std::mt19937_64 random(11);
  for (std::size_t n : {1u, 2u, 17u, 100u, 5000u, 100000u}) {
    for (int kind = 0; kind < 4; ++kind) {
      std::vector<std::uint64_t> keys(n);
      for (auto& k : keys) {
        // spread; few distinct; one value with a few others; sorted already
        k = kind == 0 ? random() : kind == 1 ? random() % 3 : (random() % 50 == 0 ? random() : 42);
      }
      // Kind 3 is drawn like kind 2, mostly 42s, and then sorted.
      if (kind == 3) std::sort(keys.begin(), keys.end());
      std::vector<std::size_t> ranks;
      // Ascending ranks without repeats, from 0 on. The step is 1 to n / 8 + 1: for n = 2 that
      // asks for every rank, for n = 100 it skips ahead by 1 to 13.
      for (std::size_t r = 0; r < n; r += 1 + random() % (n / 8 + 1)) ranks.push_back(r);
      // The steps can jump over the last rank, the one at the upper edge, so it is added when
      // missing.
      if (ranks.back() != n - 1) ranks.push_back(n - 1);
      // The sorted reference is taken before SelectKeys gets the keys, and scratch is as long as
      // they are.
      std::vector<std::uint64_t> sorted = keys, scratch(n), out(ranks.size());
      std::sort(sorted.begin(), sorted.end());
      SelectKeys(keys, scratch, ranks, out);
      for (std::size_t i = 0; i < ranks.size(); ++i)
        ASSERT_EQ(out[i], sorted[ranks[i]]) << "n " << n << " kind " << kind << " rank " << ranks[i];
    }
  }
}

}  // namespace
}  // namespace fundscape
