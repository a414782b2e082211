// SPDX-License-Identifier: GPL-3.0-or-later
// The success line of the chart's annotation and of the summary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fundscape {

struct SuccessFigures {
  double rate = 0;  // share of paths that last, 0..1
  double low = 0;   // its 95 % interval
  double high = 0;
  int64_t paths = 0;  // paths (or windows) counted so far
  bool historical = false;
};

// "Success 91% (76–97%) · 33 historical windows" or "... · 10,000 paths".
// A rate shows 100% only when every path lasts and 0% only when none does.
std::string SuccessLineText(const SuccessFigures& figures);

// "Spending at 90%: $3,120/mo today"; without a spending, why there is none
// ("Spending at 90%: even without expenses ... the target is not reached").
std::string SpendingLineText(double targetPercent, std::optional<double> monthlyToday,
                             std::string_view whyNone = {});

// "Success: " and why the plan cannot be simulated, e.g. "the data covers 98
// years, the plan needs 101".
std::string NotComputableLineText(std::string_view reason);

// Whole percent of a share, as the line shows it.
int PercentShown(double share);

}  // namespace fundscape
