// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/rule_comparison.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "sim/spending_rules.h"

namespace fundscape {

// Simulates every built-in spending rule with otherwise equal options and pairs each run's path
// outcomes with those of the first run. A run that can't be computed or was cancelled is still
// stored, unpaired, before the loop ends.
RuleComparison CompareSpendingRules(const SimPlan& plan, const SimOptions& options, std::stop_token stop,
                                    SimWorkspace* workspace) {
  RuleComparison out;
  SimWorkspace own;
  SimOptions o = options;
  o.solve = false;
  o.pathOutcomes = true;
  o.spendingFigures = true;
  for (const SpendingRuleInfo& info : SpendingRules()) {
    o.rule.kind = info.kind;
    if (std::string why = ValidateSimOptions(o); !why.empty()) {
      out.refused = std::move(why);
      break;
    }
    RuleOutcome run{o.rule, Simulate(plan, o, stop, {}, {}, workspace ? workspace : &own), {}};
    const bool computable = run.result.computable && !run.result.cancelled;
    if (computable) {
      // The first run is compared with itself. The reference must not be used after push_back,
      // which may move the stored outcomes.
      const std::vector<std::uint8_t>& constant =
          out.rules.empty() ? run.result.pathSuccess : out.rules.front().result.pathSuccess;
      run.againstConstant = PairedSuccessDifference(run.result.pathSuccess, constant);
    }
    out.rules.push_back(std::move(run));
    if (!computable) break;
  }
  return out;
}

}  // namespace fundscape
