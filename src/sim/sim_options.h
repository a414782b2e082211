// SPDX-License-Identifier: GPL-3.0-or-later
// What a success-rate run is asked to do: the method, the paths and the
// market assumptions. Shared by the command line, the window's dialog and the
// settings, which all check it with the one validation below.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/returns_data.h"
#include "sim/spending_policy.h"
#include "storage/success_values.h"

namespace fundscape {

// Percentages are percent values (60 = 60 %), as the plan's rates are.
struct SimOptions {
  SimMethod method = SimMethod::Historical;
  int paths = 10000;  // bootstrap and lognormal; historical runs every window that fits
  std::uint64_t seed = 1;
  double stocksPct = 60;              // stock share of the mix before the retirement age
  double stocksInRetirementPct = 60;  // from the retirement age on
  // The stock share by age, percent, index = age (0..100). Empty: stocksPct
  // before the retirement age, stocksInRetirementPct from it (today's pair).
  std::vector<double> stocksByAgePct;
  // Percent a year taken off the rate of every history-based path
  // (historical windows, bootstrap). The plan's own rate, and with it the
  // lognormal paths drawn around it, carries the fee from its preparation.
  double feePct = 0;
  // Lognormal: standard deviation of the yearly return, percent; unset takes
  // the sample standard deviation of the stock/bond mix over the data.
  std::optional<double> volatilityPct;
  bool varyInflation = false;
  std::optional<double> inflationSdPct;             // unset: the data's
  std::optional<double> inflationAutocorrelation;   // lag 1, unset: the data's
  std::optional<double> inflationCorrelation;       // to the mix's return, unset: the data's
  int block = 5;                                    // bootstrap block length, years
  int successAge = 95;
  double floor = 0;       // the failure line, today's dollars
  double targetPct = 90;  // the success rate the solve looks for
  bool solve = false;
  // The spending rule each path follows from the retirement age on; null:
  // the plan's spending every year.
  std::shared_ptr<const SpendingPolicy> spending;
  // The rule of the plan, when spending is null; constant with no minimum is
  // the plan's spending every year and the one-pass solve.
  SpendingRule rule;
  // Today's dollars a month: a path also fails at the first retirement year
  // whose spending falls below it. 0: none.
  double minSpending = 0;
  // Keep each path's outcome in the result (SimResult::pathSuccess), to
  // pair the paths of two runs (rules, plans).
  bool pathOutcomes = false;
  // The spending figures (SimResult::spending) for constant with no minimum
  // too, which otherwise keeps today's one pass.
  bool spendingFigures = false;
  int threads = 0;  // 0: the hardware's
  // The history; null means the table shipped with the program.
  std::shared_ptr<const ReturnsTable> returns;
  // Off for a caller that shows neither: the today's-dollars percentiles and
  // means of SimAge (left 0 by a run that keeps every value; a larger run
  // gathers them anyway), and the Basic Plan's earliest retirement age of the
  // solve (left unset).
  bool todayFigures = true;
  bool solveRetirementAge = true;

  bool operator==(const SimOptions&) const = default;
};

// A large run keeps a few bytes a path, not two values a path and year.
inline constexpr int kMaxPaths = 1000000;

// Empty when the options make sense, else one sentence saying what does not
// (for a dialog, the command line and a settings file edited by hand).
std::string ValidateSimOptions(const SimOptions& options);

// The largest correlation of inflation to returns an AR(1) inflation with
// this autocorrelation can hold in every year: sqrt(1 - autocorrelation^2).
double InflationCorrelationBound(double autocorrelation);

}  // namespace fundscape
