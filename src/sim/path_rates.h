// SPDX-License-Identifier: GPL-3.0-or-later
// The yearly rates a run draws for one of its paths, for the tests that check
// the draws themselves rather than what the projection makes of them.
#pragma once

#include <string>
#include <vector>

#include "sim/simulate.h"

namespace fundscape {

struct SimPathRates {
  std::string reason;  // why the options or the plan cannot be run; the rates are then empty
  int firstAge = 0;    // the rates are of ages firstAge .. the success age, percent
  std::vector<double> interestPct, inflationPct, altInflationPct;
};

SimPathRates DrawnPathRates(const SimPlan& plan, const SimOptions& options, int path);

}  // namespace fundscape
