// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/spending_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "sim/sim_stats.h"

namespace fundscape {

namespace {

using K = SpendingRuleKind;


// Gives each rule its own bit, so that a parameter can name all its rules in one mask: a kind
// numbered 3 gives 8. Kinds must stay below 32 to fit.
constexpr std::uint32_t Bit(K k) { return std::uint32_t{1} << static_cast<int>(k); }

// Rows are looked up by kind or name, not by position, except the first, whose name stands in for
// an unknown kind. A missing row would still compile and leave an empty entry at the end, so a new
// kind needs its row here.
constexpr std::array<SpendingRuleInfo, kSpendingRuleCount> kRules = {{
    {K::Constant, "constant", "the plan's own spending every year", "the plan as written"},
    {K::Percent, "percent", "a fixed share of the net worth each year, plus the incomes",
     "the constant-percentage withdrawal"},
    {K::FloorCeiling, "floor-ceiling", "percent, kept between a floor and a ceiling of the plan's spending",
     "W. P. Bengen, \"Conserving Client Portfolios During Retirement, Part IV\", Journal of Financial Planning, 2001"},
    {K::Guardrails, "guardrails",
     "the last level, cut or raised when the withdrawal rate leaves a band around the first year's",
     "J. T. Guyton and W. J. Klinger, \"Decision Rules and Maximum Initial Withdrawal Rates\", Journal of "
     "Financial Planning, 2006"},
    {K::Rule95, "rule95", "percent, but never below 95 % of last year's spending",
     "J. Clyatt, \"Work Less, Live More\", 2005"},
    {K::Vpw, "vpw", "the annuity payout of the net worth over the years left to age 100, plus the incomes",
     "variable percentage withdrawal, Bogleheads community"},
    {K::Dynamic, "dynamic", "percent, its real change from last year's spending kept between a cut and a raise",
     "Vanguard's dynamic spending rule"},
    {K::Adaptive, "adaptive",
     "the last level while its chance of lasting to the success age stays in a band, else reset to a target chance",
     "risk-based guardrails, as Income Lab and Kitces.com describe them"},
}};

// The rules that accept --rule-percent; SetSpendingParam turns the option down for the others. A
// new rule built on the percentage has to be added here.
constexpr std::uint32_t kPercentRules = Bit(K::Percent) | Bit(K::FloorCeiling) | Bit(K::Rule95) | Bit(K::Dynamic);

//  option, what, unit, member, given, default, min, max, minOpen, maxOpen, whole, rules
const std::array<SpendingParamInfo, 12> kParams = {{
    {"--rule-percent", "the withdrawal percentage", "%", &SpendingRule::percentPct, nullptr, 4, 0, 50, false, false,
     false, kPercentRules},
    {"--rule-floor", "the floor", "%", &SpendingRule::floorPct, nullptr, 85, 0, 100, false, false, false,
     Bit(K::FloorCeiling)},
    {"--rule-ceiling", "the ceiling", "%", &SpendingRule::ceilingPct, nullptr, 125, 100, 1000, false, false, false,
     Bit(K::FloorCeiling)},
    {"--rule-band", "the guardrails' band", "%", &SpendingRule::bandPct, nullptr, 20, 0, 100, true, true, false,
     Bit(K::Guardrails)},
    {"--rule-step", "the guardrails' step", "%", &SpendingRule::stepPct, nullptr, 10, 0, 100, true, true, false,
     Bit(K::Guardrails)},
    {"--rule-years", "the years without cuts", " years", &SpendingRule::protectYears, nullptr, 15, 0, 100, false, false,
     true, Bit(K::Guardrails)},
    {"--rule-return", "the expected real return", "%", &SpendingRule::realReturnPct, &SpendingRule::hasRealReturn, 0,
     -50, 50, false, false, false, Bit(K::Vpw)},
    {"--rule-max-raise", "the largest raise", "%", &SpendingRule::maxRaisePct, nullptr, 5, 0, 100, false, false, false,
     Bit(K::Dynamic)},
    {"--rule-max-cut", "the largest cut", "%", &SpendingRule::maxCutPct, nullptr, 2.5, 0, 100, false, false, false,
     Bit(K::Dynamic)},
    {"--rule-lower", "the lower chance", "%", &SpendingRule::lowerPct, nullptr, 70, 0, 100, false, true, false,
     Bit(K::Adaptive)},
    {"--rule-upper", "the upper chance", "%", &SpendingRule::upperPct, nullptr, 99, 0, 100, true, false, false,
     Bit(K::Adaptive)},
    {"--rule-target", "the target chance", "%", &SpendingRule::targetPct, nullptr, 90, 0, 100, true, true, false,
     Bit(K::Adaptive)},
}};

// std::to_string writes six decimals, which are then trimmed: 2.5 comes as 2.500000 and ends as
// 2.5, and 85 loses its zeros and then its point. The point stops the trimming, so 100 keeps its
// own zeros. Anything that rounds to zero at six decimals prints as 0.
std::string Number(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// The percent sign gets its space here; other units, such as " years", already bring theirs.
std::string UnitText(const SpendingParamInfo& p) { return p.unit == "%" ? " %" : std::string(p.unit); }

// Returns an empty string when the value is allowed, else the full message. For --rule-band, whose
// bounds are both open, 0 gives "the guardrails' band (--rule-band) must be above 0 and below 100
// %, not 0".
std::string CheckValue(const SpendingParamInfo& p, double v) {
  // The comparisons are negated so that a NaN, for which every comparison is false, counts as
  // outside the range.
  const bool below = p.minOpen ? !(v > p.min) : !(v >= p.min);
  const bool above = p.maxOpen ? !(v < p.max) : !(v <= p.max);
  const bool fraction = p.whole && std::isfinite(v) && v != std::floor(v);
  if (!std::isfinite(v) || below || above || fraction) {
    std::string range;
    if (!p.minOpen && !p.maxOpen)
      range = "between " + Number(p.min) + " and " + Number(p.max);
    else if (p.minOpen && p.maxOpen)
      range = "above " + Number(p.min) + " and below " + Number(p.max);
    else if (p.minOpen)
      range = "above " + Number(p.min) + " and at most " + Number(p.max);
    else
      range = "at least " + Number(p.min) + " and below " + Number(p.max);
    return std::string(p.what) + " (" + std::string(p.option) + ") must be " + (p.whole ? "a whole number " : "") +
           range + UnitText(p) + ", not " + Number(v);
  }
  return {};
}

}  // namespace

std::span<const SpendingRuleInfo> SpendingRules() { return kRules; }

std::string_view SpendingRuleName(SpendingRuleKind kind) {
  for (const SpendingRuleInfo& r : kRules)
    if (r.kind == kind) return r.name;
  return kRules[0].name;
}

// The match is exact, including case; an unknown name gives nullopt, so the caller can tell it
// from the constant rule.
std::optional<SpendingRuleKind> ParseSpendingRule(std::string_view name) {
  for (const SpendingRuleInfo& r : kRules)
    if (r.name == name) return r.kind;
  return std::nullopt;
}

std::span<const SpendingParamInfo> SpendingParams() { return kParams; }

// The pointer leads into the static table, so it stays valid and must not be freed; null means
// there is no such option.
const SpendingParamInfo* FindSpendingParam(std::string_view option) {
  for (const SpendingParamInfo& p : kParams)
    if (p.option == option) return &p;
  return nullptr;
}

// Fills in the parameters of all the rules, not just this kind's, so every field the table covers
// holds its default. The given flags are cleared, which marks an optional value as not chosen by
// the caller.
SpendingRule DefaultSpendingRule(SpendingRuleKind kind) {
  SpendingRule r;
  r.kind = kind;
  for (const SpendingParamInfo& p : kParams) {
    r.*p.value = p.defaultValue;
    if (p.given) r.*p.given = false;
  }
  return r;
}

// Checks the option, then whether the rule uses it, then the value, and changes the rule only when
// all three pass. The order of the three chances is not checked, since options come one at a time:
// a lower chance of 95 passes here against a target of 90, and ValidateSpendingRule refuses it.
std::string SetSpendingParam(SpendingRule& rule, std::string_view option, double value) {
  const SpendingParamInfo* p = FindSpendingParam(option);
  if (!p) return "there is no rule parameter " + std::string(option);
  if (!p->UsedBy(rule.kind))
    return std::string(option) + " does not apply to the rule " + std::string(SpendingRuleName(rule.kind));
  if (auto e = CheckValue(*p, value); !e.empty()) return e;
  rule.*p->value = value;
  // The flag tells a real return given as 0 from one left at its default of 0, which Annuities
  // treats differently.
  if (p->given) rule.*p->given = true;
  return {};
}

std::string ValidateSpendingRule(const SpendingRule& rule) {
  if (static_cast<int>(rule.kind) >= kSpendingRuleCount) return "the spending rule is not one Fundscape knows";
  for (const SpendingParamInfo& p : kParams) {
    // Values the rule does not use, or that were not given, are skipped, so a leftover from
    // another rule cannot make this one invalid.
    if (!p.UsedBy(rule.kind) || (p.given && !(rule.*p.given))) continue;
    if (auto e = CheckValue(p, rule.*p.value); !e.empty()) return e;
  }
  // Both comparisons are strict, as with the defaults 70 < 90 < 99; equal chances would leave no
  // band around the target.
  if (rule.kind == K::Adaptive && !(rule.lowerPct < rule.targetPct && rule.targetPct < rule.upperPct))
    return "the target chance must lie between the lower and the upper chance, not " + Number(rule.targetPct) +
           " % with " + Number(rule.lowerPct) + " % and " + Number(rule.upperPct) + " %";
  return {};
}

// The share of a balance to take now so that equal amounts, taken at the start of each of n years,
// use it up at return r. For 5 % and two years it is about 0.5122: the remaining 0.4878 grows by 5
// % to 0.5122, the second payment.
double AnnuityFactor(double r, int n) {
  // With one year left or none, everything is taken. The negated test also sends a total loss and
  // a NaN here, before log1p could meet them.
  if (n <= 1 || !(r > -1)) return 1;
  // At a zero return the formula below would be 0 / 0; its limit is an equal share per year.
  if (std::fabs(r) < 1e-12) return 1.0 / n;
  // -expm1(-n log1p(r)) is 1 - (1 + r)^-n without the cancellation at small r.
  return r / ((1 + r) * -std::expm1(-n * std::log1p(r)));
}

double MixRealReturn(const ReturnsTable& table, double stockShare) {
  if (table.years.empty()) return std::numeric_limits<double>::quiet_NaN();
  double logSum = 0;
  for (const YearReturns& y : table.years) {
    const double grow = (1 + stockShare * y.stocks + (1 - stockShare) * y.bonds) / (1 + y.inflation);
    // A year that loses everything has no logarithm, and no yearly average could describe the
    // sequence, so the answer is NaN.
    if (!(grow > 0)) return std::numeric_limits<double>::quiet_NaN();
    logSum += std::log(grow);
  }
  return std::expm1(logSum / static_cast<double>(table.years.size()));
}

// ---- The table of sustainable rates -----------------------------------------

namespace {

// Walks one sequence of real returns, giving the sustainable rate of every
// horizon 1..n in turn: 1 / sum_j<=h D_j, D_j = prod_i<=j 1 / (1 + r_i). A
// total loss leaves nothing to withdraw from then on.
template <class Out>
void WalkSustainable(const double* r, int n, Out&& out) {
  // Real returns of 10 % and then -20 % give discounts of 0.909 and 1.136. The rates are 1 / 0.909
  // = 1.1 for one year and 1 / 2.045 = 0.489 for two: 1 grows to 1.1, pays 0.489, and the
  // remaining 0.611 shrinks to 0.489, the last payment. Each withdrawal thus follows its year's
  // growth.
  double discount = 1, sum = 0;
  bool lost = false;
  for (int h = 1; h <= n; ++h) {
    const double grow = 1 + r[h - 1];
    // Once set, this stays set, so the horizon with the loss and all longer ones get a rate of 0.
    if (!(grow > 0)) lost = true;
    if (!lost) {
      discount /= grow;
      sum += discount;
    }
    const double rate = lost || !std::isfinite(sum) ? 0.0 : 1 / sum;
    out(h, rate);
  }
}

}  // namespace

// The input holds one path after another, years values each. The result is indexed by horizon
// minus 1 and then by path, unsorted, and horizon h covers the last h years of the path. Counts of
// zero or less, or too few returns, give an empty result.
std::vector<std::vector<double>> LastingTable::PathRates(std::span<const double> realReturns, int paths, int years) {
  std::vector<std::vector<double>> rates;
  if (paths <= 0 || years <= 0 ||
      realReturns.size() < static_cast<std::size_t>(paths) * static_cast<std::size_t>(years))
    return rates;
  rates.assign(static_cast<std::size_t>(years), std::vector<double>(static_cast<std::size_t>(paths)));
  for (int p = 0; p < paths; ++p) {
    const double* r = realReturns.data() + static_cast<std::size_t>(p) * static_cast<std::size_t>(years);
    // From the last year back: the discounted sum of the years from k on is
    // S_k = (1 + S_k+1) / (1 + r_k); a total loss makes it infinite from there back.
    double sum = 0;
    // Walking backwards gets all horizons from one pass. For 10 % and then -20 %, h = 1 gives a
    // sum of 1 / 0.8 = 1.25 and a rate of 0.8; h = 2 gives 2.25 / 1.1 = 2.045 and 0.489, the same
    // as WalkSustainable.
    for (int h = 1; h <= years; ++h) {
      const double grow = 1 + r[years - h];
      sum = grow > 0 ? (1 + sum) / grow : std::numeric_limits<double>::infinity();
      rates[static_cast<std::size_t>(h - 1)][static_cast<std::size_t>(p)] = std::isfinite(sum) ? 1 / sum : 0.0;
    }
  }
  return rates;
}

LastingTable LastingTable::FromPaths(std::span<const double> realReturns, int paths, int years) {
  LastingTable t;
  t.rates_ = PathRates(realReturns, paths, years);
  // Both the search and the percentile reading need ascending rates. Each column is sorted alone,
  // so an index no longer stands for the same path across horizons.
  for (auto& column : t.rates_) std::sort(column.begin(), column.end());
  return t;
}

// Takes every run of consecutive years as one sequence, so horizon h gets n - h + 1 rates: 100
// years of history give 71 for 30 years. Horizons longer than the history are left out, and none
// at all gives an empty table.
LastingTable LastingTable::FromHistory(std::span<const double> realReturns, int maxHorizon) {
  LastingTable t;
  const int n = static_cast<int>(realReturns.size());
  const int horizons = std::min(maxHorizon, n);
  if (horizons <= 0) return t;
  t.rates_.resize(static_cast<std::size_t>(horizons));
  for (int h = 1; h <= horizons; ++h)
    t.rates_[static_cast<std::size_t>(h - 1)].reserve(static_cast<std::size_t>(n - h + 1));
  // Later starts have fewer years ahead of them and so add to the shorter horizons only.
  for (int start = 0; start < n; ++start)
    WalkSustainable(realReturns.data() + start, std::min(horizons, n - start),
                    [&](int h, double rate) { t.rates_[static_cast<std::size_t>(h - 1)].push_back(rate); });
  for (auto& column : t.rates_) std::sort(column.begin(), column.end());
  return t;
}

// A horizon beyond the table reads its longest column, and one below 1 the first. The empty table
// has to leave first, as std::clamp needs an upper bound no lower than 1.
std::span<const double> LastingTable::SustainableRates(int h) const {
  if (rates_.empty()) return {};
  return rates_[static_cast<std::size_t>(std::clamp(h, 1, MaxHorizon()) - 1)];
}

// The share of sequences that sustain withdrawing w for h years, interpolated between the sorted
// rates. With rates 0.03, 0.04, 0.05, 0.06 and 0.08, a w of 0.045 has rank 1.5 of 4 and a chance
// of 0.625. No years, no withdrawal or no table counts as certain to last.
double LastingTable::ChanceOfLasting(int h, double w) const {
  if (h <= 0 || !(w > 0)) return 1;
  const std::span<const double> s = SustainableRates(h);
  if (s.empty()) return 1;
  const std::size_t n = s.size();
  // A single rate has no neighbour to interpolate with, and n - 1 would be a zero divisor below.
  if (n == 1) return w < s[0] ? 1 : 0;
  // These two exits keep k and k + 1 inside the column. upper_bound then makes s[k + 1] greater
  // than w, so the divisor is positive even among equal rates.
  if (w <= s.front()) return 1;
  if (w >= s.back()) return 0;
  // The fractional rank of w among the sorted rates, as the percentile reads it.
  const std::size_t k = static_cast<std::size_t>(std::upper_bound(s.begin(), s.end(), w) - s.begin()) - 1;
  const double rank = static_cast<double>(k) + (w - s[k]) / (s[k + 1] - s[k]);
  return 1 - rank / static_cast<double>(n - 1);
}

// Goes the other way from ChanceOfLasting: a 90 % chance reads the 10th percentile of the rates,
// so a higher chance gives a lower rate. An empty table gives 0.
double LastingTable::RateForChance(int h, double chance) const {
  const std::span<const double> s = SustainableRates(h);
  if (s.empty()) return 0;
  const PercentileRead r = ReadOf(s.size(), 1 - chance);
  return Interpolate(r, s[r.lo], r.withNext ? s[r.lo + 1] : 0.0);
}

// ---- The rules -----------------------------------------------------------------

RulePolicy::RulePolicy(const SpendingRule& rule, const LastingTable* table, std::span<const double> realReturnByAge)
    : kind_(rule.kind),
      p_(rule.percentPct / 100),
      floor_(rule.floorPct / 100),
      ceiling_(rule.ceilingPct / 100),
      band_(rule.bandPct / 100),
      step_(rule.stepPct / 100),
      protect_(rule.protectYears),
      raise_(rule.maxRaisePct / 100),
      cut_(rule.maxCutPct / 100),
      lower_(rule.lowerPct / 100),
      upper_(rule.upperPct / 100),
      target_(rule.targetPct / 100) {
  Annuities(rule, realReturnByAge);
  // Other rules never fill the three rate lists, and an adaptive rule without a table leaves them
  // empty.
  if (kind_ != K::Adaptive || !table || table->Empty()) return;
  // The entry for horizon h lands at index h - 1. As the lower chance goes with the higher rate,
  // safeBelow_ <= resetRate_ <= riskyAbove_ holds for valid chances.
  for (int h = 1; h <= table->MaxHorizon(); ++h) {
    riskyAbove_.push_back(table->RateForChance(h, lower_));
    safeBelow_.push_back(table->RateForChance(h, upper_));
    resetRate_.push_back(table->RateForChance(h, target_));
  }
}

RulePolicy::RulePolicy(const SpendingRule& rule, std::span<const double> realReturns, int paths, int years,
                       std::span<const double> realReturnByAge)
    : RulePolicy(rule, nullptr, realReturnByAge) {
  // The delegated constructor got a null table, so the lists are still empty here and are filled
  // once.
  if (kind_ != K::Adaptive) return;
  std::vector<std::vector<double>> rates = LastingTable::PathRates(realReturns, paths, years);
  // RateForChance's reading of the sorted rates, found by selection on the
  // rates' keys (the rates are 0 or more: the keys order as they do).
  const double ps[3] = {1 - lower_, 1 - upper_, 1 - target_};
  std::vector<std::uint64_t> keys;
  for (const std::vector<double>& column : rates) {
    const std::size_t n = column.size();
    // The first half holds the keys, the second is working room for the selection. Sized alike for
    // every column, the vector is allocated once.
    keys.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) keys[i] = OrderedKey(column[i]);
    double read[3];
    PercentilesOfKeys(std::span(keys).first(n), ps, read, std::span(keys).subspan(n, n));
    // The order of read follows ps: lower, upper, target.
    riskyAbove_.push_back(read[0]);
    safeBelow_.push_back(read[1]);
    resetRate_.push_back(read[2]);
  }
}

// Tabulates the payout by years left, so a year on a path needs a lookup instead of a power. Entry
// 0 exists as well and is 1, like entry 1.
void RulePolicy::Annuities(const SpendingRule& rule, std::span<const double> realReturnByAge) {
  if (kind_ != K::Vpw) return;
  annuity_.resize(kLongestAnnuity + 1);
  for (int n = 0; n <= kLongestAnnuity; ++n) {
    // Years left are turned back into an age to find that age's return; std::max lets n = 0 read
    // the same age as n = 1.
    const std::size_t age = static_cast<std::size_t>(kLongestAnnuity - std::max(n, 1));
    // A return given with the rule comes first, then a single value for all ages, then the value
    // at that age; ages past the end of the list count as 0.
    const double r = rule.hasRealReturn             ? rule.realReturnPct / 100
                     : realReturnByAge.size() == 1  ? realReturnByAge[0]
                     : age < realReturnByAge.size() ? realReturnByAge[age]
                                                    : 0.0;
    annuity_[static_cast<std::size_t>(n)] = AnnuityFactor(r, n);
  }
}

// Picks the compile-time version of the rule for callers that know the kind only at run time.
// There is no default label, so a compiler can warn when a new kind has no case.
double RulePolicy::Level(const RuleYear& s) const {
  switch (kind_) {
    case K::Constant: return LevelOf<K::Constant>(s);
    case K::Percent: return LevelOf<K::Percent>(s);
    case K::FloorCeiling: return LevelOf<K::FloorCeiling>(s);
    case K::Guardrails: return LevelOf<K::Guardrails>(s);
    case K::Rule95: return LevelOf<K::Rule95>(s);
    case K::Vpw: return LevelOf<K::Vpw>(s);
    case K::Dynamic: return LevelOf<K::Dynamic>(s);
    case K::Adaptive: return LevelOf<K::Adaptive>(s);
  }
  // A value outside the enumeration lands here and takes the spending as planned.
  return 1;
}

}  // namespace fundscape
