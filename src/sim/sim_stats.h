// SPDX-License-Identifier: GPL-3.0-or-later
// Summaries of many simulated paths: how sure a success share is, and the
// percentiles of a column of values.
#pragma once

#include <bit>
#include <cstddef>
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
// values (the common "type 7" definition). NaN when empty; p is clamped to
// [0, 1]. Values are ordered as OrderedKey orders them (-0 below +0, NaN above
// infinity), so the answer never depends on how the values are arranged.
double Percentile(std::span<const double> values, double p);

// Several percentiles of one column, out as many as ps, in any order of ps.
void Percentiles(std::span<const double> values, std::span<const double> ps, std::span<double> out);

// The same with the caller's scratch of at least 2 x values.size() keys, for
// a caller that asks again and again.
void Percentiles(std::span<const double> values, std::span<const double> ps, std::span<double> out,
                 std::span<std::uint64_t> scratch);

// The same from the values' keys (OrderedKey), made by a caller that works
// the values out as it goes; clobbers them. scratch holds as many keys.
void PercentilesOfKeys(std::span<std::uint64_t> keys, std::span<const double> ps, std::span<double> out,
                       std::span<std::uint64_t> scratch);

// An unsigned integer that orders as the double does (with -0 below +0 and
// NaN at the ends), and back. Without a branch, so that a loop of them
// takes several values at once.
inline std::uint64_t OrderedKey(double v) {
  const auto u = std::bit_cast<std::uint64_t>(v);
  return u ^ ((std::uint64_t{0} - (u >> 63)) | std::uint64_t{1} << 63);
}
inline double FromOrderedKey(std::uint64_t k) {
  return std::bit_cast<double>(k ^ ((k >> 63) ? std::uint64_t{1} << 63 : ~std::uint64_t{0}));
}

// Where the percentile p of n values reads the sorted values: x[lo], and with
// frac > 0 also x[lo + 1] (withNext).
struct PercentileRead {
  std::size_t lo = 0;
  double frac = 0;
  bool withNext = false;
};
PercentileRead ReadOf(std::size_t n, double p);
// The percentile from the values read, as Percentile computes it.
inline double Interpolate(const PercentileRead& r, double below, double above) {
  return r.withNext ? below + r.frac * (above - below) : below;
}

// The keys of the given ranks (ascending, distinct, below keys.size()), as a
// full sort would leave them. Clobbers keys; scratch holds at least as many.
void SelectKeys(std::span<std::uint64_t> keys, std::span<std::uint64_t> scratch, std::span<const std::size_t> ranks,
                std::span<std::uint64_t> out);

}  // namespace fundscape
