// SPDX-License-Identifier: GPL-3.0-or-later
// The success line of the chart's annotation and of the summary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/spending_stats.h"

namespace fundscape {

struct SuccessFigures {
  double rate = 0;  // share of paths that last, 0..1
  double low = 0;   // its 95 % interval
  double high = 0;
  int64_t paths = 0;  // paths (or windows) counted so far
  bool historical = false;
  int64_t lasted = 0;  // historical: the windows that lasted
};

// "Success 94% · 31 of 33 windows lasted" for history, whose rolling windows
// overlap and are no independent sample for an interval; "Success 81%
// (80–82%) · 10,000 paths" for drawn paths, the interval once when it rounds
// to the rate itself ("Success 23% · 10,000 paths"). A rate shows 100% only
// when every path lasts and 0% only when none does.
std::string SuccessLineText(const SuccessFigures& figures);

// What the rate assumes, for the line under it.
struct SuccessAssumptions {
  enum class Kind { History, Bootstrap, Lognormal } kind = Kind::History;
  int successAge = 95;
  int firstYear = 0, lastYear = 0;  // of the data; 0 when unknown
  int dataYears = 0;                // when the first and last year are unknown
  double stocksPct = 60;
  double stocksInRetirementPct = 60;
  double dataMeanPct = 0;          // the stock/bond mix's mean return over the data
  double planRatePct = 0;          // the plan's own interest before retirement
  double planRateInRetirementPct = 0;
  double volatilityPct = 0;         // lognormal
  bool todayDollars = false;
};

// "to age 95; history 1928–2025, 60% stocks: 8.3% a year; your plan: 5.0%",
// "to age 95; lognormal around your plan's 5.0%/4.0% a year, volatility 12.0%".
std::string AssumptionLineText(const SuccessAssumptions& a);

// "Spending at 90%: $3,120/mo today"; without a spending, why there is none
// ("Spending at 90%: even without expenses ... the target is not reached").
std::string SpendingLineText(double targetPercent, std::optional<double> monthlyToday,
                             std::string_view whyNone = {});

// The Advanced Plan's: its factor scales every expense from the retirement
// age on, lump sums included, so it is said as that share ("Spending at 90%:
// 83% of every expense from age 65, lump sums too").
std::string AdvancedSpendingLineText(double targetPercent, std::optional<double> factor, int fromAge,
                                     std::string_view whyNone = {});

// "Success: " and why the plan cannot be simulated, e.g. "the data covers 98
// years, the plan needs 101".
std::string NotComputableLineText(std::string_view reason);

// What a spending rule did to the spending, today's dollars: "Spending:
// median $1,234,567 in all to the success age (10th percentile $1,100,000);
// lowest year $2,100/mo (5th percentile); below 90% of the plan on 34% of
// paths, below 75% on 6%", and the years below a minimum when there is one.
std::string SpendingFiguresLineText(const SpendingSummary& s);

// Whole percent of a share, as the line shows it.
int PercentShown(double share);

}  // namespace fundscape
