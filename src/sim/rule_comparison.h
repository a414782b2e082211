// SPDX-License-Identifier: GPL-3.0-or-later
// Every built-in spending rule run on the same paths, each set against
// constant path by path.
#pragma once

#include <stop_token>
#include <string>
#include <vector>

#include "sim/simulate.h"
#include "sim/spending_stats.h"

namespace fundscape {

struct RuleOutcome {
  SpendingRule rule;
  SimResult result;  // with its spending figures and each path's outcome
  // This rule's success rate less constant's, on the same paths.
  PairedDifference againstConstant;
};

struct RuleComparison {
  std::vector<RuleOutcome> rules;  // in SpendingRules()' order, constant first
  // A rule's options refused (ValidateSimOptions' sentence): the comparison
  // stopped before that rule.
  std::string refused;
};

// Runs each rule in turn with the options' parameters (the options' rule
// kind and solve are not looked at), on the same paths, keeping the buffers
// and threads from one rule to the next. It stops at the first rule whose
// options are refused, or whose run is not computable or was stopped (its
// outcome then last).
RuleComparison CompareSpendingRules(const SimPlan& plan, const SimOptions& options, std::stop_token stop = {},
                                    SimWorkspace* workspace = nullptr);

}  // namespace fundscape
