// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/spending_stats.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "sim/sim_stats.h"
#include "sim/simulate.h"

namespace fundscape {

SpendingSummary SummariseSpending(const SpendingPaths& p, double minimumMonthly) {
  SpendingSummary out;
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const std::size_t n = p.paths > 0 ? static_cast<std::size_t>(p.paths) : 0;
  const std::size_t years = p.years > 0 ? static_cast<std::size_t>(p.years) : 0;
  out.paths = static_cast<int>(n);
  if (n == 0 || p.spending.size() < n * years || p.planned.size() < n * years) {
    out.totalMedian = out.totalP10 = out.shareBelow90 = out.shareBelow75 = out.lowestYearP5 = kNaN;
    out.meanYearsBelowMinimum = out.shareBelowMinimum = kNaN;
    return out;
  }
  std::vector<double> column(n);
  std::vector<std::uint64_t> scratch(2 * n);
  out.ages.resize(years);
  for (std::size_t t = 0; t < years; ++t) {
    const std::span<const double> year = p.spending.subspan(t * n, n);
    for (std::size_t i = 0; i < n; ++i) column[i] = year[i] / 12;
    out.ages[t].age = p.firstAge + static_cast<int>(t);
    Percentiles(column, kSimPercentiles, out.ages[t].monthly, scratch);
  }

  // Per path: the total, the lowest year, and the falls below the plan and the minimum.
  std::vector<double> total(n, 0.0), lowest(n, years ? std::numeric_limits<double>::infinity() : 0.0);
  std::vector<std::uint8_t> below90(n, 0), below75(n, 0);
  std::vector<int> belowMin(n, 0);
  for (std::size_t t = 0; t < years; ++t) {
    for (std::size_t i = 0; i < n; ++i) {
      const double s = p.spending[t * n + i], plan = p.planned[t * n + i];
      total[i] += s;
      lowest[i] = std::min(lowest[i], s);
      below90[i] |= s < 0.9 * plan;
      below75[i] |= s < 0.75 * plan;
      belowMin[i] += s / 12 < minimumMonthly;
    }
  }
  double totalP[2];
  const double totalPs[2] = {0.5, 0.1};
  Percentiles(total, totalPs, totalP, scratch);
  out.totalMedian = totalP[0];
  out.totalP10 = totalP[1];
  for (double& v : lowest) v /= 12;
  out.lowestYearP5 = Percentile(lowest, 0.05);
  const double nn = static_cast<double>(n);
  out.shareBelow90 = static_cast<double>(std::count(below90.begin(), below90.end(), 1)) / nn;
  out.shareBelow75 = static_cast<double>(std::count(below75.begin(), below75.end(), 1)) / nn;
  long yearsBelow = 0, pathsBelow = 0;
  for (int y : belowMin) {
    yearsBelow += y;
    pathsBelow += y > 0;
  }
  out.meanYearsBelowMinimum = static_cast<double>(yearsBelow) / nn;
  out.shareBelowMinimum = static_cast<double>(pathsBelow) / nn;
  return out;
}

PairedDifference PairedSuccessDifference(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, double z) {
  PairedDifference d;
  const std::size_t n = std::min(a.size(), b.size());
  d.paths = static_cast<int>(n);
  if (n == 0) {
    d.difference = d.low = d.high = std::numeric_limits<double>::quiet_NaN();
    return d;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const bool x = a[i] != 0, y = b[i] != 0;
    d.onlyA += x && !y;
    d.onlyB += y && !x;
  }
  const double nn = static_cast<double>(n);
  const double discordant = static_cast<double>(d.onlyA + d.onlyB);  // sum of d_i^2
  d.difference = static_cast<double>(d.onlyA - d.onlyB) / nn;
  if (discordant == 0) {
    d.low = d.high = 0;
    return d;
  }
  if (n == 1) {
    d.low = -1;
    d.high = 1;
    return d;
  }
  const double variance = std::max(0.0, (discordant - nn * d.difference * d.difference) / (nn - 1));
  const double half = z * std::sqrt(variance / nn);
  d.low = std::max(-1.0, d.difference - half);
  d.high = std::min(1.0, d.difference + half);
  return d;
}

}  // namespace fundscape
