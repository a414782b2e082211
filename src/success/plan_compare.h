// SPDX-License-Identifier: GPL-3.0-or-later
// Plans side by side: the plan on display and its variants (or plan files
// kept apart) run on the very same paths, so a difference between two of them
// is the plans' and not the draws'. The figures of each, the paired difference
// of each one's success rate to the first, and the table the window, the
// summary, Copy, Print and fundscape-report show.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/plan_extension.h"
#include "model/plan_records.h"
#include "model/recalculation.h"
#include "sim/simulate.h"
#include "sim/spending_stats.h"
#include "storage/success_settings.h"
#include "success/success_run.h"

namespace fundscape {

// What a comparison shows of a plan without simulating it.
struct PlanFacts {
  std::string name;
  int retAge = 0;
  double monthlySpendingToday = 0;  // the first retirement year's expenses, today's dollars a month
  std::string rule;                 // the spending rule's name
  std::string allocation;           // "60% stocks, 40% in retirement", "glide 80% at 30 to 40% at 65"
  double nwAtRetirement = 0;        // the projection's net worth at the start of the retirement age
  int zeroYear = kNoZeroYear;       // the age the projection's net worth reaches zero
};

// Projects copies of the records with the extension's terms.
PlanFacts FactsOf(std::string name, const BasicPlanRecord& B, const AdvancedPlanRecord& A, const PlanExtension& ext,
                  PlanKind kind);

// "60% stocks", "60% stocks, 40% in retirement", or a glide path's points.
std::string AllocationSummary(const PlanExtension& ext);

// A run of one plan of a comparison: the success job with every path's
// outcome kept and the spending at the target solved, on the settings' seed
// and method whatever the plan, so that every plan of a comparison draws the
// same paths. The budget is the same for every plan of a comparison, so each
// runs as many paths.
SuccessJob MakeComparisonJob(const BasicPlanRecord& B, const AdvancedPlanRecord& A, const PlanExtension& ext,
                             PlanKind kind, const SuccessSettings& settings, std::size_t budgetBytes);

// One column of the table.
struct ComparisonColumn {
  PlanFacts facts;
  bool computable = false;
  std::string reason;  // why not, when not computable
  bool historical = false;
  SimMethod method = SimMethod::Historical;
  int paths = 0;
  RateInterval success;
  int successAge = 0;
  double medianToday = 0;  // the net worth at the success age, today's dollars
  double p10Today = 0;
  double targetPct = 90;
  std::optional<double> spendingAtTarget;  // today's dollars a month
  std::optional<PairedDifference> difference;  // to the first column; never for the first
};

ComparisonColumn ColumnOf(PlanFacts facts, const SimResult& result, double targetPct);

// The paired difference of each later column's success to the first's, over
// the paths both ran. A plan that could not be simulated (or the first not)
// gets none.
void PairWithFirst(std::vector<ComparisonColumn>& columns, const std::vector<const SimResult*>& results);

// The table as texts: the headings (an empty corner, then each plan's name)
// and the rows (a label, then one cell a plan).
struct ComparisonTable {
  std::vector<std::string> headings;
  std::vector<std::vector<std::string>> rows;
};
ComparisonTable TableOf(const std::vector<ComparisonColumn>& columns);

// "+3.2 points (1.1 to 5.3)": a difference of two rates in percentage points with its interval.
std::string DifferenceText(const PairedDifference& d);

// Tab-separated lines, the headings first: for the clipboard.
std::string TableText(const ComparisonTable& table);
// A line a row for reading and printing: "Plans: A | B", then "Label: a | b".
std::vector<std::string> TableLines(const ComparisonTable& table);

}  // namespace fundscape
