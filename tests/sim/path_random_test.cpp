// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/path_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <set>
#include <thread>
#include <vector>

namespace fundscape {
namespace {

TEST(PathRandom, SequencesAreSplitMix64) {
  // The reference implementation's output from the state 1234567.
  RandomStream stream(1234567);
  for (std::uint64_t expected : {6457827717110365317ull, 3203168211198807973ull, 9817491932198370423ull,
                                 4593380528125082431ull, 16408922859458223821ull}) {
    EXPECT_EQ(stream.NextU64(), expected);
  }
}

constexpr int kPaths = 64, kYears = 71;

// Path-major, two streams, each year its normal, a second normal, a block start.
std::vector<double> Grid(std::uint64_t seed, const std::vector<int>& paths, bool years_backwards) {
  std::vector<double> grid(std::size_t{kPaths} * kYears * 4);
  for (int p : paths) {
    const PathRandom random(seed, static_cast<std::uint64_t>(p));
    for (int k = 0; k < kYears; ++k) {
      const int t = years_backwards ? kYears - 1 - k : k;
      double* cell = &grid[(std::size_t(p) * kYears + std::size_t(t)) * 4];
      RandomStream returns = random.At(static_cast<std::uint64_t>(t));
      cell[0] = returns.Normal();
      cell[1] = returns.Normal();
      cell[2] = random.Normal(static_cast<std::uint64_t>(t), 1);
      cell[3] = static_cast<double>(random.At(static_cast<std::uint64_t>(t), 2).UniformBelow(93));
    }
  }
  return grid;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(PathRandom, NumbersDependOnlyOnSeedPathYearAndStream) {
  std::vector<int> forwards, backwards;
  for (int p = 0; p < kPaths; ++p) forwards.push_back(p);
  backwards.assign(forwards.rbegin(), forwards.rend());
  const std::vector<double> reference = Grid(7, forwards, false);

  EXPECT_TRUE(SameBits(Grid(7, backwards, true), reference)) << "another order of paths and years";

  // Four threads, each taking every fourth path, all at once.
  std::vector<std::vector<double>> parts(4);
  std::vector<std::thread> threads;
  for (int k = 0; k < 4; ++k) {
    threads.emplace_back([k, &parts] {
      std::vector<int> mine;
      for (int p = k; p < kPaths; p += 4) mine.push_back(p);
      parts[std::size_t(k)] = Grid(7, mine, k % 2 == 1);
    });
  }
  for (std::thread& t : threads) t.join();
  std::vector<double> merged(reference.size());
  for (int p = 0; p < kPaths; ++p) {
    const std::size_t from = std::size_t(p) * kYears * 4;
    std::memcpy(&merged[from], &parts[std::size_t(p % 4)][from], kYears * 4 * sizeof(double));
  }
  EXPECT_TRUE(SameBits(merged, reference)) << "four threads";

  EXPECT_FALSE(SameBits(Grid(8, forwards, false), reference)) << "another seed";
}

TEST(PathRandom, EveryAddressStartsItsOwnSequence) {
  std::set<std::uint64_t> seen;
  std::size_t draws = 0;
  for (std::uint64_t seed : {0ull, 1ull, 2ull, ~0ull})
    for (std::uint64_t path = 0; path < 100; ++path)
      for (std::uint64_t year = 0; year < 71; ++year)
        for (std::uint64_t stream = 0; stream < 3; ++stream) {
          RandomStream s = PathRandom(seed, path).At(year, stream);
          seen.insert(s.NextU64());
          seen.insert(s.NextU64());
          draws += 2;
        }
  EXPECT_EQ(seen.size(), draws);
}

TEST(PathRandom, ZigguratTablesSolveTheirRecurrence) {
  using ziggurat::kF;
  using ziggurat::kR;
  using ziggurat::kV;
  using ziggurat::kX;
  EXPECT_EQ(kX[1], kR);
  EXPECT_EQ(kX[256], 0.0);
  EXPECT_EQ(kF[256], 1.0);
  // The base: the rectangle to r and the tail beyond it.
  EXPECT_NEAR(kR * std::exp(-kR * kR / 2) + std::sqrt(std::numbers::pi / 2) * std::erfc(kR / std::sqrt(2.0)), kV, 1e-17);
  EXPECT_NEAR(kX[0] * kF[1], kV, 1e-17);
  for (int i = 0; i < 256; ++i) {
    EXPECT_LT(kX[i + 1], kX[i]) << i;
    EXPECT_NEAR(kF[i], std::exp(-kX[i] * kX[i] / 2), 1e-15) << i;
    if (i > 0) {
      EXPECT_NEAR(kX[i] * (kF[i + 1] - kF[i]), kV, 1e-15) << "layer " << i;
    }
  }
}

double NormalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// Draws against the normal distribution: moments within loose multiples of
// their standard errors, and a chi-square over bins up into the tail.
void ExpectStandardNormal(const std::vector<double>& z) {
  const double n = static_cast<double>(z.size());
  double sum = 0, sum2 = 0, sum3 = 0, sum4 = 0;
  for (double v : z) {
    sum += v;
    sum2 += v * v;
    sum3 += v * v * v;
    sum4 += v * v * v * v;
  }
  EXPECT_NEAR(sum / n, 0.0, 5 / std::sqrt(n));
  EXPECT_NEAR(sum2 / n, 1.0, 5 * std::sqrt(2 / n));
  EXPECT_NEAR(sum3 / n, 0.0, 5 * std::sqrt(15 / n));
  EXPECT_NEAR(sum4 / n, 3.0, 5 * std::sqrt(96 / n));

  std::vector<double> edges;
  for (double e = -4; e <= 4.001; e += 0.25) edges.push_back(e);
  edges.push_back(-ziggurat::kR);
  edges.push_back(ziggurat::kR);
  std::sort(edges.begin(), edges.end());
  std::vector<double> counts(edges.size() + 1);
  for (double v : z) counts[std::size_t(std::upper_bound(edges.begin(), edges.end(), v) - edges.begin())] += 1;
  double chi2 = 0;
  for (std::size_t b = 0; b < counts.size(); ++b) {
    const double lo = b == 0 ? 0 : NormalCdf(edges[b - 1]);
    const double hi = b == edges.size() ? 1 : NormalCdf(edges[b]);
    const double expected = n * (hi - lo);
    chi2 += (counts[b] - expected) * (counts[b] - expected) / expected;
  }
  const double dof = static_cast<double>(counts.size() - 1);
  EXPECT_LT(chi2, dof + 8 * std::sqrt(2 * dof)) << "chi-square over " << counts.size() << " bins";
}

TEST(PathRandom, NormalDrawsAreStandardNormal) {
  // As the engine draws them: the first of each path-year...
  std::vector<double> across;
  for (std::uint64_t path = 0; path < 10000; ++path) {
    const PathRandom random(3, path);
    for (std::uint64_t year = 0; year < 100; ++year) across.push_back(random.Normal(year));
  }
  ExpectStandardNormal(across);
  // ...and many from one sequence.
  std::vector<double> along;
  RandomStream stream = PathRandom(3, 0).At(0);
  for (int i = 0; i < 400000; ++i) along.push_back(stream.Normal());
  ExpectStandardNormal(along);
  // Beyond r, where the ziggurat leaves its layers: how often, and how far.
  const double r = ziggurat::kR, q = 0.5 * std::erfc(r / std::sqrt(2.0));
  const double excess = std::exp(-r * r / 2) / std::sqrt(2 * std::numbers::pi) / q - r;  // E[Z - r | Z > r]
  const int n = 4000000;
  double beyond = 0, beyond_sum = 0, beyond_sum2 = 0;
  for (int i = 0; i < n; ++i) {
    const double z = std::abs(stream.Normal());
    if (z <= r) continue;
    beyond += 1;
    beyond_sum += z - r;
    beyond_sum2 += (z - r) * (z - r);
  }
  EXPECT_NEAR(beyond, 2 * q * n, 5 * std::sqrt(2 * q * n));
  const double sd = std::sqrt(beyond_sum2 / beyond - (beyond_sum / beyond) * (beyond_sum / beyond));
  EXPECT_NEAR(beyond_sum / beyond, excess, 5 * sd / std::sqrt(beyond));
  // Neighbouring years of a path are uncorrelated.
  double lag = 0;
  for (std::size_t i = 0; i + 1 < across.size(); ++i) lag += across[i] * across[i + 1];
  EXPECT_NEAR(lag / static_cast<double>(across.size()), 0.0, 5 / std::sqrt(static_cast<double>(across.size())));
}

std::uint64_t UnXorShift(std::uint64_t y, int k) {
  std::uint64_t x = y;
  for (int i = 0; i < 64 / k + 1; ++i) x = y ^ (x >> k);
  return x;
}
std::uint64_t InverseOdd(std::uint64_t a) {
  std::uint64_t x = a;  // Newton's iteration doubles the correct low bits
  for (int i = 0; i < 6; ++i) x *= 2 - a * x;
  return x;
}
std::uint64_t UnMix64(std::uint64_t z) {
  z = UnXorShift(z, 31) * InverseOdd(0x94D049BB133111EBull);
  z = UnXorShift(z, 27) * InverseOdd(0xBF58476D1CE4E5B9ull);
  return UnXorShift(z, 30);
}

TEST(PathRandom, UniformsStayInsideTheOpenInterval) {
  for (std::uint64_t z : {0ull, 1ull, 0x123456789ABCDEFull, ~0ull}) ASSERT_EQ(Mix64(UnMix64(z)), z);
  RandomStream stream(0);  // the first states of a zero seed are the least mixed
  double sum = 0, lowest = 1, highest = 0;
  const int n = 200000;
  for (int i = 0; i < n; ++i) {
    const double u = stream.Uniform01();
    sum += u;
    lowest = std::min(lowest, u);
    highest = std::max(highest, u);
  }
  EXPECT_GT(lowest, 0.0);
  EXPECT_LT(highest, 1.0);
  EXPECT_NEAR(sum / n, 0.5, 5 * std::sqrt(1.0 / 12 / n));
  // The ends of the grid: streams whose next word is 0 and 2^64 - 1.
  RandomStream zero(UnMix64(0) - random_detail::kGamma), ones(UnMix64(~0ull) - random_detail::kGamma);
  EXPECT_GT(zero.Uniform01(), 0.0);
  EXPECT_LT(ones.Uniform01(), 1.0);
}

TEST(PathRandom, UniformIntegersHaveNoModuloBias) {
  // Every 8-bit word into the 8-bit form of the method: the words it keeps
  // give each result equally often.
  for (unsigned n = 1; n < 256; ++n) {
    std::vector<int> hits(n);
    for (unsigned word = 0; word < 256; ++word) {
      int calls = 0;
      const std::uint8_t result = random_detail::UniformBelow<std::uint8_t>(static_cast<std::uint8_t>(n), [&] {
        // later words run through all 256, so a refused first word ends
        return static_cast<std::uint8_t>(calls++ == 0 ? word : static_cast<unsigned>(calls) * 37);
      });
      ASSERT_LT(result, n);
      if (calls == 1) ++hits[result];
    }
    for (unsigned r = 0; r < n; ++r) ASSERT_EQ(hits[r], static_cast<int>(256 / n)) << "n " << n << " result " << r;
  }

  // Full width, where a remainder would make the lower third twice as likely.
  const std::uint64_t n = 0xAAAAAAAAAAAAAAABull;
  RandomStream stream = PathRandom(5, 5).At(5);
  int below_half = 0;
  const int draws = 100000;
  for (int i = 0; i < draws; ++i) {
    const std::uint64_t r = stream.UniformBelow(n);
    ASSERT_LT(r, n);
    below_half += r < n / 2;
  }
  EXPECT_NEAR(static_cast<double>(below_half) / draws, 0.5, 5 * std::sqrt(0.25 / draws));
  EXPECT_EQ(stream.UniformBelow(1), 0u);
  EXPECT_EQ(stream.UniformBelow(0), 0u);
  std::vector<int> dice(6);
  for (int i = 0; i < 60000; ++i) ++dice[stream.UniformBelow(6)];
  for (int count : dice) EXPECT_NEAR(count, 10000, 5 * std::sqrt(10000 * 5.0 / 6));
}

}  // namespace
}  // namespace fundscape
