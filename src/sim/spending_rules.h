// SPDX-License-Identifier: GPL-3.0-or-later
// Spending rules: how much of the plan's spending a retiree takes in a year,
// given what the year's path looks like. A rule is asked once a year per path
// with that path's state and answers a level: the year's expenses are
// level x the plan's expenses, the incomes unchanged. Plain code that knows
// nothing of the engine; the engine fills the state and applies the level.
//
// Every amount is in today's dollars (divided by the path's deflator) and per
// year; the rules read only ratios of them, so monthly amounts work as well.
// Levels are not rounded: a rule's level is the formula's double.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/returns_data.h"

namespace fundscape {

enum class SpendingRuleKind : std::uint8_t {
  Constant,
  Percent,
  FloorCeiling,
  Guardrails,
  Rule95,
  Vpw,
  Dynamic,
  Adaptive,
};
inline constexpr int kSpendingRuleCount = 8;

// A rule and its parameters. Percentages are percent values (4 = 4 %), as
// everywhere else on the command line and in the plan; a rule reads only
// its own parameters (SpendingParams says which).
struct SpendingRule {
  SpendingRuleKind kind = SpendingRuleKind::Constant;
  double percentPct = 4;       // percent, floor-ceiling, rule95, dynamic: share of the net worth withdrawn
  double floorPct = 85;        // floor-ceiling: lowest level, percent of the plan's spending
  double ceilingPct = 125;     // floor-ceiling: highest level
  double bandPct = 20;         // guardrails: how far the rate may stray from the first year's
  double stepPct = 10;         // guardrails: the cut or raise when it strays
  double protectYears = 15;    // guardrails: no cut with this many years or fewer left to the success age
  bool hasRealReturn = false;  // vpw: false takes the data's (MixRealReturn)
  double realReturnPct = 0;    // vpw: the expected real return when given
  double maxRaisePct = 5;      // dynamic: largest real rise of the spending over last year's
  double maxCutPct = 2.5;      // dynamic: largest real fall
  double lowerPct = 70;        // adaptive: the chance of lasting below which the level is reset
  double upperPct = 99;        // adaptive: the chance above which it is reset
  double targetPct = 90;       // adaptive: the chance the reset aims at
  bool operator==(const SpendingRule&) const = default;
};

// The rules in the order above: the name used on the command line and in the
// plan, a line saying what it does, and where it comes from.
struct SpendingRuleInfo {
  SpendingRuleKind kind;
  std::string_view name;  // "constant", "percent", "floor-ceiling", ...
  std::string_view what;
  std::string_view source;
};
std::span<const SpendingRuleInfo> SpendingRules();
std::string_view SpendingRuleName(SpendingRuleKind kind);
std::optional<SpendingRuleKind> ParseSpendingRule(std::string_view name);

// One parameter: its command-line option, the member it sets, its default and
// range, and the rules that read it (a bit per SpendingRuleKind).
struct SpendingParamInfo {
  std::string_view option;  // "--rule-percent", ...
  std::string_view what;    // "the withdrawal percentage": the start of the validation's sentence
  std::string_view unit;    // "%" or " years"
  double SpendingRule::*value;
  bool SpendingRule::*given;  // set for a parameter that may be left out (vpw's return), else null
  double defaultValue;
  double min, max;
  bool minOpen, maxOpen;  // the bound itself is outside the range
  bool whole;             // whole numbers only
  std::uint32_t rules;    // bit (1 << kind) for each rule that reads it
  bool UsedBy(SpendingRuleKind kind) const { return (rules >> static_cast<int>(kind)) & 1u; }
};
std::span<const SpendingParamInfo> SpendingParams();
const SpendingParamInfo* FindSpendingParam(std::string_view option);

// The rule with every parameter at its default.
SpendingRule DefaultSpendingRule(SpendingRuleKind kind);

// Sets one parameter by its option name. Empty when done, else a sentence:
// an unknown option, one the rule does not read, or a value out of range.
std::string SetSpendingParam(SpendingRule& rule, std::string_view option, double value);

// Empty when the rule's own parameters are in range and agree with one
// another, else one sentence saying what does not (parameters of other rules
// are not looked at).
std::string ValidateSpendingRule(const SpendingRule& rule);

// One year of one path as a rule sees it, today's dollars.
struct RuleYear {
  bool retired = false;       // at or after the retirement age; before it the level is 1
  bool firstYear = false;     // the path's first retirement year: there is no last year's spending
  double expenses = 0;        // E_t: the plan's expenses of the year
  double incomes = 0;         // I_t: the plan's incomes of the year
  double netWorth = 0;        // N_t: the net worth at the start of the year
  double lastLevel = 1;       // lambda_t-1: the level the path took last year (1 in the first year)
  double lastExpenses = 0;    // E_t-1: the plan's expenses of last year
  double firstRate = 0;       // w_0 = (E - I) / N of the first retirement year, at level 1
  int yearsToSuccessAge = 0;  // this year through the success age's year, both counted
  int yearsTo100 = 0;         // this year through age 100's, both counted: 101 - age
  double lastReturn = 0;      // last year's portfolio return, nominal fraction
  // The inflation that raised this year's amounts over last year's (the
  // deflator's step, d_t / d_t-1 - 1): the raise guardrails skip after a loss.
  double inflationRaise = 0;
};

// What a path carries from one retirement year to the next, so that every
// caller fills the state alike: Fill a retired year's state before asking the
// policy, Record the level after. Before the first retirement year nothing
// is carried.
struct SpendingTrack {
  bool started = false;  // a retirement year has been recorded
  double lastLevel = 1;
  double lastExpenses = 0;
  double firstRate = 0;
  // Sets firstYear, lastLevel, lastExpenses and firstRate; in the first
  // retirement year w_0 comes from the state itself ((E - I) / N, 0 when N <= 0).
  void Fill(RuleYear& s) const {
    s.firstYear = !started;
    s.lastLevel = started ? lastLevel : 1;
    s.lastExpenses = started ? lastExpenses : 0;
    s.firstRate = started ? firstRate : s.netWorth > 0 ? (s.expenses - s.incomes) / s.netWorth : 0;
  }
  void Record(const RuleYear& s, double level) {
    if (!s.retired) return;
    if (!started) firstRate = s.firstRate;
    started = true;
    lastLevel = level;
    lastExpenses = s.expenses;
  }
};

// The net withdrawal rate at a level: (level E - I) / N.
inline double WithdrawalRate(double level, const RuleYear& s) {
  return (level * s.expenses - s.incomes) / s.netWorth;
}

// The payout of an annuity due: the share of a sum that can be spent at the
// start of each of n years when the rest earns r, r / ((1 + r)(1 - (1 + r)^-n));
// 1 / n at r = 0, the whole sum for n <= 1.
double AnnuityFactor(double r, int n);

// The geometric mean real return of the yearly rebalanced mix over the
// table: (prod (1 + w stocks + (1 - w) bonds) / (1 + inflation))^(1/n) - 1,
// w the stock share (0.6 = 60 %). What vpw expects when given no return: the
// rate the mix compounded at, where the arithmetic mean would pay out at a
// rate the typical path never earns. NaN for an empty table or a total loss.
double MixRealReturn(const ReturnsTable& table, double stockShare);

// For adaptive: the chance that a constant real net withdrawal rate lasts a
// horizon, from reference paths of the same return model. It keeps, for each
// horizon h, the sorted sustainable rates of the reference paths: with real
// returns r_1..r_h and the withdrawal at each year's end (as the projection
// takes expenses), a path lasts h years at rate w (N_k > 0 for k <= h) exactly
// when w < 1 / sum_j prod_i<=j 1 / (1 + r_i). The chance at w is read from
// those values by the percentile's own interpolation, so ChanceOfLasting and
// RateForChance are each other's inverse; both are binary searches (the
// policy reads the rates it needs once, at its construction).
class LastingTable {
 public:
  LastingTable() = default;
  // paths x years real returns, row by row (path p's year j at p * years + j),
  // the years from the retirement age to the success age: horizon h, the
  // years left at the success age - h + 1, reads each path's last h years, so
  // a model whose returns change with age is read at the ages still to come.
  static LastingTable FromPaths(std::span<const double> realReturns, int paths, int years);
  // Every rolling window of a history of real returns: horizon h from each of
  // the history's size - h + 1 windows, for h up to maxHorizon (and the size).
  static LastingTable FromHistory(std::span<const double> realReturns, int maxHorizon);

  int MaxHorizon() const { return static_cast<int>(rates_.size()); }
  bool Empty() const { return rates_.empty(); }
  // The chance (0..1) of lasting h years at rate w. A horizon beyond the
  // table reads its longest; h <= 0 or w <= 0 is 1.
  double ChanceOfLasting(int h, double w) const;
  // The rate whose chance of lasting h years is `chance` (0..1): the
  // (1 - chance) percentile of the sustainable rates.
  double RateForChance(int h, double chance) const;
  std::span<const double> SustainableRates(int h) const;  // sorted ascending

  // Each horizon's sustainable rates of FromPaths, [h - 1][path], not sorted;
  // empty when the returns do not fit the shape.
  static std::vector<std::vector<double>> PathRates(std::span<const double> realReturns, int paths, int years);

 private:
  std::vector<std::vector<double>> rates_;  // [h - 1]
};

// A rule ready to ask: its parameters as fractions, built once per run.
// Level(state) is the year's level, at least 0 and finite, with the general
// rules: 1 before retirement, and 1 when the incomes cover the plan's expenses
// (I >= E, E <= 0 included) or the net worth is 0 or less. adaptive needs a
// table (null or empty keeps its level), read once here; no other rule reads
// it. The policy keeps no state between calls: a path's history reaches it
// through the state, so one policy serves every thread.
//
// vpw expects the real return r of the year's mix: the rule's own when given,
// else realReturnByAge[age] (ages 0..100; one value serves every age; none
// is 0). The annuity factors are worked out here for each age once.
class RulePolicy {
 public:
  explicit RulePolicy(const SpendingRule& rule, const LastingTable* table = nullptr,
                          std::span<const double> realReturnByAge = {});
  // The same as on LastingTable::FromPaths(realReturns, paths, years), read
  // without sorting each horizon's rates whole: adaptive needs a few of them.
  RulePolicy(const SpendingRule& rule, std::span<const double> realReturns, int paths, int years,
             std::span<const double> realReturnByAge = {});
  double Level(const RuleYear& s) const;
  // The same for a rule known when compiled (kind must be Kind()): the
  // engine's yearly call, with the rule chosen once for a path.
  template <SpendingRuleKind kind>
  double LevelOf(const RuleYear& s) const;
  SpendingRuleKind Kind() const { return kind_; }
  // Whether the level depends on the path (every rule but constant): such a
  // rule's spending solve is a bisection on the same paths.
  bool DependsOnPath() const { return kind_ != SpendingRuleKind::Constant; }

 private:
  SpendingRuleKind kind_;
  double p_ = 0, floor_ = 0, ceiling_ = 0, band_ = 0, step_ = 0, protect_ = 0;
  double raise_ = 0, cut_ = 0, lower_ = 0, upper_ = 0, target_ = 0;
  std::vector<double> annuity_;  // vpw: a(r, n) at [n], n = 0..101
  // adaptive, by horizon h at [h - 1]: the rates whose chance of lasting is
  // the lower, the upper and the target one. The chance falls as the rate
  // rises, so a year compares its rate with two numbers instead of searching
  // the table.
  std::vector<double> riskyAbove_, safeBelow_, resetRate_;
  static constexpr int kLongestAnnuity = 101;  // yearsTo100 at age 0
  void Annuities(const SpendingRule& rule, std::span<const double> realReturnByAge);
  // A level the engine can use whatever the state held.
  static double Sound(double level) { return std::isfinite(level) ? std::max(0.0, level) : 1.0; }
};

template <SpendingRuleKind kind>
double RulePolicy::LevelOf(const RuleYear& s) const {
  using K = SpendingRuleKind;
  if (!s.retired) return 1;
  // Nothing to scale, nothing to withdraw, or nothing left to withdraw from.
  if (!(s.expenses > 0) || s.incomes >= s.expenses || !(s.netWorth > 0)) return 1;
  const double E = s.expenses, I = s.incomes, N = s.netWorth;
  if constexpr (kind == K::Constant) {
    return 1;
  } else if constexpr (kind == K::Percent) {
    return Sound((p_ * N + I) / E);
  } else if constexpr (kind == K::FloorCeiling) {
    return Sound(std::clamp((p_ * N + I) / E, floor_, ceiling_));
  } else if constexpr (kind == K::Rule95) {
    const double percent = (p_ * N + I) / E;
    if (s.firstYear) return Sound(percent);
    return Sound(std::max(percent, 0.95 * s.lastLevel * s.lastExpenses / E));
  } else if constexpr (kind == K::Vpw) {
    const std::size_t n = static_cast<std::size_t>(std::clamp(s.yearsTo100, 0, kLongestAnnuity));
    return Sound((N * annuity_[n] + I) / E);
  } else if constexpr (kind == K::Dynamic) {
    // Today's dollars, so the change in spending is the real change. After
    // a year without expenses there is no spending to hold on to: held at
    // 0 it would stay there.
    const double last = s.lastLevel * s.lastExpenses;
    if (s.firstYear || !(last > 0)) return Sound((p_ * N + I) / E);
    const double spend = std::clamp(p_ * N + I, last * (1 - cut_), last * (1 + raise_));
    return Sound(spend / E);
  } else if constexpr (kind == K::Guardrails) {
    const double level = s.lastLevel;
    const double w0 = s.firstRate;
    if (!(w0 > 0)) return Sound(level);  // no first rate to guard
    const double w = WithdrawalRate(level, s);
    double factor = 1;
    if (w > (1 + band_) * w0 && s.yearsToSuccessAge > protect_)
      factor = 1 - step_;
    else if (w < (1 - band_) * w0)
      factor = 1 + step_;
    // After a loss the year's raise is skipped: the spending stays at last
    // year's in then dollars. A loss before the first retirement year was no
    // withdrawal year; with deflation there is no raise to skip.
    if (!s.firstYear && s.lastReturn < 0 && w > w0 && s.inflationRaise > 0) factor /= 1 + s.inflationRaise;
    return Sound(level * factor);
  } else {
    static_assert(kind == K::Adaptive);
    const double level = s.lastLevel;
    if (resetRate_.empty() || s.yearsToSuccessAge <= 0) return Sound(level);
    // A horizon beyond the table reads its longest, as ChanceOfLasting does.
    const std::size_t h =
        static_cast<std::size_t>(std::min<int>(s.yearsToSuccessAge, static_cast<int>(resetRate_.size())) - 1);
    const double w = WithdrawalRate(level, s);
    // chance < lower and chance > upper; no chance is below 0 or above 1.
    const bool risky = lower_ > 0 && w > riskyAbove_[h];
    const bool safe = upper_ < 1 && (w <= 0 || w < safeBelow_[h]);
    if (!risky && !safe) return Sound(level);
    return Sound((resetRate_[h] * N + I) / E);
  }
}

}  // namespace fundscape
