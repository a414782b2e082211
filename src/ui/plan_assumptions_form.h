// SPDX-License-Identifier: GPL-3.0-or-later
// The "Plan Assumptions" dialog's boxes as texts, and the rules that accept
// them as the plan's extension or name the box that is wrong and why.
#pragma once

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "model/plan_extension.h"

namespace fundscape {

inline constexpr int kAllocationRows = 8;  // the table's rows; a plan may hold more points

struct AllocationRowTexts {
  std::string age;
  std::string stocks;
};

struct IncomePaceTexts {
  IncomePace pace = IncomePace::Inflation;
  std::string pct;  // read for Percent only
};

struct AssumptionsForm {
  // Rows with both boxes empty are left out; none: the pair below.
  std::vector<AllocationRowTexts> allocation;
  std::string stocks;
  std::string stocksInRetirement;
  std::string fee;
  IncomePaceTexts socSec, work, other, basicIncome;
  std::string successAge;
  std::string floor;
  std::string target;
  // The spending rule by its name, and a text for each of SpendingParams()
  // in its order (read for the rule's own only; empty for vpw's return: the
  // data's), and the minimum spending (today's dollars a month).
  std::string rule = "constant";
  std::vector<std::string> ruleParams;
  std::string minSpending;
};

enum class AssumptionsField {
  AllocationAge, AllocationStocks, Stocks, StocksInRetirement, Fee,
  SocSec, Work, Other, BasicIncome, SuccessAge, Floor, Target,
  Rule, RuleParam, MinSpending,
};

struct AssumptionsProblem {
  AssumptionsField field;
  int row = 0;  // the allocation row (0-based) for the allocation's boxes; the parameter's for RuleParam
  std::string reason;
};

AssumptionsForm AssumptionsFormOf(const PlanExtension& ext);

// The extension the form gives (what it does not show, the members of a newer
// version, taken from `current`), or the first box, in the dialog's order,
// whose text is refused and why. The allocation's rows may come in any order.
std::variant<PlanExtension, AssumptionsProblem> ReadAssumptionsForm(const AssumptionsForm& form,
                                                                    const PlanExtension& current);

// The glide path's four texts read into the table's rows, or the reason not.
std::variant<std::vector<AllocationRowTexts>, std::string> GlidePathRows(const std::string& fromAge,
                                                                        const std::string& fromPct,
                                                                        const std::string& toAge,
                                                                        const std::string& toPct);

}  // namespace fundscape
