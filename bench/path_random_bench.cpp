// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "sim/path_random.h"

namespace fundscape {
namespace {

constexpr int kPaths = 10000, kYears = 71;

// The draws of one lognormal run: one normal per path-year, each path its own.
void BM_PathRandomNormal(benchmark::State& state) {
  for (auto _ : state) {
    double sum = 0;
    for (int p = 0; p < kPaths; ++p) {
      const PathRandom random(1, static_cast<std::uint64_t>(p));
      for (int t = 0; t < kYears; ++t) sum += random.Normal(static_cast<std::uint64_t>(t));
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPaths * kYears);
}
BENCHMARK(BM_PathRandomNormal)->Unit(benchmark::kMillisecond);

// The same count from one sequential generator, as the plain reference loop draws
// them: xoshiro256+ and Box-Muller, two normals per pair of uniforms. The ratio
// to BM_PathRandomNormal is the price (or gain) of addressed numbers.
void BM_PathRandomBoxMullerReference(benchmark::State& state) {
  std::uint64_t s[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};
  const auto next = [&s] {
    const std::uint64_t r = s[0] + s[3], t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = (s[3] << 45) | (s[3] >> 19);
    return r;
  };
  const auto uniform = [&next] { return (static_cast<double>(next() >> 11) + 0.5) * 0x1.0p-53; };
  for (auto _ : state) {
    double sum = 0;
    for (int p = 0; p < kPaths; ++p) {
      for (int t = 0; t < kYears; t += 2) {
        const double u1 = uniform(), u2 = uniform(), r = std::sqrt(-2 * std::log(u1));
        sum += r * std::cos(6.283185307179586 * u2);
        if (t + 1 < kYears) sum += r * std::sin(6.283185307179586 * u2);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPaths * kYears);
}
BENCHMARK(BM_PathRandomBoxMullerReference)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fundscape
