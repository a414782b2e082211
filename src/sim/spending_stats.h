// SPDX-License-Identifier: GPL-3.0-or-later
// What a spending rule does to the spending, over many paths: the spending by
// age, the total, how often and how far it falls below the plan's, and the
// paired difference of two rules' success rates on the same paths.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace fundscape {

class SimWorkers;

// The years from the retirement age to the success age of every path, in
// columns by year as the engine keeps them: year t of path i at
// t * paths + i. Amounts are a year's, in today's dollars.
struct SpendingPaths {
  int paths = 0;
  int years = 0;
  int firstAge = 0;                  // the age of year 0
  std::span<const double> spending;  // what the rule spent: level x the plan's expenses
  std::span<const double> planned;   // the plan's expenses at level 1 (after the solve's factor)
};

struct SpendingAge {
  int age = 0;
  std::array<double, 7> monthly{};  // at kSimPercentiles (5 .. 95), today's dollars a month
};

struct SpendingSummary {
  int paths = 0;
  std::vector<SpendingAge> ages;  // one per year
  // Each path's spending from the retirement age to the success age, added up.
  double totalMedian = 0;
  double totalP10 = 0;
  // Shares (0..1) of the paths with some year below 90 % and below 75 % of the
  // plan's expenses of that year.
  double shareBelow90 = 0;
  double shareBelow75 = 0;
  double lowestYearP5 = 0;  // the 5th percentile of each path's lowest year, today's dollars a month
  // Below the minimum spending (today's dollars a month; 0: none): the mean
  // over the paths of the years spent below it, and the share of paths with one.
  double meanYearsBelowMinimum = 0;
  double shareBelowMinimum = 0;
};

// The figures of the paths. With no paths every figure is NaN and ages is
// empty; with no years the totals are 0 and the shares 0. Comparisons are
// strict: spending exactly at 90 % of the plan's, or at the minimum, is not below.
// With workers, the ages and the paths are shared out among them (the
// figures are the same).
SpendingSummary SummariseSpending(const SpendingPaths& p, double minimumMonthly = 0, SimWorkers* workers = nullptr);

// The difference a - b of two success rates over the same paths, with its
// 95 % interval. d_i = a_i - b_i is -1, 0 or 1; the difference is their mean
// and the interval mean +- z s / sqrt(n), s^2 = (sum d_i^2 - n mean^2) / (n - 1)
// the sample variance of the d_i (the normal interval of a paired mean, which
// is the Wald form of McNemar's setting). Paths on which both agree add
// nothing to s, so two rules that agree on every path differ by exactly 0
// with zero width, which is what comparing a rule with itself must give; the
// score intervals (Newcombe, Tango) do not. Their better coverage matters at
// a handful of paths; a comparison runs over thousands (or 30 to 70 historical
// windows), where the normal form is sound. Bounds clipped to [-1, 1]; with
// one discordant path among one, [-1, 1]; with no paths all NaN.
struct PairedDifference {
  int paths = 0;
  int onlyA = 0;  // paths where a succeeds and b fails
  int onlyB = 0;
  double difference = 0;
  double low = 0;
  double high = 0;
};
// Success indicators: nonzero is a success. The two spans have the same size
// (the shorter one's is used otherwise).
PairedDifference PairedSuccessDifference(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                                         double z = 1.96);

}  // namespace fundscape
