// SPDX-License-Identifier: GPL-3.0-or-later
// What fundscape-report prints: a projected plan as JSON or a results table as CSV.
#pragma once

#include <string>
#include <vector>

#include "model/plan_records.h"
#include "model/results_table.h"

namespace fundscape::report {

// One JSON object with the projected Basic and Advanced records.
std::string PlanJson(const BasicPlanRecord& B, const AdvancedPlanRecord& A);

enum class Table { Basic, Advanced };

// The results table as the program lists it: headings (the Basic filler
// column left out), then the rows a recalculation gave; RFC 4180 quoting, "\n" ends.
std::string ResultsCsv(const std::vector<ResultsRow>& rows, Table table, bool smallHeaders);

}  // namespace fundscape::report

#include "sim/rule_comparison.h"
#include "sim/simulate.h"
#include "success/plan_compare.h"

namespace fundscape::report {

// What --simulate was asked, for the JSON's echo of its options.
struct SimulateEcho {
  std::string plan;  // "basic" or "advanced"
  SimOptions options;
};

// The simulation as one JSON object: the rate, its interval, the options, the
// windows (historical), the percentiles by age, the failure ages and the solve.
std::string SimulationJson(const SimulateEcho& echo, const SimResult& result);
// The ages table alone: age, solvent share, then and today percentiles (and,
// with a rule, the spending's percentiles from the retirement age on).
std::string SimulationCsv(const SimResult& result);

// Plans compared on the same paths: {"plans": [{"file": ..., "success": {...},
// ..., "difference": {...}}, ...]}, the difference to the first plan absent for it.
std::string ComparisonJson(const std::vector<ComparisonColumn>& columns);
// The comparison table, one column a plan.
std::string ComparisonCsv(const std::vector<ComparisonColumn>& columns);
// Every rule on the same paths: a row each with its success rate, its
// spending figures and its paired difference from constant (the first run).
std::string CompareRulesJson(const SimulateEcho& echo, const std::vector<RuleOutcome>& runs);
std::string CompareRulesCsv(const std::vector<RuleOutcome>& runs);

}  // namespace fundscape::report
