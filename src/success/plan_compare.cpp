// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/plan_compare.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "model/advanced_calc.h"
#include "model/basic_calc.h"
#include "model/number_text.h"
#include "success/success_text.h"

namespace fundscape {
namespace {

// Turns plans and their simulation results into a comparison table and its text forms. Each plan
// gives a set of projected facts and a simulation job, and the job's result joins the facts in one
// column. PairWithFirst needs the finished columns, since it reads their computable flags, and
// TableOf must follow it to show the differences. The text functions then work from the finished
// table alone.
std::string Pct(double v) { return FormatPicture(v, "##0.#") + "%"; }

std::string Money(double v) {
  // Infinity and NaN show as a dash. For other values the minus goes before the dollar sign, so
  // the picture is given the absolute value.
  if (!std::isfinite(v)) return "-";
  return (v < 0 ? "-$" : "$") + FormatPicture(std::fabs(v), "##,###,###,##0");
}

// Keeps an age within 0 to kLastAge, so that it can index a record's Years.
int Clamp(int age) { return std::clamp(age, 0, kLastAge); }

// The plan's spending rule; the plans hold none of their own yet.
std::string RuleOf(const PlanExtension&) { return "constant"; }

}  // namespace

std::string AllocationSummary(const PlanExtension& ext) {
  if (ext.allocation.empty()) {
    if (ext.stocksPct == ext.stocksInRetirementPct) return Pct(ext.stocksPct) + " stocks";
    return Pct(ext.stocksPct) + " stocks, " + Pct(ext.stocksInRetirementPct) + " in retirement";
  }
  // A glide path is summed up by its first and last points; those between show only as the count
  // added when there are more than two.
  const AllocationPoint& a = ext.allocation.front();
  const AllocationPoint& b = ext.allocation.back();
  if (ext.allocation.size() == 1) return Pct(a.stocksPct) + " stocks";
  std::string text = "glide " + Pct(a.stocksPct) + " at " + std::to_string(a.age) + " to " + Pct(b.stocksPct) +
                     " at " + std::to_string(b.age);
  if (ext.allocation.size() > 2) text += " (" + std::to_string(ext.allocation.size()) + " points)";
  return text;
}

PlanFacts FactsOf(std::string name, const BasicPlanRecord& B, const AdvancedPlanRecord& A, const PlanExtension& ext,
                  PlanKind kind) {
  PlanFacts f;
  f.name = std::move(name);
  f.rule = RuleOf(ext);
  if (kind == PlanKind::Basic) {
    // The projection writes its results into the record it is given, so it runs on a copy and the
    // caller's record stays unchanged.
    auto b = std::make_unique<BasicPlanRecord>(B);
    CalculateBasic(*b, TermsOf(ext));
    f.retAge = b->RetAge;
    f.monthlySpendingToday = b->RetExpenses;
    f.nwAtRetirement = b->Years[Clamp(b->RetAge)].StartNW;
    f.zeroYear = b->ZeroYear;
  } else {
    auto a = std::make_unique<AdvancedPlanRecord>(A);
    CalculateAdvanced(*a, TermsOf(ext));
    f.retAge = a->RetAge;
    // Someone already retired is read at the present age: with RetAge 60 and AgeNow 67 the
    // spending comes from year 67. Before retirement the retirement age is the larger and is used.
    const AdvancedYear& y = a->Years[Clamp(std::max(a->RetAge, a->AgeNow))];
    f.monthlySpendingToday = y.nmExp + y.nmAlt;
    f.nwAtRetirement = a->Years[Clamp(a->RetAge)].StartNW;
    f.zeroYear = a->ZeroYear;
  }
  f.allocation = AllocationSummary(ext);
  return f;
}

SuccessJob MakeComparisonJob(const BasicPlanRecord& B, const AdvancedPlanRecord& A, const PlanExtension& ext,
                             PlanKind kind, const SuccessSettings& settings, std::size_t budgetBytes) {
  SuccessJob job = kind == PlanKind::Basic ? MakeSuccessJob(B, ext, settings, budgetBytes)
                                           : MakeSuccessJob(A, ext, settings, budgetBytes);
  // PairWithFirst compares the plans path by path, so the job must keep each path's outcome and
  // not just the overall rate.
  job.options.pathOutcomes = true;
  job.options.todayFigures = true;  // the table's net worth is in today's dollars
  job.options.solve = true;         // its spending at the target
  return job;
}

ComparisonColumn ColumnOf(PlanFacts facts, const SimResult& r, double targetPct) {
  ComparisonColumn c;
  c.facts = std::move(facts);
  c.targetPct = targetPct;
  // A cancelled run counts as not computable, so the early return below keeps its figures out of
  // the column.
  c.computable = r.computable && !r.cancelled;
  c.reason = r.computable ? std::string() : (r.reason.empty() ? "the plan cannot be simulated" : r.reason);
  if (!c.computable) return c;
  c.historical = r.method == SimMethod::Historical;
  c.method = r.method;
  c.paths = r.paths;
  c.success = r.success;
  c.successAge = r.successAge;
  if (!r.ages.empty()) {
    // The last entry of ages supplies the figures at the success age; index 3 is taken as the
    // median and index 1 as the 10th percentile.
    c.medianToday = r.ages.back().today[3];
    c.p10Today = r.ages.back().today[1];
  }
  // Without a solved factor the value stays unset, which the table words as "not reached" instead
  // of showing an amount.
  if (r.solve && r.solve->factor) c.spendingAtTarget = r.solve->monthlySpendingToday;
  return c;
}

void PairWithFirst(std::vector<ComparisonColumn>& columns, const std::vector<const SimResult*>& results) {
  // Cleared before any check, so a repeated call that returns early leaves no differences from the
  // one before.
  for (auto& c : columns) c.difference.reset();
  // The order of the tests matters: once columns is known to be non-empty and both sizes agree,
  // results[0] exists.
  if (columns.empty() || results.size() != columns.size() || results[0] == nullptr || !columns[0].computable) return;
  for (std::size_t i = 1; i < columns.size(); ++i) {
    if (!columns[i].computable || results[i] == nullptr) continue;
    columns[i].difference = PairedSuccessDifference(results[i]->pathSuccess, results[0]->pathSuccess);
  }
}

std::string DifferenceText(const PairedDifference& d) {
  if (!std::isfinite(d.difference)) return "-";
  const auto points = [](double v) {
    char buf[32];
    // Rounds a rate to tenths of a percentage point: 0.0324 becomes 32.4, then 32, then 3.2 and
    // prints as "+3.2". A tiny -0.0003 rounds to negative zero, which the next line prints as
    // "+0.0".
    const double p = std::nearbyint(v * 1000) / 10;
    std::snprintf(buf, sizeof buf, "%+.1f", p == 0 ? 0.0 : p);  // no "-0.0"
    return std::string(buf);
  };
  return points(d.difference) + " points (" + points(d.low) + " to " + points(d.high) + ")";
}

ComparisonTable TableOf(const std::vector<ComparisonColumn>& columns) {
  ComparisonTable t;
  t.headings.push_back("");
  for (const ComparisonColumn& c : columns) t.headings.push_back(c.facts.name);
  // Adds a label and then one cell for each column, in column order, so every row lines up with
  // the headings and their empty corner.
  const auto row = [&](std::string label, auto cell) {
    std::vector<std::string> r{std::move(label)};
    for (const ComparisonColumn& c : columns) r.push_back(cell(c));
    t.rows.push_back(std::move(r));
  };
  // The text is built only for a computable column; the others get a dash, as their figures still
  // hold their defaults.
  const auto simulated = [](const ComparisonColumn& c, auto text) -> std::string {
    return c.computable ? text() : std::string("-");
  };
  row("Retirement age", [](const ComparisonColumn& c) { return std::to_string(c.facts.retAge); });
  row("Monthly spending in retirement (today)",
      [](const ComparisonColumn& c) { return Money(c.facts.monthlySpendingToday); });
  row("Spending rule", [](const ComparisonColumn& c) { return c.facts.rule; });
  row("Allocation", [](const ComparisonColumn& c) { return c.facts.allocation; });
  row("NW@Retirement", [](const ComparisonColumn& c) { return Money(c.facts.nwAtRetirement); });
  row("Year@Zero NW", [](const ComparisonColumn& c) {
    return c.facts.zeroYear < kNoZeroYear ? std::to_string(c.facts.zeroYear) : std::string("> 100");
  });
  row("Success rate", [](const ComparisonColumn& c) {
    // The reason for a missing simulation appears in this row alone; the simulated rows below show
    // just a dash.
    if (!c.computable) return NotComputableLineText(c.reason);
    return SuccessLineText({c.success.rate, c.success.low, c.success.high, c.paths, c.historical});
  });
  row("Median NW at success age (today)", [&](const ComparisonColumn& c) {
    return simulated(c, [&] { return Money(c.medianToday) + " at " + std::to_string(c.successAge); });
  });
  row("10th percentile NW at success age (today)", [&](const ComparisonColumn& c) {
    return simulated(c, [&] { return Money(c.p10Today) + " at " + std::to_string(c.successAge); });
  });
  row("Spending at target", [&](const ComparisonColumn& c) {
    return simulated(c, [&] {
      if (!c.spendingAtTarget) return "not reached at " + Pct(c.targetPct);
      // A solved amount below zero is shown as $0 a month.
      return "$" + FormatPicture(std::max(*c.spendingAtTarget, 0.0), "##,###,###,##0") + "/mo at " + Pct(c.targetPct);
    });
  });
  // A single plan has nothing to be compared with and gets no such row. With several, the first
  // column shows a dash, because PairWithFirst starts at the second.
  if (columns.size() > 1) {
    row("Success vs. " + columns.front().facts.name, [](const ComparisonColumn& c) -> std::string {
      return c.difference ? DifferenceText(*c.difference) : std::string("-");
    });
  }
  return t;
}

std::string TableText(const ComparisonTable& table) {
  std::string out;
  const auto line = [&out](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // The tab goes between cells, never after the last. The empty corner makes the headings line
      // start with a tab, which keeps the names above their columns.
      if (i) out += '\t';
      out += cells[i];
    }
    out += '\n';
  };
  line(table.headings);
  for (const auto& r : table.rows) line(r);
  return out;
}

std::vector<std::string> TableLines(const ComparisonTable& table) {
  std::vector<std::string> out;
  const auto line = [&out](const std::string& label, const std::vector<std::string>& cells) {
    std::string text = label + ": ";
    // Cell 0 is skipped because the label stands in for it. The cells "Spending rule", "constant",
    // "constant" give "Spending rule: constant | constant".
    for (std::size_t i = 1; i < cells.size(); ++i) text += (i > 1 ? " | " : "") + cells[i];
    out.push_back(std::move(text));
  };
  line("Plans", table.headings);
  // A row without cells has no label to read at r[0], so it is passed over.
  for (const auto& r : table.rows)
    if (!r.empty()) line(r[0], r);
  return out;
}

}  // namespace fundscape
