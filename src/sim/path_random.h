// SPDX-License-Identifier: GPL-3.0-or-later
// Random numbers for simulated paths, addressed rather than sequential: the
// numbers of (seed, path, year, stream) are the same whichever thread asks,
// in whichever order, and however many other paths or years are drawn. So a
// run gives the same result on any number of threads, and an edited plan is
// judged on the very same paths (common random numbers).
//
// Each (seed, path, year, stream) starts its own SplitMix64 sequence from a
// hash of the four; the normal draws are a 256-layer ziggurat, exact and about
// one 64-bit number per draw.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "sim/ziggurat_tables.h"

namespace fundscape {

// The SplitMix64 finaliser: a bijection of 64-bit words with full avalanche.
constexpr std::uint64_t Mix64(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

namespace random_detail {

inline constexpr std::uint64_t kGamma = 0x9E3779B97F4A7C15ull;  // 2^64 / golden ratio, odd

template <class UInt>
struct Wider;
template <>
struct Wider<std::uint8_t> {
  using type = std::uint16_t;
};
template <>
struct Wider<std::uint32_t> {
  using type = std::uint64_t;
};
template <>
struct Wider<std::uint64_t> {
  __extension__ using type = unsigned __int128;
};

// Lemire's multiply-and-reject: a uniform integer in [0, n) from uniform words
// of UInt's width, without the bias of a remainder. next() yields the words.
// n = 0 gives 0.
template <class UInt, class Next>
UInt UniformBelow(UInt n, Next&& next) {
  using Wide = typename Wider<UInt>::type;
  constexpr int kBits = sizeof(UInt) * 8;
  if (n == 0) return 0;
  Wide m = static_cast<Wide>(static_cast<UInt>(next())) * n;
  auto low = static_cast<UInt>(m);
  if (low < n) {
    const auto threshold = static_cast<UInt>(static_cast<UInt>(static_cast<UInt>(0) - n) % n);
    while (low < threshold) {
      m = static_cast<Wide>(static_cast<UInt>(next())) * n;
      low = static_cast<UInt>(m);
    }
  }
  return static_cast<UInt>(m >> kBits);
}

}  // namespace random_detail

// One sequence of numbers: SplitMix64 from a given state.
class RandomStream {
 public:
  explicit constexpr RandomStream(std::uint64_t state) : state_(state) {}

  constexpr std::uint64_t NextU64() {
    state_ += random_detail::kGamma;
    return Mix64(state_);
  }

  // Uniform in the open interval (0, 1), the midpoints of a grid of 2^-52: safe
  // for log. (A 53-bit grid's last midpoint would round up to 1.)
  double Uniform01() { return (static_cast<double>(NextU64() >> 12) + 0.5) * 0x1.0p-52; }

  // Uniform in [0, n), unbiased; n = 0 gives 0.
  std::uint64_t UniformBelow(std::uint64_t n) {
    return random_detail::UniformBelow<std::uint64_t>(n, [this] { return NextU64(); });
  }

  // A standard normal draw (mean 0, variance 1).
  double Normal() {
    using ziggurat::kF;
    using ziggurat::kX;
    for (;;) {
      // Bits 0-7 the layer, bit 8 the sign, bits 11-63 the position: no bit serves twice.
      const std::uint64_t bits = NextU64();
      const auto layer = static_cast<unsigned>(bits & 0xFF);
      const std::uint64_t sign = (bits & 0x100) << 55;
      const double x = static_cast<double>(bits >> 11) * 0x1.0p-53 * kX[layer];
      if (x < kX[layer + 1]) return WithSign(x, sign);  // inside the layer's rectangle: ~99 %
      if (layer == 0) return WithSign(Tail(), sign);
      const double y = kF[layer] + Uniform01() * (kF[layer + 1] - kF[layer]);
      if (y < std::exp(-0.5 * x * x)) return WithSign(x, sign);
    }
  }

 private:
  static double WithSign(double x, std::uint64_t sign) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) ^ sign);
  }

  // Beyond r (Marsaglia, 1964): r + a with a exponential, kept with probability exp(-a^2 / 2).
  double Tail() {
    for (;;) {
      const double a = -std::log(Uniform01()) / ziggurat::kR;
      const double b = -std::log(Uniform01());
      if (b + b >= a * a) return ziggurat::kR + a;
    }
  }

  std::uint64_t state_;
};

// The numbers of one path of one run.
class PathRandom {
 public:
  constexpr PathRandom(std::uint64_t seed, std::uint64_t path)
      : key_(Mix64(Mix64(seed ^ 0x5EED5EED5EED5EEDull) + path * random_detail::kGamma)) {}

  // The numbers of one year of the path (year: the path's year index, or any
  // counter of the caller's such as a block number). Give every quantity its
  // own stream (returns 0, inflation 1, ...) so that drawing one more of one
  // never moves the numbers of another. year and stream below 2^32.
  constexpr RandomStream At(std::uint64_t year, std::uint64_t stream = 0) const {
    return RandomStream(Mix64(key_ ^ ((year << 32) | (stream & 0xFFFFFFFFull))));
  }

  // The first normal draw of At(year, stream).
  double Normal(std::uint64_t year, std::uint64_t stream = 0) const { return At(year, stream).Normal(); }

 private:
  std::uint64_t key_;
};

}  // namespace fundscape
