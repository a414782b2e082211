// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/spending_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace fundscape {
namespace {

// Three paths over four years from 65, a plan of 12,000 a year (1,000 a month):
// path 0 spends the plan, path 1 drops to exactly 90 % and then below it
// (not below 75 %), path 2 halves once and doubles later.
struct ThreePaths {
  std::vector<double> spending, planned;
  SpendingPaths View() const { return {3, 4, 65, spending, planned}; }
  ThreePaths() {
    const double byPath[3][4] = {
        {12000, 12000, 12000, 12000}, {12000, 10800, 10000, 12000}, {12000, 6000, 12000, 24000}};
    for (int t = 0; t < 4; ++t)
      for (int i = 0; i < 3; ++i) {
        spending.push_back(byPath[i][t]);
        planned.push_back(12000);
      }
  }
};

TEST(SpendingSummary, HandCheckedFiguresOfThreePaths) {
  const ThreePaths p;
  const SpendingSummary s = SummariseSpending(p.View());
  EXPECT_EQ(s.paths, 3);
  ASSERT_EQ(s.ages.size(), 4u);
  EXPECT_EQ(s.ages[0].age, 65);
  EXPECT_EQ(s.ages[3].age, 68);
  // Year 1 a month: 1000, 900, 500. Percentiles 5, 10, 25, 50, 75, 90, 95.
  const double year1[7] = {540, 580, 700, 900, 950, 980, 990};
  for (int k = 0; k < 7; ++k) EXPECT_NEAR(s.ages[1].monthly[static_cast<std::size_t>(k)], year1[k], 1e-9) << k;
  for (double v : s.ages[0].monthly) EXPECT_EQ(v, 1000);
  // Totals 48,000, 44,800, 54,000.
  EXPECT_NEAR(s.totalMedian, 48000, 1e-9);
  EXPECT_NEAR(s.totalP10, 44800 + 0.2 * 3200, 1e-9);
  // Exactly 90 % is not below it; 10,000 is.
  EXPECT_NEAR(s.shareBelow90, 2.0 / 3, 1e-15);
  EXPECT_NEAR(s.shareBelow75, 1.0 / 3, 1e-15);
  // Lowest years a month: 1000, 833.33, 500.
  EXPECT_NEAR(s.lowestYearP5, 500 + 0.1 * (10000.0 / 12 - 500), 1e-9);
  EXPECT_EQ(s.meanYearsBelowMinimum, 0);
  EXPECT_EQ(s.shareBelowMinimum, 0);
}

TEST(SpendingSummary, CountsTheYearsStrictlyBelowTheMinimum) {
  const ThreePaths p;
  struct Case {
    double minimum;  // a month
    double meanYears, share;
  };
  const Case cases[] = {
      {900, 2.0 / 3, 2.0 / 3},  // 833.33 and 500 are below; 900 itself is not
      {1000, 1, 2.0 / 3},       // 900, 833.33 (path 1) and 500 (path 2)
      {1000.01, 11.0 / 3, 1},   // every year but path 2's 2,000 a month
      {400, 0, 0},
  };
  for (const Case& c : cases) {
    const SpendingSummary s = SummariseSpending(p.View(), c.minimum);
    EXPECT_NEAR(s.meanYearsBelowMinimum, c.meanYears, 1e-15) << c.minimum;
    EXPECT_NEAR(s.shareBelowMinimum, c.share, 1e-15) << c.minimum;
  }
}

TEST(SpendingSummary, NoPathsGiveNaNAndNoYearsGiveNothingBelow) {
  const SpendingSummary none = SummariseSpending({0, 4, 65, {}, {}});
  EXPECT_TRUE(none.ages.empty());
  EXPECT_TRUE(std::isnan(none.totalMedian) && std::isnan(none.shareBelow90) && std::isnan(none.lowestYearP5) &&
              std::isnan(none.meanYearsBelowMinimum));
  // Arrays shorter than the shape they claim are not read.
  const std::vector<double> short_(5, 1.0);
  EXPECT_TRUE(std::isnan(SummariseSpending({3, 2, 65, short_, short_}).totalMedian));
  const SpendingSummary empty = SummariseSpending({3, 0, 96, {}, {}}, 500);
  EXPECT_TRUE(empty.ages.empty());
  EXPECT_EQ(empty.totalMedian, 0);
  EXPECT_EQ(empty.shareBelow90, 0);
  EXPECT_EQ(empty.lowestYearP5, 0);
  EXPECT_EQ(empty.meanYearsBelowMinimum, 0);
}

TEST(PairedSuccessDifference, IsTheMeanOfThePairedDifferencesWithItsNormalInterval) {
  using V = std::vector<std::uint8_t>;
  struct Case {
    V a, b;
    int onlyA, onlyB;
    double difference, low, high;
  };
  const Case cases[] = {
      // s^2 = (2 - 0) / 4, half width 1.96 sqrt(0.5 / 5)
      {{1, 1, 0, 1, 0}, {1, 0, 0, 1, 1}, 1, 1, 0, -0.619806, 0.619806},
      // 3 of 10 only in a: s^2 = (3 - 10 x 0.09) / 9, half width 0.299395
      {{1, 1, 1, 1, 1, 0, 0, 1, 1, 0}, {0, 0, 0, 1, 1, 0, 0, 1, 1, 0}, 3, 0, 0.3, 0.000605, 0.599395},
      // the upper bound clipped at 1
      {{1, 1, 0}, {0, 0, 0}, 2, 0, 2.0 / 3, 2.0 / 3 - 0.653333, 1},
      // nonzero counts as a success
      {{7, 0}, {1, 0}, 0, 0, 0, 0, 0},
      // one path that differs: nothing is known
      {{0}, {1}, 0, 1, -1, -1, 1},
  };
  for (const Case& c : cases) {
    const PairedDifference d = PairedSuccessDifference(c.a, c.b);
    EXPECT_EQ(d.paths, static_cast<int>(c.a.size()));
    EXPECT_EQ(d.onlyA, c.onlyA);
    EXPECT_EQ(d.onlyB, c.onlyB);
    EXPECT_NEAR(d.difference, c.difference, 1e-15);
    EXPECT_NEAR(d.low, c.low, 5e-7);
    EXPECT_NEAR(d.high, c.high, 5e-7);
    // Swapped, the difference and its interval change sign.
    const PairedDifference back = PairedSuccessDifference(c.b, c.a);
    EXPECT_NEAR(back.difference, -d.difference, 1e-15);
    EXPECT_NEAR(back.low, -d.high, 1e-15);
    EXPECT_NEAR(back.high, -d.low, 1e-15);
  }
}

TEST(PairedSuccessDifference, TwoIdenticalColumnsDifferByExactlyNothing) {
  std::vector<std::uint8_t> a(10000);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = (i * 7919) % 10 < 9;  // 90 % successes
  const PairedDifference d = PairedSuccessDifference(a, a);
  EXPECT_EQ(d.difference, 0);
  EXPECT_EQ(d.low, 0);
  EXPECT_EQ(d.high, 0);
  const PairedDifference none = PairedSuccessDifference({}, {});
  EXPECT_TRUE(std::isnan(none.difference) && std::isnan(none.low) && std::isnan(none.high));
}

}  // namespace
}  // namespace fundscape
