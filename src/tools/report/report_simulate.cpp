// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "json_number.h"
#include "report_output.h"

namespace fundscape::report {

namespace {

// NaN and the infinities become null, which keeps the JSON valid. Callers below pass NAN on
// purpose to print null for a value that is absent. The CSV writers use this too, so a non-finite
// cell there reads null.
void Number(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  AppendJsonNumber(out, v, NumberForm::FewerExponents);
}

// Money rounded to cents, rates to what a reader can use: the text stays short.
// From 2^53 cents on a double holds no cents to round to, and v * 100 could overflow.
double Cents(double v) { return std::fabs(v) < 0x1p53 / 100 ? std::round(v * 100) / 100 : v; }

// Each open object needs its own flag, true when the brace is written; the first key clears it and
// later ones get a comma in front. Names go out unescaped, so they may hold no quote, backslash or
// control character.
void Key(std::string& out, const char* name, bool& first) {
  if (!first) out += ", ";
  first = false;
  out += '"';
  out += name;
  out += "\": ";
}

// Integers passed here are converted to double, which is exact up to 2^53; larger ones must be
// written with std::to_string, as the seed is.
void Num(std::string& out, const char* name, double v, bool& first) {
  Key(out, name, first);
  Number(out, v);
}

void Str(std::string& out, const char* name, std::string_view v, bool& first) {
  Key(out, name, first);
  out += '"';
  for (const char c : v) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // The escape takes six characters and the terminator one, so eight bytes are enough.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += buf;
    } else {
      out += c;
    }
  }
  out += '"';
}

// Paired by position with the seven values of a percentile array, and also used for the CSV
// headings; a change of order here would mislabel the numbers in both.
constexpr const char* kPercentileNames[] = {"p5", "p10", "p25", "p50", "p75", "p90", "p95"};

void Percentiles(std::string& out, const std::array<double, 7>& v) {
  out += '{';
  bool first = true;
  for (std::size_t i = 0; i < v.size(); ++i) Num(out, kPercentileNames[i], Cents(v[i]), first);
  out += '}';
}

// A rule's name and the parameters it reads, as {"name": "percent", "percent": 4}.
void RuleObject(std::string& out, const SpendingRule& rule) {
  out += '{';
  bool f = true;
  Str(out, "name", SpendingRuleName(rule.kind), f);
  for (const SpendingParamInfo& p : SpendingParams()) {
    // Leaves out parameters this kind of rule does not use, and those whose given flag is false. A
    // parameter with no such flag is written whenever the rule uses it.
    if (!p.UsedBy(rule.kind) || (p.given && !(rule.*p.given))) continue;
    // The key is the option without its "--rule-" prefix and with dashes turned to underscores:
    // "--rule-some-name" would give "some_name". Each option must be at least as long as the
    // prefix, or substr throws.
    std::string name(p.option.substr(std::string_view("--rule-").size()));
    for (char& c : name)
      if (c == '-') c = '_';
    Num(out, name.c_str(), rule.*p.value, f);
  }
  out += '}';
}

// A minimum spending above zero counts as a rule even when the kind is Constant, so the output
// then shows both.
bool RuleInUse(const SimOptions& o) { return o.rule.kind != SpendingRuleKind::Constant || o.minSpending > 0; }

// The spending figures without the ages.
void SpendingFigures(std::string& out, const SpendingSummary& s, bool& f) {
  Num(out, "total_median", Cents(s.totalMedian), f);
  Num(out, "total_p10", Cents(s.totalP10), f);
  // Shares and year counts are not money, so they skip Cents and keep their full precision.
  Num(out, "share_below_90", s.shareBelow90, f);
  Num(out, "share_below_75", s.shareBelow75, f);
  Num(out, "lowest_year_p5", Cents(s.lowestYearP5), f);
  Num(out, "mean_years_below_minimum", s.meanYearsBelowMinimum, f);
  Num(out, "share_below_minimum", s.shareBelowMinimum, f);
}

}  // namespace

// Appends the sections in a fixed order to one string. The flag first belongs to the outer object
// up to "returns" or the rule; after that the sections write their leading commas by hand, and f
// is set back to true for each object opened. The windows, spending and solve sections appear just
// when the result holds them.
std::string SimulationJson(const SimulateEcho& echo, const SimResult& r) {
  const SimOptions& o = echo.options;
  std::string out;
  out.reserve(64 * 1024);
  bool first = true;
  out += '{';
  Str(out, "plan", echo.plan, first);
  Str(out, "method", MethodName(r.method), first);
  Num(out, "paths", r.paths, first);
  Key(out, "seed", first);
  out += std::to_string(o.seed);  // all 64 bits, which a double would round
  Num(out, "success_age", o.successAge, first);
  Num(out, "floor", o.floor, first);
  Num(out, "stocks", o.stocksPct, first);
  Num(out, "stocks_in_retirement", o.stocksInRetirementPct, first);
  // Only a plan that holds them says so: a plan at the defaults prints as it always has.
  if (!o.stocksByAgePct.empty()) {
    Key(out, "stocks_by_age", first);
    out += '[';
    for (std::size_t a = 0; a < o.stocksByAgePct.size(); ++a) {
      if (a) out += ", ";
      Number(out, o.stocksByAgePct[a]);
    }
    out += ']';
  }
  if (o.feePct != 0) Num(out, "fee", o.feePct, first);
  if (r.method == SimMethod::Bootstrap) Num(out, "block", o.block, first);
  if (r.method == SimMethod::Lognormal) {
    // These figures come from r.used, the result's own record, while the fee and block above come
    // from the options asked for.
    Num(out, "volatility", r.used.volatilityPct, first);
    Num(out, "volatility_in_retirement", r.used.volatilityInRetirementPct, first);
    Key(out, "vary_inflation", first);
    out += o.varyInflation ? "true" : "false";
    if (o.varyInflation) {
      // Opened by hand with its comma, which is right because vary_inflation was written just
      // before; the inner flag starts afresh for the new object.
      out += ", \"inflation\": {";
      bool f = true;
      Num(out, "sd", r.used.inflationSdPct, f);
      Num(out, "autocorrelation", r.used.inflationAutocorrelation, f);
      Num(out, "correlation", r.used.inflationCorrelation, f);
      out += '}';
    }
  }
  Str(out, "returns", r.used.source, first);
  // Only a run with a rule says so: constant prints as it always has.
  if (RuleInUse(o)) {
    Key(out, "rule", first);
    RuleObject(out, o.rule);
    Num(out, "min_spending", o.minSpending, first);
  }
  out += ",\n \"success\": {";
  bool f = true;
  Num(out, "rate", r.success.rate, f);
  Num(out, "low", r.success.low, f);
  Num(out, "high", r.success.high, f);
  out += '}';
  if (r.windows) {
    out += ",\n \"windows\": {";
    f = true;
    Num(out, "first_start", r.windows->firstStart, f);
    Num(out, "last_start", r.windows->lastStart, f);
    Key(out, "failed_starts", f);
    out += '[';
    for (std::size_t i = 0; i < r.windows->failedStarts.size(); ++i) {
      if (i) out += ", ";
      out += std::to_string(r.windows->failedStarts[i]);
    }
    out += "]}";
  }
  out += ",\n \"ages\": [";
  // The row flag is reset for each age. The solvent figure is written as it is, while Percentiles
  // rounds its values to cents.
  for (std::size_t i = 0; i < r.ages.size(); ++i) {
    const SimAge& a = r.ages[i];
    out += i ? ",\n  {" : "\n  {";
    f = true;
    Num(out, "age", a.age, f);
    Num(out, "solvent", a.solvent, f);
    Key(out, "then", f);
    Percentiles(out, a.then);
    Key(out, "today", f);
    Percentiles(out, a.today);
    out += '}';
  }
  out += "],\n \"failure_ages\": {";
  f = true;
  // JSON keys must be strings, so the age is turned into text: 12 failures at age 87 print as
  // "87": 12. The temporary string lives until Num returns, and Key has copied it by then.
  for (const auto& [age, count] : r.failureAges) Num(out, std::to_string(age).c_str(), count, f);
  out += '}';
  if (r.spending) {
    const SpendingSummary& s = *r.spending;
    out += ",\n \"spending\": {";
    f = true;
    SpendingFigures(out, s, f);
    Key(out, "ages", f);
    out += '[';
    for (std::size_t i = 0; i < s.ages.size(); ++i) {
      out += i ? ",\n  {" : "\n  {";
      bool g = true;
      Num(out, "age", s.ages[i].age, g);
      Key(out, "monthly", g);
      Percentiles(out, s.ages[i].monthly);
      out += '}';
    }
    out += "]}";
  }
  if (r.solve) {
    const SimSolve& s = *r.solve;
    out += ",\n \"solve\": {";
    f = true;
    Num(out, "target", s.target, f);
    // With no factor found the key stays and holds null, while the two spending keys that depend
    // on it are left out.
    Num(out, "factor", s.factor ? *s.factor : NAN, f);
    if (s.factor) Num(out, "monthly_spending_today", Cents(s.monthlySpendingToday), f);
    if (s.factor && s.spendingAge) Num(out, "spending_age", *s.spendingAge, f);
    // The test is on the exact text "basic"; for any other plan name both retirement keys are
    // absent rather than null.
    if (echo.plan == "basic") {
      Num(out, "earliest_retirement_age", s.earliestRetirementAge ? *s.earliestRetirementAge : NAN, f);
      if (s.earliestRetirementAge) {
        // Written just when an earliest age exists; an empty list then means that no later age was
        // recorded as below the target.
        Key(out, "later_ages_below_target", f);
        out += '[';
        for (std::size_t i = 0; i < s.laterAgesBelowTarget.size(); ++i) {
          if (i) out += ", ";
          out += std::to_string(s.laterAgesBelowTarget[i]);
        }
        out += ']';
      }
    }
    if (!s.reason.empty()) Str(out, "reason", s.reason, f);
    out += '}';
  }
  out += "}\n";
  return out;
}

// One object per column, in the order given. Most missing values print as null so that the key
// stays, but a missing difference leaves out its whole object. With no columns the result is an
// empty "plans" array.
std::string ComparisonJson(const std::vector<ComparisonColumn>& columns) {
  std::string out = "{\"plans\": [";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const ComparisonColumn& c = columns[i];
    const PlanFacts& p = c.facts;
    out += i ? ",\n  {" : "\n  {";
    bool f = true;
    Str(out, "file", p.name, f);
    Num(out, "retirement_age", p.retAge, f);
    Num(out, "monthly_spending_today", Cents(p.monthlySpendingToday), f);
    Str(out, "spending_rule", p.rule, f);
    Str(out, "allocation", p.allocation, f);
    Num(out, "nw_at_retirement", Cents(p.nwAtRetirement), f);
    // A zeroYear of kNoZeroYear or more means there is no such age, and it prints as null instead
    // of the marker number.
    Num(out, "zero_nw_age", p.zeroYear < kNoZeroYear ? p.zeroYear : NAN, f);
    Str(out, "method", MethodName(c.method), f);
    Num(out, "paths", c.paths, f);
    Num(out, "success_age", c.successAge, f);
    Key(out, "success", f);
    bool g = true;
    out += '{';
    Num(out, "rate", c.success.rate, g);
    Num(out, "low", c.success.low, g);
    Num(out, "high", c.success.high, g);
    out += '}';
    Num(out, "median_nw_today", Cents(c.medianToday), f);
    Num(out, "p10_nw_today", Cents(c.p10Today), f);
    Num(out, "target", c.targetPct, f);
    Num(out, "spending_at_target_today", c.spendingAtTarget ? Cents(*c.spendingAtTarget) : NAN, f);
    if (c.difference) {
      Key(out, "difference", f);
      g = true;
      out += '{';
      Num(out, "rate", c.difference->difference, g);
      Num(out, "low", c.difference->low, g);
      Num(out, "high", c.difference->high, g);
      out += '}';
    }
    out += '}';
  }
  out += "]}\n";
  return out;
}

// The heading and the rows are built by separate loops that must keep the same order: age,
// solvent, seven then values, seven today values, and seven spending values if there are any. That
// makes 16 columns, or 23 with spending.
std::string SimulationCsv(const SimResult& r) {
  std::string out = "age,solvent";
  for (const char* when : {"then", "today"})
    for (const char* p : kPercentileNames) out += std::string(",") + when + "_" + p;
  if (r.spending)
    for (const char* p : kPercentileNames) out += std::string(",spending_") + p;
  out += '\n';
  for (const SimAge& a : r.ages) {
    out += std::to_string(a.age);
    out += ',';
    Number(out, a.solvent);
    // Same order as the "then" and "today" headings above; the pointers avoid copying the arrays.
    for (const auto* v : {&a.then, &a.today})
      for (double x : *v) {
        out += ',';
        Number(out, Cents(x));
      }
    // The spending's columns stay empty before the retirement age.
    if (r.spending) {
      const auto& ages = r.spending->ages;
      // Matched by age, not by position, because the spending list need not start at the same age
      // as r.ages.
      const auto at = std::find_if(ages.begin(), ages.end(), [&](const SpendingAge& s) { return s.age == a.age; });
      for (std::size_t i = 0; i < kSimPercentiles.size(); ++i) {
        // The comma is written even when no spending row matches, so an empty cell keeps the line
        // as wide as the heading.
        out += ',';
        if (at != ages.end()) Number(out, Cents(at->monthly[i]));
      }
    }
    out += '\n';
  }
  return out;
}

}  // namespace fundscape::report

namespace fundscape::report {

// Method, paths and returns are read from the first run and stand for all of them, as the runs
// share the same paths. With no runs those keys are left out and "rules" is an empty array.
std::string CompareRulesJson(const SimulateEcho& echo, const std::vector<RuleOutcome>& runs) {
  const SimOptions& o = echo.options;
  std::string out = "{";
  bool first = true;
  Str(out, "plan", echo.plan, first);
  if (!runs.empty()) {
    const SimResult& r = runs.front().result;
    Str(out, "method", MethodName(r.method), first);
    Num(out, "paths", r.paths, first);
  }
  Key(out, "seed", first);
  out += std::to_string(o.seed);
  Num(out, "success_age", o.successAge, first);
  Num(out, "floor", o.floor, first);
  Num(out, "min_spending", o.minSpending, first);
  if (!runs.empty()) Str(out, "returns", runs.front().result.used.source, first);
  out += ",\n \"rules\": [";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const SimResult& r = runs[i].result;
    out += i ? ",\n  {" : "\n  {";
    bool f = true;
    Key(out, "rule", f);
    RuleObject(out, runs[i].rule);
    Key(out, "success", f);
    out += '{';
    bool g = true;
    Num(out, "rate", r.success.rate, g);
    Num(out, "low", r.success.low, g);
    Num(out, "high", r.success.high, g);
    out += '}';
    const PairedDifference& d = runs[i].againstConstant;
    Key(out, "difference", f);
    out += '{';
    g = true;
    Num(out, "rate", d.difference, g);
    Num(out, "low", d.low, g);
    Num(out, "high", d.high, g);
    // In the pair, A is the rule of this row and B is constant, so onlyA goes to "only_this" and
    // onlyB to "only_constant".
    Num(out, "only_this", d.onlyA, g);
    Num(out, "only_constant", d.onlyB, g);
    out += '}';
    if (r.spending) {
      Key(out, "spending", f);
      out += '{';
      g = true;
      SpendingFigures(out, *r.spending, g);
      out += '}';
    }
    out += '}';
  }
  out += "]}\n";
  return out;
}

// Each row must fill the 14 headings in order: the rule name, three success figures, three
// differences and seven spending figures. Unlike the JSON, a row gives the rule's name without its
// parameters. The name is written unquoted, so it must hold no comma, quote or line break.
std::string CompareRulesCsv(const std::vector<RuleOutcome>& runs) {
  std::string out =
      "rule,success,success_low,success_high,difference,difference_low,difference_high,total_median,total_p10,"
      "share_below_90,share_below_75,lowest_year_p5,mean_years_below_minimum,share_below_minimum\n";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const SimResult& r = runs[i].result;
    out += SpendingRuleName(runs[i].rule.kind);
    for (double v : {r.success.rate, r.success.low, r.success.high}) {
      out += ',';
      Number(out, v);
    }
    const PairedDifference& d = runs[i].againstConstant;
    for (double v : {d.difference, d.low, d.high}) {
      out += ',';
      Number(out, v);
    }
    // The default summary lets the list below be built without a second branch; its values are not
    // printed, since the cells stay empty when the run has no spending.
    const SpendingSummary s = r.spending.value_or(SpendingSummary{});
    for (double v : {Cents(s.totalMedian), Cents(s.totalP10), s.shareBelow90, s.shareBelow75, Cents(s.lowestYearP5),
                     s.meanYearsBelowMinimum, s.shareBelowMinimum}) {
      out += ',';
      if (r.spending) Number(out, v);
    }
    out += '\n';
  }
  return out;
}

}  // namespace fundscape::report
