// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/plan_assumptions_form.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "model/number_text.h"
#include "sim/spending_rules.h"
#include "storage/success_settings.h"
#include "success/success_form.h"
#include "success/success_run.h"

namespace fundscape {
namespace {

// Converts between a plan's assumptions and the texts of the form that edits them.
// AssumptionsFormOf turns a plan into texts, and ReadAssumptionsForm checks the texts and gives
// either a new PlanExtension or the first problem, with its field, row and message. The small
// readers below return nothing for a text they refuse, which leaves the wording of the message to
// their caller. GlidePathRows produces allocation rows in the same text form.
std::string_view Trimmed(std::string_view text) { return FormTrimmed(text); }
std::optional<double> Number(std::string_view text, bool percent) { return FormNumber(text, percent); }

// Both ends are allowed and nothing is rounded or clamped: for 0 to 100, a value of 100 passes and
// 100.5 gives nothing.
std::optional<double> InRange(std::string_view text, double low, double high, bool percent) {
  const auto v = Number(text, percent);
  if (!v || *v < low || *v > high) return std::nullopt;
  return v;
}

// A fraction is refused, not rounded: 65.5 differs from its floor of 65. The range is tested
// before the cast, so only values within low and high are converted to int.
std::optional<int> Whole(std::string_view text, int low, int high) {
  const auto v = Number(text, false);
  if (!v || *v != std::floor(*v) || *v < low || *v > high) return std::nullopt;
  return static_cast<int>(*v);
}

// Drops one leading space, if there is one, so that the field starts with the number itself. The
// test for empty must come first, as front() on an empty string is undefined.
std::string Text(double value) {
  std::string t = PlainNumberText(value);
  return t.empty() || t.front() != ' ' ? t : t.substr(1);
}

// The percent is shown only for the pace that uses it; for the others the field stays empty.
IncomePaceTexts PaceTexts(const IncomeIndexing& i) {
  return {i.pace, i.pace == IncomePace::Percent ? Text(i.pct) : std::string()};
}

// For any pace but Percent the percent text is not even read, so a leftover entry there cannot
// fail the form, and the stored percent becomes 0.
std::optional<IncomeIndexing> ReadPace(const IncomePaceTexts& t) {
  if (t.pace != IncomePace::Percent) return IncomeIndexing{t.pace, 0};
  const auto pct = InRange(t.pct, kMinIndexPct, kMaxIndexPct, true);
  if (!pct) return std::nullopt;
  return IncomeIndexing{IncomePace::Percent, *pct};
}

}  // namespace

AssumptionsForm AssumptionsFormOf(const PlanExtension& e) {
  AssumptionsForm f;
  for (const AllocationPoint& p : e.allocation) f.allocation.push_back({std::to_string(p.age), Text(p.stocksPct)});
  f.stocks = Text(e.stocksPct);
  f.stocksInRetirement = Text(e.stocksInRetirementPct);
  f.fee = Text(e.feePct);
  f.socSec = PaceTexts(e.socSec);
  f.work = PaceTexts(e.work);
  f.other = PaceTexts(e.other);
  f.basicIncome = PaceTexts(e.basicIncome);
  f.successAge = std::to_string(e.successAge);
  f.floor = FormatPicture(e.floor, "##,###,###,##0.##");
  f.target = Text(e.targetPct);
  f.rule = e.spending.rule;
  const SpendingRule rule = SpendingRuleOfPlan(e.spending);
  // One text for each parameter, used by the rule or not, because ReadAssumptionsForm pairs text i
  // with parameter i. An optional parameter that is not given becomes an empty text, which the
  // reader skips.
  for (const SpendingParamInfo& p : SpendingParams())
    f.ruleParams.push_back(p.given && !(rule.*p.given) ? std::string() : Text(rule.*p.value));
  f.minSpending = FormatPicture(e.spending.minSpending, "##,###,###,##0.##");
  return f;
}

// Stops at the first field that fails, so the caller gets one problem at a time and never a partly
// filled plan; current is only read.
std::variant<PlanExtension, AssumptionsProblem> ReadAssumptionsForm(const AssumptionsForm& f,
                                                                    const PlanExtension& current) {
  using F = AssumptionsField;
  PlanExtension e;
  // The result starts fresh, so what the form does not show has to be carried over from current by
  // hand, or saving the dialog would drop it.
  e.unknownJson = current.unknownJson;
  e.variants = current.variants;  // the dialog edits the plan's own values, never its variants
  for (std::size_t r = 0; r < f.allocation.size(); ++r) {
    const AllocationRowTexts& row = f.allocation[r];
    // The row's place in the form, blank rows counted: if row 0 is blank, a mistake in the next
    // row is reported at 1, not 0.
    const int at = static_cast<int>(r);
    // Only a row with both texts blank is skipped; a half-filled one goes on to the checks.
    if (Trimmed(row.age).empty() && Trimmed(row.stocks).empty()) continue;
    const auto age = Whole(row.age, 0, 100);
    if (!age) return AssumptionsProblem{F::AllocationAge, at, "Allocation age: give a whole number from 0 to 100."};
    const auto stocks = InRange(row.stocks, 0, kMaxShare, true);
    if (!stocks)
      return AssumptionsProblem{F::AllocationStocks, at, "Allocation stocks: give a share from 0 to 100 percent."};
    // Compares with the rows already accepted, so of two rows with the same age the later one is
    // reported.
    for (const AllocationPoint& p : e.allocation)
      if (p.age == *age)
        return AssumptionsProblem{F::AllocationAge, at, "Allocation age: each age may be given once."};
    e.allocation.push_back({*age, *stocks});
  }
  // Rows may be typed in any order: 70 before 60 is stored as 60, 70. Equal ages were refused
  // above, so age alone settles the order.
  std::sort(e.allocation.begin(), e.allocation.end(),
            [](const AllocationPoint& a, const AllocationPoint& b) { return a.age < b.age; });
  const auto stocks = InRange(f.stocks, 0, kMaxShare, true);
  if (!stocks) return AssumptionsProblem{F::Stocks, 0, "Stocks before retirement: give a share from 0 to 100 percent."};
  e.stocksPct = *stocks;
  const auto inRetirement = InRange(f.stocksInRetirement, 0, kMaxShare, true);
  if (!inRetirement)
    return AssumptionsProblem{F::StocksInRetirement, 0, "Stocks in retirement: give a share from 0 to 100 percent."};
  e.stocksInRetirementPct = *inRetirement;
  const auto fee = InRange(f.fee, 0, kMaxFeePct, true);
  if (!fee) return AssumptionsProblem{F::Fee, 0, "Fees: give a percent a year from 0 to 10."};
  e.feePct = *fee;
  // The members texts and to are references, so the loop below writes straight into e. The order
  // here decides which of several bad paces is reported.
  const struct {
    const IncomePaceTexts& texts;
    IncomeIndexing& to;
    F field;
    const char* name;
  } paces[] = {{f.socSec, e.socSec, F::SocSec, "Social Security"},
               {f.work, e.work, F::Work, "Work"},
               {f.other, e.other, F::Other, "Other"},
               {f.basicIncome, e.basicIncome, F::BasicIncome, "Basic retirement income"}};
  for (const auto& p : paces) {
    const auto pace = ReadPace(p.texts);
    if (!pace)
      return AssumptionsProblem{p.field, 0,
                                std::string(p.name) + ": give a yearly growth from -10 to 20 percent."};
    p.to = *pace;
  }
  const auto age = Whole(f.successAge, kMinSuccessAge, kMaxSuccessAge);
  if (!age) return AssumptionsProblem{F::SuccessAge, 0, "Success age: give a whole number from 1 to 100."};
  e.successAge = *age;
  const auto floor = InRange(f.floor, 0, kMaxFloor, false);
  if (!floor)
    return AssumptionsProblem{F::Floor, 0, "Floor: give an amount in today's dollars from 0 to 1,000,000,000."};
  e.floor = *floor;
  const auto target = InRange(f.target, kMinTarget, kMaxTarget, true);
  if (!target) return AssumptionsProblem{F::Target, 0, "Target: give a success rate from 1 to 100 percent."};
  e.targetPct = *target;
  // A rule this version does not know stays as the plan has it.
  e.spending = current.spending;
  if (const auto kind = ParseSpendingRule(f.rule)) {
    // Starts from the defaults of the chosen kind, not from the plan's present rule, so a
    // parameter skipped below has its default value.
    SpendingRule rule = DefaultSpendingRule(*kind);
    const auto params = SpendingParams();
    for (std::size_t i = 0; i < params.size() && i < f.ruleParams.size(); ++i) {
      const SpendingParamInfo& p = params[i];
      // Texts that belong to other rules are ignored, even if they are malformed, and a blank is
      // accepted only for an optional parameter.
      if (!p.UsedBy(*kind) || (p.given && Trimmed(f.ruleParams[i]).empty())) continue;
      const auto v = Number(f.ruleParams[i], std::string_view(p.unit) == "%");
      // An empty reason means the value was accepted. A text that is not a number never gets this
      // far and has its own reason set next.
      std::string why = v ? SetSpendingParam(rule, p.option, *v) : std::string();
      if (!v) why = "give a number";
      if (!why.empty())
        return AssumptionsProblem{F::RuleParam, static_cast<int>(i), "Spending rule: " + why + "."};
    }
    // Checks the rule as a whole once its parameters are set, so a failure is reported against the
    // rule, not against one parameter.
    if (std::string why = ValidateSpendingRule(rule); !why.empty())
      return AssumptionsProblem{F::Rule, 0, "Spending rule: " + why + "."};
    e.spending = PlanSpendingOf(rule, 0);
  }
  const auto minimum = InRange(f.minSpending, 0, kMaxMinSpending, false);
  if (!minimum)
    return AssumptionsProblem{F::MinSpending, 0,
                              "Minimum spending: give an amount in today's dollars a month from 0 to 1,000,000,000."};
  // Has to come after the block above, which may replace e.spending as a whole and would lose a
  // minimum set earlier. It also applies when the rule is unknown and was kept.
  e.spending.minSpending = *minimum;
  return e;
}

std::variant<std::vector<AllocationRowTexts>, std::string> GlidePathRows(const std::string& fromAge,
                                                                        const std::string& fromPct,
                                                                        const std::string& toAge,
                                                                        const std::string& toPct) {
  // Ages are judged before shares, so if both are wrong the message is about the ages.
  const auto a = Whole(fromAge, 0, 100);
  const auto b = Whole(toAge, 0, 100);
  if (!a || !b) return std::string("Glide path: give the ages as whole numbers from 0 to 100.");
  const auto x = InRange(fromPct, 0, kMaxShare, true);
  const auto y = InRange(toPct, 0, kMaxShare, true);
  if (!x || !y) return std::string("Glide path: give the shares from 0 to 100 percent.");
  std::vector<AllocationRowTexts> rows;
  // Uses the same conversions as AssumptionsFormOf, so these rows read like those filled from a
  // plan.
  for (const AllocationPoint& p : GlidePath(*a, *x, *b, *y)) rows.push_back({std::to_string(p.age), Text(p.stocksPct)});
  return rows;
}

}  // namespace fundscape
