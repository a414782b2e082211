// SPDX-License-Identifier: GPL-3.0-or-later
// Lognormal yearly returns around the plan's own rates, and optionally an
// inflation that varies as an AR(1) process correlated with the returns.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "sim/path_random.h"
#include "sim/return_model.h"
#include "sim/simulate.h"

namespace fundscape {
namespace {

// Random streams of a path's year.
enum Stream : std::uint64_t { kReturnDraw = 0, kInflationDraw = 1 };

std::string Text(double v) {
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

class LognormalReturns final : public ReturnModel {
 public:
  explicit LognormalReturns(const ReturnModelInput& input) : in_(input) {}
  int Paths() const override { return in_.options->paths; }

  void Fill(int path, double* interest, double* inflation) const override {
    const PathRandom random(in_.options->seed, static_cast<std::uint64_t>(path));
    const RatePath& own = in_.own;
    double deviation = 0;  // the inflation's departure from the plan's, a fraction
    for (int a = in_.firstAge; a <= in_.lastAge; ++a) {
      const double z = random.Normal(static_cast<std::uint64_t>(a), kReturnDraw);
      interest[a] = sigma_[a] == 0 ? own.interestPct[a] : 100 * (std::exp(mu_[a] + sigma_[a] * z) - 1);
      if (!vary_) {
        inflation[a] = own.inflationPct[a];
        continue;
      }
      const double z2 = random.Normal(static_cast<std::uint64_t>(a), kInflationDraw);
      if (a == in_.firstAge)
        deviation = inflationSd_ * (firstCorrelation_ * z + std::sqrt(1 - firstCorrelation_ * firstCorrelation_) * z2);
      else
        deviation = autocorrelation_ * deviation +
                    innovation_ * (innovationCorrelation_ * z +
                                   std::sqrt(1 - innovationCorrelation_ * innovationCorrelation_) * z2);
      inflation[a] = std::max(own.inflationPct[a] + 100 * deviation, kLowestDrawnInflationPct);
    }
  }

  // Sets the yearly parameters, or says why the plan or data does not allow them.
  std::string Setup(SimUsed& used) {
    const SimOptions& o = *in_.options;
    std::map<double, ReturnsStatistics> byShare;
    const auto statistics = [&](double share) -> const ReturnsStatistics& {
      auto it = byShare.find(share);
      if (it == byShare.end()) it = byShare.emplace(share, ComputeReturnsStatistics(*in_.table, share)).first;
      return it->second;
    };
    const double sharePre = o.stocksPct / 100, shareRet = o.stocksInRetirementPct / 100;
    const ReturnsStatistics pre = statistics(sharePre);
    const ReturnsStatistics ret = statistics(shareRet);
    const double volatilityPre = o.volatilityPct ? *o.volatilityPct / 100 : pre.mix_sd;
    const double volatilityRet = o.volatilityPct ? *o.volatilityPct / 100 : ret.mix_sd;
    if (!std::isfinite(volatilityPre) || !std::isfinite(volatilityRet))
      return "the data has too few years for a volatility; give one";
    used.volatilityPct = 100 * volatilityPre;
    used.volatilityInRetirementPct = 100 * volatilityRet;
    const bool byAge = !o.stocksByAgePct.empty();
    for (int a = in_.firstAge; a <= in_.lastAge; ++a) {
      const double growth = 1 + in_.own.interestPct[a] / 100;
      double volatility = a < in_.retirementAge ? volatilityPre : volatilityRet;
      if (byAge && !o.volatilityPct) volatility = statistics(in_.stockShare[a]).mix_sd;
      if (!std::isfinite(volatility)) return "the data has too few years for a volatility; give one";
      if (volatility == 0) continue;  // the plan's own rate, exactly
      if (!(growth > 0) || !std::isfinite(growth))
        return "the plan's interest at age " + std::to_string(a) +
               " is -100 % or less (or not a number): a lognormal return needs 1 + rate above 0";
      sigma_[a] = std::sqrt(std::log1p(volatility * volatility / (growth * growth)));
      mu_[a] = std::log(growth) - 0.5 * sigma_[a] * sigma_[a];
    }
    vary_ = o.varyInflation;
    if (!vary_) return {};
    inflationSd_ = o.inflationSdPct ? *o.inflationSdPct / 100 : pre.inflation_sd;
    autocorrelation_ = o.inflationAutocorrelation ? *o.inflationAutocorrelation : pre.inflation_autocorrelation;
    double correlation = o.inflationCorrelation ? *o.inflationCorrelation : pre.inflation_mix_correlation;
    if (!std::isfinite(inflationSd_) || !std::isfinite(autocorrelation_) || !std::isfinite(correlation))
      return "the data has too few years for the inflation's statistics; give them";
    autocorrelation_ = std::clamp(autocorrelation_, -0.999, 0.999);
    // Past the first year the correlation is the innovation's share of it:
    // no AR(1) holds more than sqrt(1 - autocorrelation^2) in every year.
    const double bound = InflationCorrelationBound(autocorrelation_);
    if (std::fabs(correlation) > bound) {
      if (o.inflationCorrelation)
        return "the correlation of inflation to returns " + Text(correlation) +
               " is more than an inflation with the autocorrelation " + Text(autocorrelation_) +
               " can hold: it must lie within +-sqrt(1 - " + Text(autocorrelation_) + "^2) = +-" + Text(bound);
      correlation = std::copysign(bound, correlation);  // the data's, as near as the process can be
    }
    firstCorrelation_ = std::clamp(correlation, -1.0, 1.0);
    innovation_ = inflationSd_ * std::sqrt(1 - autocorrelation_ * autocorrelation_);
    innovationCorrelation_ =
        std::clamp(correlation / std::sqrt(1 - autocorrelation_ * autocorrelation_), -1.0, 1.0);
    used.inflationSdPct = 100 * inflationSd_;
    used.inflationAutocorrelation = autocorrelation_;
    used.inflationCorrelation = correlation;
    return {};
  }

 private:
  const ReturnModelInput in_;
  double mu_[kAges] = {}, sigma_[kAges] = {};  // of the log return, by age
  bool vary_ = false;
  double inflationSd_ = 0, autocorrelation_ = 0;
  double firstCorrelation_ = 0;       // of the first year's inflation to its return
  double innovation_ = 0;             // sd of the yearly innovation after the first year
  double innovationCorrelation_ = 0;  // of the innovation to the year's return
};

}  // namespace

std::unique_ptr<ReturnModel> MakeLognormalReturns(const ReturnModelInput& input, SimUsed& used, std::string& why) {
  auto model = std::make_unique<LognormalReturns>(input);
  why = model->Setup(used);
  if (!why.empty()) return nullptr;
  return model;
}

}  // namespace fundscape
