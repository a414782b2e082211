// SPDX-License-Identifier: GPL-3.0-or-later
// What a plan holds beyond its two records: the stock share by age, the fees,
// how each kind of income keeps pace, and how the success rate judges the
// plan. At the built-in defaults the plan computes exactly as the two records
// alone, and its file is the records alone.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace fundscape {

enum class IncomePace {
  Inflation,  // grows with the plan's inflation (the records' own rule)
  Fixed,      // fixed in dollars from the age it starts
  Percent,    // grows by a fixed percent a year from the age it starts
};

struct IncomeIndexing {
  IncomePace pace = IncomePace::Inflation;
  double pct = 0;  // Percent only: growth a year, percent
  bool operator==(const IncomeIndexing&) const = default;
};

struct AllocationPoint {
  int age = 0;
  double stocksPct = 0;
  bool operator==(const AllocationPoint&) const = default;
};

// Ranges every value is kept in, from the dialog, the file or the command line.
inline constexpr double kMaxFeePct = 10;
inline constexpr double kMinIndexPct = -10;
inline constexpr double kMaxIndexPct = 20;
inline constexpr int kMaxAllocationPoints = 101;
// Plans kept beside the one on display, to compare with it.
inline constexpr int kMaxVariants = 3;
inline constexpr std::size_t kMaxVariantNameBytes = 60;

struct PlanVariant;

// The spending rule the plan follows in retirement, by the names its file
// holds; the success rate's engine knows the rules and checks them.
struct PlanSpending {
  std::string rule = "constant";
  // The parameters the plan sets, by their names ("percent", "floor", ...);
  // the others take the rule's defaults.
  std::vector<std::pair<std::string, double>> params;
  double minSpending = 0;  // today's dollars a month; 0: none
  bool operator==(const PlanSpending&) const = default;
};
inline constexpr double kMaxMinSpending = 1e9;
inline constexpr std::size_t kMaxRuleParams = 32;

struct PlanExtension {
  // The stock share by age: straight lines between the points (ascending ages,
  // each at most once), flat before the first and after the last. Empty: the
  // pair below, split at the plan's retirement age.
  std::vector<AllocationPoint> allocation;
  double stocksPct = 60;              // before the retirement age
  double stocksInRetirementPct = 60;  // from it on
  double feePct = 0;                  // taken off every year's interest rate
  IncomeIndexing socSec;              // the Advanced Plan's incomes
  IncomeIndexing work;
  IncomeIndexing other;
  IncomeIndexing basicIncome;         // the Basic Plan's retirement income
  int successAge = 95;
  double floor = 0;        // today's dollars
  double targetPct = 90;   // the success rate the spending solve looks for
  PlanSpending spending;
  // Top-level members of a newer version's block this one does not know, as
  // the text of a JSON object; written back as they were read.
  std::string unknownJson;
  // The variants kept with the plan, oldest first; each one's own extension
  // holds none.
  std::vector<PlanVariant> variants;

  bool operator==(const PlanExtension&) const = default;
};

struct PlanVariant {
  std::string name;
  std::string records;  // both records' bytes, as a plan file holds them
  PlanExtension ext;
  bool operator==(const PlanVariant&) const = default;
};

// Every value at its built-in default and nothing unknown kept: the plan's
// file is the two records alone.
bool IsDefaultExtension(const PlanExtension& ext);

// Empty when every value is in range, else one sentence saying what is not.
// The variants are checked by ValidateVariants.
std::string ValidateExtension(const PlanExtension& ext);
// Empty when the variants are at most kMaxVariants, each named (at most
// kMaxVariantNameBytes, no control characters), with records of a plan
// file's size and a valid extension that holds no variants of its own.
std::string ValidateVariants(const std::vector<PlanVariant>& variants, std::size_t recordsSize);

// The stock share, percent, at `age` for a plan retiring at `retAge`.
double StockShareAt(const PlanExtension& ext, int retAge, int age);
// Ages 0..100; empty for the default pair, which the engine splits itself.
std::vector<double> StocksByAge(const PlanExtension& ext, int retAge);

// The glide path from `fromPct` at `fromAge` to `toPct` at `toAge`: two points
// (one when both ages are the same), to replace the allocation.
std::vector<AllocationPoint> GlidePath(int fromAge, double fromPct, int toAge, double toPct);

// What the projection of the records takes from the extension.
struct ProjectionTerms {
  double feePct = 0;
  IncomeIndexing socSec, work, other, basicIncome;
};
ProjectionTerms TermsOf(const PlanExtension& ext);

}  // namespace fundscape
