// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/spending_stats.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "sim/sim_stats.h"
#include "sim/sim_workers.h"
#include "sim/simulate.h"

namespace fundscape {

namespace {

// A year of spending in its keys of the monthly amounts, and a year of a
// group of paths added to their running figures: apart, so that the
// compiler knows the arrays do not overlap and takes several paths at once.
void MonthlyKeys(const double* __restrict spent, std::size_t n, std::uint64_t* __restrict keys) {
  for (std::size_t i = 0; i < n; ++i) keys[i] = OrderedKey(spent[i] / 12);
}

// The flags and counts are doubles (1 or 0, a count of years) for the same reason.
void AddYear(const double* __restrict spent, const double* __restrict planned, std::size_t n, double minimumMonthly,
             double* __restrict total, double* __restrict lowest, double* __restrict below90,
             double* __restrict below75, double* __restrict belowMin) {
  for (std::size_t i = 0; i < n; ++i) {
    const double s = spent[i], plan = planned[i];
    total[i] += s;
    lowest[i] = std::min(lowest[i], s);
    below90[i] = s < 0.9 * plan ? 1.0 : below90[i];
    below75[i] = s < 0.75 * plan ? 1.0 : below75[i];
    belowMin[i] += s / 12 < minimumMonthly ? 1.0 : 0.0;
  }
}

}  // namespace

SpendingSummary SummariseSpending(const SpendingPaths& p, double minimumMonthly, SimWorkers* workers) {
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
  SimWorkers one(1);
  SimWorkers& run = workers ? *workers : one;
  // The percentiles by age, a year at a time on each worker.
  std::vector<std::vector<std::uint64_t>> keys(static_cast<std::size_t>(run.Size()));
  out.ages.resize(years);
  run.Run(static_cast<int>(years), std::stop_token{}, [&](int year, int worker) {
    const std::size_t t = static_cast<std::size_t>(year);
    std::vector<std::uint64_t>& k = keys[static_cast<std::size_t>(worker)];
    k.resize(2 * n);
    MonthlyKeys(p.spending.data() + t * n, n, k.data());
    out.ages[t].age = p.firstAge + static_cast<int>(t);
    PercentilesOfKeys(std::span(k).first(n), kSimPercentiles, out.ages[t].monthly, std::span(k).subspan(n, n));
  });

  // Per path: the total, the lowest year, and the falls below the plan and
  // the minimum; a group of paths at a time on each worker.
  std::vector<double> total(n, 0.0), lowest(n, years ? std::numeric_limits<double>::infinity() : 0.0);
  std::vector<double> below90(n, 0.0), below75(n, 0.0), belowMin(n, 0.0);
  constexpr std::size_t kGroup = 1024;
  run.Run(static_cast<int>((n + kGroup - 1) / kGroup), std::stop_token{}, [&](int group, int) {
    const std::size_t from = static_cast<std::size_t>(group) * kGroup, to = std::min(n, from + kGroup);
    for (std::size_t t = 0; t < years; ++t)
      AddYear(p.spending.data() + t * n + from, p.planned.data() + t * n + from, to - from, minimumMonthly,
              total.data() + from, lowest.data() + from, below90.data() + from, below75.data() + from,
              belowMin.data() + from);
  });
  std::vector<std::uint64_t>& scratch = keys.front();
  scratch.resize(2 * n);
  double totalP[2];
  const double totalPs[2] = {0.5, 0.1};
  Percentiles(total, totalPs, totalP, scratch);
  out.totalMedian = totalP[0];
  out.totalP10 = totalP[1];
  for (double& v : lowest) v /= 12;
  const double lowestPs[1] = {0.05};
  Percentiles(lowest, lowestPs, std::span(&out.lowestYearP5, 1), scratch);
  const double nn = static_cast<double>(n);
  out.shareBelow90 = static_cast<double>(std::count(below90.begin(), below90.end(), 1.0)) / nn;
  out.shareBelow75 = static_cast<double>(std::count(below75.begin(), below75.end(), 1.0)) / nn;
  long yearsBelow = 0, pathsBelow = 0;
  for (double y : belowMin) {
    yearsBelow += static_cast<long>(y);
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
