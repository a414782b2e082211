// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sim_stats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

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

PercentileRead ReadOf(std::size_t n, double p) {
  PercentileRead r;
  if (n == 0) return r;
  const double h = static_cast<double>(n - 1) * std::clamp(p, 0.0, 1.0);
  r.lo = std::min(static_cast<std::size_t>(h), n - 1);
  r.frac = h - static_cast<double>(r.lo);
  r.withNext = r.frac > 0 && r.lo + 1 < n;
  return r;
}

namespace {

using Key = std::uint64_t;

// Copies src[lo, hi) into dst[lo, hi), the keys that go left (below the pivot,
// or at most it) first. No branch on the keys: a pivot near the middle would
// mispredict every other one. Returns where the right part starts.
template <bool kOrEqual>
std::size_t Partition(const Key* src, Key* dst, std::size_t lo, std::size_t hi, Key pivot) {
  Key* left = dst + lo;
  Key* right = dst + hi - 1;
  for (const Key* p = src + lo; p != src + hi; ++p) {
    const Key x = *p;
    const bool goesLeft = kOrEqual ? x <= pivot : x < pivot;
    *left = x;
    *right = x;
    left += goesLeft;
    right -= !goesLeft;
  }
  return static_cast<std::size_t>(left - dst);
}

Key Median3(Key a, Key b, Key c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

// Quickselect for many ranks at once: a partition is only followed into the
// sides that hold wanted ranks. The keys of segment [lo, hi) are in src; dst
// is free there. ranks [r, rEnd) all lie in [lo, hi); out receives their keys.
void Select(Key* src, Key* dst, std::size_t lo, std::size_t hi, const std::size_t* r, const std::size_t* rEnd,
            Key* out, int depth) {
  while (r != rEnd) {
    const std::size_t len = hi - lo;
    if (len <= 16 || depth == 0) {  // short, or a run of bad pivots: sort what is left
      std::sort(src + lo, src + hi);
      for (; r != rEnd; ++r) *out++ = src[*r];
      return;
    }
    --depth;
    const Key pivot = Median3(src[lo], src[lo + len / 2], src[hi - 1]);
    std::size_t mid = Partition<false>(src, dst, lo, hi, pivot);
    if (mid == lo) {  // the pivot is the least: split off the keys equal to it
      mid = Partition<true>(src, dst, lo, hi, pivot);
      for (; r != rEnd && *r < mid; ++r) *out++ = pivot;
    } else {
      const std::size_t* split = std::lower_bound(r, rEnd, mid);
      Select(dst, src, lo, mid, r, split, out, depth);
      out += split - r;
      r = split;
    }
    lo = mid;
    std::swap(src, dst);
  }
}

}  // namespace

void SelectKeys(std::span<Key> keys, std::span<Key> scratch, std::span<const std::size_t> ranks, std::span<Key> out) {
  if (ranks.empty()) return;
  int depth = 16;
  for (std::size_t n = keys.size(); n > 1; n >>= 1) depth += 2;
  Select(keys.data(), scratch.data(), 0, keys.size(), ranks.data(), ranks.data() + ranks.size(), out.data(), depth);
}

void PercentilesOfKeys(std::span<Key> keys, std::span<const double> ps, std::span<double> out,
                       std::span<Key> scratch) {
  const std::size_t n = keys.size();
  const std::size_t count = std::min(ps.size(), out.size());
  if (n == 0) {
    std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count), std::numeric_limits<double>::quiet_NaN());
    return;
  }
  // The ranks every percentile reads, ascending and once each.
  constexpr std::size_t kInline = 16;
  std::array<std::size_t, kInline> inlineRanks;
  std::vector<std::size_t> moreRanks;
  std::span<std::size_t> ranks = inlineRanks;
  if (2 * count > kInline) {
    moreRanks.resize(2 * count);
    ranks = moreRanks;
  }
  std::size_t m = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const PercentileRead r = ReadOf(n, ps[i]);
    ranks[m++] = r.lo;
    if (r.withNext) ranks[m++] = r.lo + 1;
  }
  std::sort(ranks.begin(), ranks.begin() + static_cast<std::ptrdiff_t>(m));
  m = static_cast<std::size_t>(std::unique(ranks.begin(), ranks.begin() + static_cast<std::ptrdiff_t>(m)) -
                               ranks.begin());
  std::array<Key, kInline> inlineFound;
  std::vector<Key> moreFound;
  std::span<Key> found = inlineFound;
  if (m > kInline) {
    moreFound.resize(m);
    found = moreFound;
  }
  SelectKeys(keys, scratch.first(n), ranks.first(m), found);
  const auto at = [&](std::size_t rank) {
    return FromOrderedKey(found[static_cast<std::size_t>(std::lower_bound(ranks.begin(), ranks.begin() +
                                                                                           static_cast<std::ptrdiff_t>(m),
                                                                          rank) -
                                                         ranks.begin())]);
  };
  for (std::size_t i = 0; i < count; ++i) {
    const PercentileRead r = ReadOf(n, ps[i]);
    out[i] = Interpolate(r, at(r.lo), r.withNext ? at(r.lo + 1) : 0.0);
  }
}

void Percentiles(std::span<const double> values, std::span<const double> ps, std::span<double> out,
                 std::span<Key> scratch) {
  const std::size_t n = values.size();
  for (std::size_t i = 0; i < n; ++i) scratch[i] = OrderedKey(values[i]);
  PercentilesOfKeys(scratch.first(n), ps, out, scratch.subspan(n, n));
}

void Percentiles(std::span<const double> values, std::span<const double> ps, std::span<double> out) {
  std::vector<Key> scratch(2 * values.size());
  Percentiles(values, ps, out, scratch);
}

double Percentile(std::span<const double> values, double p) {
  double out = 0;
  Percentiles(values, std::span<const double>(&p, 1), std::span<double>(&out, 1));
  return out;
}

}  // namespace fundscape
