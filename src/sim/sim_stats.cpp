// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sim_stats.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace fundscape {

RateInterval WilsonInterval(std::int64_t successes, std::int64_t n, double z) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  if (n <= 0 || successes < 0 || successes > n) return {kNaN, kNaN, kNaN};
  const double nn = static_cast<double>(n);
  const double p = static_cast<double>(successes) / nn;
  const double z2 = z * z;
  const double centre = (p + z2 / (2 * nn)) / (1 + z2 / nn);
  const double half = z * std::sqrt(p * (1 - p) / nn + z2 / (4 * nn * nn)) / (1 + z2 / nn);
  // At 0 and n successes one bound is exactly the share; rounding must not move it.
  const double low = successes == 0 ? 0.0 : std::max(0.0, centre - half);
  const double high = successes == n ? 1.0 : std::min(1.0, centre + half);
  return {p, low, high};
}

void Percentiles(std::span<double> values, std::span<const double> ps, std::span<double> out) {
  const std::size_t n = values.size();
  if (n == 0) {
    std::fill(out.begin(), out.end(), std::numeric_limits<double>::quiet_NaN());
    return;
  }
  // Positions [settled, unsorted) hold their sorted values; everything from
  // unsorted on is at least as large. Ascending ps only ever ask at or above settled.
  std::size_t settled = 0, unsorted = 0;
  const auto place = [&](std::size_t k) {
    if (k >= settled && k < unsorted) return values[k];
    if (k == unsorted) {  // the next rank: the smallest of the rest, no partition needed
      std::iter_swap(values.begin() + k, std::min_element(values.begin() + k, values.end()));
    } else {  // a p below the one before searches the whole column again
      const std::size_t from = k > unsorted ? unsorted : 0;
      std::nth_element(values.begin() + from, values.begin() + k, values.end());
      settled = k;
    }
    unsorted = k + 1;
    return values[k];
  };
  for (std::size_t i = 0; i < ps.size() && i < out.size(); ++i) {
    const double p = std::clamp(ps[i], 0.0, 1.0);
    const double h = static_cast<double>(n - 1) * p;
    const std::size_t lo = std::min(static_cast<std::size_t>(h), n - 1);
    const double frac = h - static_cast<double>(lo);
    const double below = place(lo);
    out[i] = frac > 0 && lo + 1 < n ? below + frac * (place(lo + 1) - below) : below;
  }
}

double Percentile(std::span<double> values, double p) {
  double out = 0;
  Percentiles(values, std::span<const double>(&p, 1), std::span<double>(&out, 1));
  return out;
}

}  // namespace fundscape
