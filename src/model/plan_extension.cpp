// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/plan_extension.h"

#include <cmath>

namespace fundscape {
namespace {

// Checks a plan's extension and derives from it the stock share by age and the terms the
// projection takes. The validators change nothing and return a sentence on the first problem they
// meet, or an empty string. StockShareAt does not repeat their checks: it counts on rising ages,
// as ValidateExtension requires, and StocksByAge calls it once for each age from 0 to 100.
bool Within(double v, double low, double high) { return std::isfinite(v) && v >= low && v <= high; }

// A pct outside the range passes under Inflation and Fixed, where the projection does not read it.
std::string CheckIndexing(const IncomeIndexing& i, const char* what) {
  if (i.pace == IncomePace::Percent && !Within(i.pct, kMinIndexPct, kMaxIndexPct))
    return std::string("the yearly growth of ") + what + " must be between -10 and 20 percent";
  return {};
}

}  // namespace

bool IsDefaultExtension(const PlanExtension& ext) { return ext == PlanExtension{}; }

std::string ValidateExtension(const PlanExtension& e) {
  if (e.allocation.size() > static_cast<std::size_t>(kMaxAllocationPoints))
    return "the allocation has more than 101 points";
  if (e.spending.rule.empty() || e.spending.rule.size() > 40) return "the spending rule has no name";
  if (e.spending.params.size() > kMaxRuleParams) return "the spending rule has too many parameters";
  for (const auto& [name, value] : e.spending.params)
    if (name.empty() || name.size() > 40 || !std::isfinite(value)) return "a spending rule's parameter is not a number";
  if (!Within(e.spending.minSpending, 0, kMaxMinSpending))
    return "the minimum spending must be between 0 and 1000000000 dollars a month";
  for (std::size_t i = 0; i < e.allocation.size(); ++i) {
    const AllocationPoint& p = e.allocation[i];
    if (p.age < 0 || p.age > 100) return "an allocation age must be between 0 and 100";
    if (!Within(p.stocksPct, 0, 100)) return "a stock share must be between 0 and 100 percent";
    // StockShareAt's search relies on this order; 60 followed by 60 is refused.
    if (i > 0 && p.age <= e.allocation[i - 1].age) return "the allocation's ages must rise, each given once";
  }
  if (!Within(e.stocksPct, 0, 100) || !Within(e.stocksInRetirementPct, 0, 100))
    return "a stock share must be between 0 and 100 percent";
  if (!Within(e.feePct, 0, kMaxFeePct)) return "the fees must be between 0 and 10 percent a year";
  for (const auto& [i, what] : {std::pair{&e.socSec, "Social Security"}, std::pair{&e.work, "work income"},
                                std::pair{&e.other, "other income"}, std::pair{&e.basicIncome, "the retirement income"}})
    if (auto problem = CheckIndexing(*i, what); !problem.empty()) return problem;
  if (e.successAge < 1 || e.successAge > 100) return "the success age must be between 1 and 100";
  if (!Within(e.floor, 0, 1e9)) return "the floor must be between 0 and 1,000,000,000 dollars";
  if (!Within(e.targetPct, 1, 100)) return "the target must be between 1 and 100 percent";
  return {};
}

std::string ValidateVariants(const std::vector<PlanVariant>& variants, std::size_t recordsSize) {
  if (variants.size() > static_cast<std::size_t>(kMaxVariants)) return "a plan keeps at most three variants";
  for (const PlanVariant& v : variants) {
    if (v.name.empty() || v.name.size() > kMaxVariantNameBytes) return "a variant's name must have 1 to 60 characters";
    // Where char is signed, the bytes of a UTF-8 letter such as é are negative, and without the
    // cast they would count as control characters.
    for (const char c : v.name)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "a variant's name must be one line of text";
    if (v.records.size() != recordsSize) return "a variant's plan is not a whole plan";
    // ValidateExtension does not look at variants, so nesting is refused here.
    if (!v.ext.variants.empty()) return "a variant keeps no variants of its own";
    if (std::string why = ValidateExtension(v.ext); !why.empty()) return why;
  }
  return {};
}

double StockShareAt(const PlanExtension& e, int retAge, int age) {
  const auto& p = e.allocation;
  if (p.empty()) return age < retAge ? e.stocksPct : e.stocksInRetirementPct;
  if (age <= p.front().age) return p.front().stocksPct;
  if (age >= p.back().age) return p.back().stocksPct;
  // The age now lies strictly between the first and last points, so the loop stops at the last one
  // at the latest.
  std::size_t i = 1;
  while (p[i].age < age) ++i;
  const AllocationPoint& a = p[i - 1];
  const AllocationPoint& b = p[i];
  if (b.age == age) return b.stocksPct;
  // With 80 percent at 60 and 40 percent at 70, age 65 gives t = 5 / 10 = 0.5 and 80 + 0.5 * (40 -
  // 80) = 60.
  const double t = static_cast<double>(age - a.age) / static_cast<double>(b.age - a.age);
  return a.stocksPct + t * (b.stocksPct - a.stocksPct);
}

std::vector<double> StocksByAge(const PlanExtension& e, int retAge) {
  if (e.allocation.empty()) return {};
  std::vector<double> out(101);
  for (int a = 0; a <= 100; ++a) out[static_cast<std::size_t>(a)] = StockShareAt(e, retAge, a);
  return out;
}

// The points come out in rising age, as ValidateExtension requires, whichever end is given first:
// from 70 at 40 percent to 60 at 80 percent gives {60, 80}, {70, 40}. At equal ages the toPct
// point is kept.
std::vector<AllocationPoint> GlidePath(int fromAge, double fromPct, int toAge, double toPct) {
  if (fromAge == toAge) return {{toAge, toPct}};
  if (fromAge > toAge) return {{toAge, toPct}, {fromAge, fromPct}};
  return {{fromAge, fromPct}, {toAge, toPct}};
}

// Filled in ProjectionTerms' member order; the four incomes share one type, so a swap would still
// compile.
ProjectionTerms TermsOf(const PlanExtension& e) {
  return {e.feePct, e.socSec, e.work, e.other, e.basicIncome};
}

}  // namespace fundscape
