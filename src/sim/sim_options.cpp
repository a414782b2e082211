// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sim_options.h"

#include <algorithm>
#include <cmath>

#include "model/projection.h"

namespace fundscape {

namespace {

// Checks a run's options one by one and words the first fault as a sentence, with an empty string
// meaning that all is well. Ranges of single values come first, and the check that ties two of
// them together follows, so it works on values already known to be finite and in range. Numbers in
// the messages are written without trailing zeros.
std::string Number(double v) {
  if (std::isnan(v)) return "nan";
  // to_string writes six decimals: 12.500000 is cut to 12.5, and 60.000000 to "60." and then to
  // 60.
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// The finite test is needed because NaN compares false with both bounds and would otherwise pass.
std::string Share(const char* what, double pct) {
  if (!std::isfinite(pct) || pct < 0 || pct > 100)
    return std::string(what) + " must be between 0 and 100 %, not " + Number(pct);
  return {};
}

}  // namespace

std::string ValidateSimOptions(const SimOptions& o) {
  if (o.paths < 1 || o.paths > kMaxPaths)
    return "the number of paths must be between 1 and " + std::to_string(kMaxPaths) + ", not " +
           std::to_string(o.paths);
  if (auto e = Share("the stock share", o.stocksPct); !e.empty()) return e;
  if (auto e = Share("the stock share in retirement", o.stocksInRetirementPct); !e.empty()) return e;
  // An unset value passes, here and for the optional inflation figures below, since the data then
  // supplies it.
  if (o.volatilityPct && (!std::isfinite(*o.volatilityPct) || *o.volatilityPct < 0 || *o.volatilityPct > 200))
    return "the volatility must be between 0 and 200 %, not " + Number(*o.volatilityPct);
  if (o.inflationSdPct && (!std::isfinite(*o.inflationSdPct) || *o.inflationSdPct < 0 || *o.inflationSdPct > 100))
    return "the inflation standard deviation must be between 0 and 100 %, not " + Number(*o.inflationSdPct);
  if (o.inflationAutocorrelation &&
      (!std::isfinite(*o.inflationAutocorrelation) || *o.inflationAutocorrelation <= -1 ||
       *o.inflationAutocorrelation >= 1))
    return "the inflation autocorrelation must lie strictly between -1 and 1, not " +
           Number(*o.inflationAutocorrelation);
  if (o.inflationCorrelation && (!std::isfinite(*o.inflationCorrelation) || *o.inflationCorrelation < -1 ||
                                 *o.inflationCorrelation > 1))
    return "the correlation of inflation to returns must be between -1 and 1, not " +
           Number(*o.inflationCorrelation);
  if (auto e = ValidateSpendingRule(o.rule); !e.empty()) return e;
  if (!std::isfinite(o.minSpending) || o.minSpending < 0 || o.minSpending > 1e9)
    return "the minimum spending must be between 0 and 1000000000 dollars a month, not " + Number(o.minSpending);
  if (o.block < 1 || o.block > 100)
    return "the block length must be between 1 and 100 years, not " + std::to_string(o.block);
  if (o.successAge < 1 || o.successAge > 100)
    return "the success age must be between 1 and 100, not " + std::to_string(o.successAge);
  if (!std::isfinite(o.floor) || o.floor < 0) return "the floor must be 0 or more dollars, not " + Number(o.floor);
  if (!std::isfinite(o.targetPct) || o.targetPct <= 0 || o.targetPct > 100)
    return "the target must be above 0 and at most 100 %, not " + Number(o.targetPct);
  if (o.threads < 0 || o.threads > 1024)
    return "the number of threads must be between 0 (all) and 1024, not " + std::to_string(o.threads);
  // Checked only when both are given, as an unset one isn't known here. An autocorrelation of 0.8
  // allows at most sqrt(1 - 0.64) = 0.6, so a correlation of 0.7 is refused although it lies
  // between -1 and 1.
  if (o.inflationAutocorrelation && o.inflationCorrelation &&
      std::fabs(*o.inflationCorrelation) > InflationCorrelationBound(*o.inflationAutocorrelation))
    return "with an inflation autocorrelation of " + Number(*o.inflationAutocorrelation) +
           " the correlation of inflation to returns must lie within +-sqrt(1 - " +
           Number(*o.inflationAutocorrelation) + "^2) = +-" + Number(InflationCorrelationBound(*o.inflationAutocorrelation)) +
           ", not " + Number(*o.inflationCorrelation);
  // An empty list is valid and leaves the two shares checked above in force. Otherwise each age
  // needs its value, as the index is the age.
  if (!o.stocksByAgePct.empty()) {
    if (o.stocksByAgePct.size() != static_cast<std::size_t>(kAges))
      return "the stock share by age must hold " + std::to_string(kAges) + " values, not " +
             std::to_string(o.stocksByAgePct.size());
    for (std::size_t a = 0; a < o.stocksByAgePct.size(); ++a)
      if (auto e = Share(("the stock share at age " + std::to_string(a)).c_str(), o.stocksByAgePct[a]); !e.empty())
        return e;
  }
  if (!std::isfinite(o.feePct) || o.feePct < 0 || o.feePct > 10)
    return "the fee must be between 0 and 10 % a year, not " + Number(o.feePct);
  // A null pointer passes, meaning the shipped table; a table that is given must hold at least one
  // year.
  if (o.returns && o.returns->years.empty()) return "the returns table holds no years";
  return {};
}

// The bound falls from 1 at an autocorrelation of 0 to 0 at 1 or -1. The max keeps the square root
// from a negative argument for inputs beyond that range.
double InflationCorrelationBound(double autocorrelation) {
  return std::sqrt(std::max(0.0, 1 - autocorrelation * autocorrelation));
}

}  // namespace fundscape
