// SPDX-License-Identifier: GPL-3.0-or-later
// The two models that replay history: rolling windows of consecutive years,
// and a block bootstrap that strings together random runs of years.
#include <cstddef>
#include <cstdint>

#include "sim/path_random.h"
#include "sim/return_model.h"

namespace fundscape {
namespace {

// The random stream of the bootstrap's block starts (the lognormal draws use 0 and 1).
constexpr std::uint64_t kBlockDraw = 2;

class HistoryBase : public ReturnModel {
 protected:
  explicit HistoryBase(const ReturnModelInput& input) : in_(input), fee_(input.options->feePct) {}
  // The mix's return of a year of history at an age, net of the fee, percent.
  double InterestPct(const YearReturns& y, int age) const {
    const double w = in_.stockShare[age];
    return 100 * (w * y.stocks + (1 - w) * y.bonds) - fee_;
  }
  const ReturnModelInput in_;
  const double fee_;
};

class HistoricalReturns final : public HistoryBase {
 public:
  HistoricalReturns(const ReturnModelInput& input, int paths) : HistoryBase(input), paths_(paths) {}
  int Paths() const override { return paths_; }
  void Fill(int path, double* interest, double* inflation) const override {
    const auto& years = in_.table->years;
    for (int a = in_.firstAge; a <= in_.lastAge; ++a) {
      const YearReturns& y = years[static_cast<std::size_t>(path + a - in_.firstAge)];
      interest[a] = InterestPct(y, a);
      inflation[a] = 100 * y.inflation;
    }
  }

 private:
  const int paths_;
};

class BootstrapReturns final : public HistoryBase {
 public:
  explicit BootstrapReturns(const ReturnModelInput& input)
      : HistoryBase(input),
        block_(input.options->block),
        starts_(static_cast<int>(input.table->years.size()) - input.options->block + 1) {}
  int Paths() const override { return in_.options->paths; }
  void Fill(int path, double* interest, double* inflation) const override {
    const auto& years = in_.table->years;
    const PathRandom random(in_.options->seed, static_cast<std::uint64_t>(path));
    std::size_t start = 0;
    for (int a = in_.firstAge; a <= in_.lastAge; ++a) {
      const int t = a - in_.firstAge;
      if (t % block_ == 0)
        start = random.At(static_cast<std::uint64_t>(t / block_), kBlockDraw)
                    .UniformBelow(static_cast<std::uint64_t>(starts_));
      const YearReturns& y = years[start + static_cast<std::size_t>(t % block_)];
      interest[a] = InterestPct(y, a);
      inflation[a] = 100 * y.inflation;
    }
  }

 private:
  const int block_;
  const int starts_;  // the years a block can start at
};

}  // namespace

std::unique_ptr<ReturnModel> MakeHistoricalReturns(const ReturnModelInput& input, std::string& why) {
  const int have = static_cast<int>(input.table->years.size());
  const int need = input.lastAge - input.firstAge + 1;
  if (have < need) {
    why = "the data covers " + std::to_string(have) + " years, the plan needs " + std::to_string(need);
    return nullptr;
  }
  return std::make_unique<HistoricalReturns>(input, have - need + 1);
}

std::unique_ptr<ReturnModel> MakeBootstrapReturns(const ReturnModelInput& input, std::string& why) {
  const int have = static_cast<int>(input.table->years.size());
  if (have < input.options->block) {
    why = "the data covers " + std::to_string(have) + " years, a block needs " + std::to_string(input.options->block);
    return nullptr;
  }
  return std::make_unique<BootstrapReturns>(input);
}

}  // namespace fundscape
