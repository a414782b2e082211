// SPDX-License-Identifier: GPL-3.0-or-later
// Summaries of many simulated paths: how sure a success share is, and the
// percentiles of a column of values.
#pragma once

#include <cstdint>
#include <span>

namespace fundscape {

struct RateInterval {
  double rate = 0;  // successes / n
  double low = 0;
  double high = 0;
};

// The Wilson score interval (no continuity correction) of successes out of n at
// the normal quantile z (1.96: 95 %). Sound at 0 and n successes and for few
// paths, where the plain p +- z sqrt(p(1-p)/n) is not. For n <= 0 or successes
// outside [0, n] all three are NaN.
RateInterval WilsonInterval(std::int64_t successes, std::int64_t n, double z = 1.96);

// The percentile p (a fraction, 0.05 for the 5th) of the values: linear
// interpolation between the closest ranks, x[h] with h = (n - 1) p on the sorted
// values (the common "type 7" definition). Reorders values; NaN when empty;
// p is clamped to [0, 1]. The values must not hold NaN.
double Percentile(std::span<double> values, double p);

// Several percentiles of one column, out as many as ps. With ps ascending each
// selection searches only above the one before, so the column is never sorted
// whole; any other order is correct but slower. Reorders values.
void Percentiles(std::span<double> values, std::span<const double> ps, std::span<double> out);

}  // namespace fundscape
