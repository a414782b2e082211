// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/spending_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fundscape {
namespace {

using K = SpendingRuleKind;

constexpr K kAll[] = {K::Constant, K::Percent, K::FloorCeiling, K::Guardrails,
                      K::Rule95,   K::Vpw,     K::Dynamic,      K::Adaptive};

// ---- The table of rules and parameters -------------------------------------

TEST(SpendingRuleTable, NamesRoundTripAndDefaultsAreTheDocumentedOnes) {
  ASSERT_EQ(SpendingRules().size(), std::size(kAll));
  for (K k : kAll) {
    EXPECT_EQ(ParseSpendingRule(SpendingRuleName(k)), k);
    EXPECT_EQ(ValidateSpendingRule(DefaultSpendingRule(k)), "") << SpendingRuleName(k);
  }
  EXPECT_EQ(SpendingRuleName(K::FloorCeiling), "floor-ceiling");
  EXPECT_FALSE(ParseSpendingRule("Percent"));
  EXPECT_FALSE(ParseSpendingRule(""));
  const SpendingRule d = DefaultSpendingRule(K::Adaptive);
  EXPECT_EQ(d.percentPct, 4);
  EXPECT_EQ(d.floorPct, 85);
  EXPECT_EQ(d.ceilingPct, 125);
  EXPECT_EQ(d.bandPct, 20);
  EXPECT_EQ(d.stepPct, 10);
  EXPECT_EQ(d.protectYears, 15);
  EXPECT_FALSE(d.hasRealReturn);
  EXPECT_EQ(d.maxRaisePct, 5);
  EXPECT_EQ(d.maxCutPct, 2.5);
  EXPECT_EQ(d.lowerPct, 70);
  EXPECT_EQ(d.upperPct, 99);
  EXPECT_EQ(d.targetPct, 90);
  // The struct's own defaults are the table's.
  EXPECT_EQ(SpendingRule{}, DefaultSpendingRule(K::Constant));
  // Every option is unique and names a rule that reads it.
  for (const SpendingParamInfo& p : SpendingParams()) {
    EXPECT_EQ(FindSpendingParam(p.option), &p);
    EXPECT_NE(p.rules, 0u) << p.option;
    EXPECT_FALSE(p.UsedBy(K::Constant)) << p.option;
  }
}

TEST(SpendingRuleTable, SettingAParameterSaysWhatIsWrongInOneSentence) {
  struct Case {
    K rule;
    const char* option;
    double value;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {K::Percent, "--rule-percent", 3.5, ""},
      {K::Percent, "--rule-percent", 0, ""},
      {K::Percent, "--rule-percent", 50.5,
       "the withdrawal percentage (--rule-percent) must be between 0 and 50 %, not 50.5"},
      {K::Percent, "--rule-percent", NAN,
       "the withdrawal percentage (--rule-percent) must be between 0 and 50 %, not nan"},
      {K::Percent, "--rule-floor", 80, "--rule-floor does not apply to the rule percent"},
      {K::Percent, "--rule-flor", 80, "there is no rule parameter --rule-flor"},
      {K::FloorCeiling, "--rule-floor", 100, ""},
      {K::FloorCeiling, "--rule-floor", 101, "the floor (--rule-floor) must be between 0 and 100 %, not 101"},
      {K::FloorCeiling, "--rule-ceiling", 99, "the ceiling (--rule-ceiling) must be between 100 and 1000 %, not 99"},
      {K::Guardrails, "--rule-band", 0, "the guardrails' band (--rule-band) must be above 0 and below 100 %, not 0"},
      {K::Guardrails, "--rule-years", 7.5,
       "the years without cuts (--rule-years) must be a whole number between 0 and 100 years, not 7.5"},
      {K::Guardrails, "--rule-years", 0, ""},
      {K::Vpw, "--rule-return", -3, ""},
      {K::Vpw, "--rule-return", INFINITY,
       "the expected real return (--rule-return) must be between -50 and 50 %, not inf"},
      {K::Dynamic, "--rule-max-cut", 0, ""},
      {K::Adaptive, "--rule-lower", 100, "the lower chance (--rule-lower) must be at least 0 and below 100 %, not 100"},
      {K::Adaptive, "--rule-upper", 0, "the upper chance (--rule-upper) must be above 0 and at most 100 %, not 0"},
      {K::Adaptive, "--rule-upper", 100, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << SpendingRuleName(c.rule) << " " << c.option << " " << c.value);
    SpendingRule r = DefaultSpendingRule(c.rule);
    const SpendingRule before = r;
    EXPECT_EQ(SetSpendingParam(r, c.option, c.value), c.error);
    if (*c.error) {
      EXPECT_EQ(r, before);  // a refused value changes nothing
    }
  }
  SpendingRule v = DefaultSpendingRule(K::Vpw);
  ASSERT_EQ(SetSpendingParam(v, "--rule-return", 2.5), "");
  EXPECT_TRUE(v.hasRealReturn);
  EXPECT_EQ(v.realReturnPct, 2.5);
}

TEST(SpendingRuleTable, ValidationChecksTheRulesOwnParametersAndHowTheyAgree) {
  SpendingRule a = DefaultSpendingRule(K::Adaptive);
  a.targetPct = 99.5;
  EXPECT_EQ(ValidateSpendingRule(a),
            "the target chance must lie between the lower and the upper chance, not 99.5 % with 70 % and 99 %");
  a.targetPct = 70;  // equal to the lower: a reset would land on the edge
  EXPECT_NE(ValidateSpendingRule(a), "");
  // Another rule's parameter out of range is not this rule's business.
  SpendingRule p = DefaultSpendingRule(K::Percent);
  p.floorPct = -5;
  EXPECT_EQ(ValidateSpendingRule(p), "");
  p.percentPct = -1;
  EXPECT_NE(ValidateSpendingRule(p), "");
  // vpw's return left out is not checked; given, it is.
  SpendingRule v = DefaultSpendingRule(K::Vpw);
  v.realReturnPct = 400;
  EXPECT_EQ(ValidateSpendingRule(v), "");
  v.hasRealReturn = true;
  EXPECT_NE(ValidateSpendingRule(v), "");
  SpendingRule bad;
  bad.kind = static_cast<K>(99);
  EXPECT_NE(ValidateSpendingRule(bad), "");
}

// ---- The general rules --------------------------------------------------------

RuleYear Retired(double E, double I, double N) {
  RuleYear s;
  s.retired = true;
  s.expenses = E;
  s.incomes = I;
  s.netWorth = N;
  s.lastLevel = 0.8;
  s.lastExpenses = E;
  s.firstRate = 0.04;
  s.yearsToSuccessAge = 30;
  s.yearsTo100 = 36;
  s.lastReturn = -0.1;
  s.inflationRaise = 0.03;
  return s;
}

TEST(SpendingRules, TakeThePlansSpendingBeforeRetirementAndWhenNothingIsWithdrawn) {
  const LastingTable table = LastingTable::FromHistory(std::vector<double>(60, 0.03), 40);
  RuleYear before = Retired(40000, 0, 1000000);
  before.retired = false;
  const RuleYear cases[] = {
      before,
      Retired(40000, 40000, 1000000),  // incomes cover the plan
      Retired(40000, 50000, 1000000),
      Retired(40000, 10000, 0),  // nothing left
      Retired(40000, 10000, -5000),
      Retired(0, 10000, 1000000),  // no expenses to scale
  };
  for (K k : kAll) {
    const RulePolicy policy(DefaultSpendingRule(k), &table);
    for (const RuleYear& s : cases)
      EXPECT_EQ(policy.Level(s), 1.0) << SpendingRuleName(k) << " E " << s.expenses << " I " << s.incomes << " N "
                                      << s.netWorth << " retired " << s.retired;
  }
}

TEST(SpendingRules, AnnuityFactorIsThePayoutOfAnAnnuityDue) {
  struct Case {
    double r;
    int n;
    double expected;
  };
  const Case cases[] = {
      {0.05, 30, 0.061953747695501},
      {-0.02, 10, 0.091156240681790},
      {0, 36, 1.0 / 36},
      {1e-14, 4, 0.25},
      {0.05, 1, 1},
      {0.05, 0, 1},
  };
  for (const Case& c : cases) EXPECT_NEAR(AnnuityFactor(c.r, c.n), c.expected, 1e-14) << c.r << " " << c.n;
  // Continuous through r = 0.
  EXPECT_NEAR(AnnuityFactor(1e-9, 20), 0.05, 1e-8);
}

TEST(SpendingRules, VpwExpectsTheGeometricMeanRealReturnOfTheMix) {
  // The shipped history at 75/25, worked out apart from the program.
  EXPECT_NEAR(MixRealReturn(BuiltInReturns(), 0.75), 0.058430589419, 1e-11);
  EXPECT_NEAR(MixRealReturn(BuiltInReturns(), 0.60), 0.051499552498, 1e-11);
  ReturnsTable two;
  two.years = {{2000, 0.10, 0.0, 0, 0.0}, {2001, -0.10, 0.0, 0, 0.0}};
  EXPECT_NEAR(MixRealReturn(two, 1.0), std::sqrt(1.1 * 0.9) - 1, 1e-15);  // not the arithmetic 0
  // A total loss compounds to nothing.
  two.years[1].stocks = -1;
  EXPECT_TRUE(std::isnan(MixRealReturn(two, 1.0)));
  EXPECT_TRUE(std::isnan(MixRealReturn(ReturnsTable{}, 0.6)));
}

TEST(SpendingRules, VpwTakesTheReturnOfEachAgeOrItsOwn) {
  std::vector<double> byAge(101, 0.0);
  byAge[70] = 0.05;  // 31 years to 100 at 70
  RuleYear s = Retired(40000, 10000, 1000000);
  s.yearsTo100 = 31;
  SpendingRule rule = DefaultSpendingRule(K::Vpw);
  EXPECT_NEAR(RulePolicy(rule, nullptr, byAge).Level(s), (1e6 * AnnuityFactor(0.05, 31) + 10000) / 40000, 1e-12);
  const double one[] = {0.02};
  EXPECT_NEAR(RulePolicy(rule, nullptr, one).Level(s), (1e6 * AnnuityFactor(0.02, 31) + 10000) / 40000, 1e-12);
  EXPECT_NEAR(RulePolicy(rule).Level(s), (1e6 / 31 + 10000) / 40000, 1e-12);  // none: 0
  ASSERT_EQ(SetSpendingParam(rule, "--rule-return", 3), "");
  EXPECT_NEAR(RulePolicy(rule, nullptr, byAge).Level(s), (1e6 * AnnuityFactor(0.03, 31) + 10000) / 40000, 1e-12);
  s.yearsTo100 = 1;  // age 100's year spends what is left
  EXPECT_NEAR(RulePolicy(rule, nullptr, byAge).Level(s), (1e6 + 10000) / 40000, 1e-12);
}

// ---- The 1966 window at 75/25 ---------------------------------------------------

// One path walked year by year from a retirement at 65 with a net worth of 1
// and the plan's spending 0.04 (today's dollars), no incomes, success age 94:
// the expenses are taken at each year's end, and the first year's inflation
// is not in the deflator (the projection's convention).
struct Walk {
  std::vector<double> nominal, inflation;  // by year of the window
  int years = 30;
  double E = 0.04;
  double r = 0;  // vpw's expected real return
};

Walk Window1966() {
  Walk w;
  for (const YearReturns& y : BuiltInReturns().years)
    if (y.year >= 1966 && y.year < 1966 + w.years) {
      w.nominal.push_back(0.75 * y.stocks + 0.25 * y.bonds);
      w.inflation.push_back(y.inflation);
    }
  w.r = MixRealReturn(BuiltInReturns(), 0.75);
  return w;
}

double RealGrowth(const Walk& w, int t) {
  return t == 0 ? 1 + w.nominal[0]
                : (1 + w.nominal[static_cast<std::size_t>(t)]) / (1 + w.inflation[static_cast<std::size_t>(t)]);
}

RuleYear StateOf(const Walk& w, int t, double N, double lastLevel) {
  RuleYear s;
  s.retired = true;
  s.firstYear = t == 0;
  s.expenses = w.E;
  s.netWorth = N;
  s.lastLevel = lastLevel;
  s.lastExpenses = w.E;
  s.firstRate = w.E / 1.0;
  s.yearsToSuccessAge = w.years - t;
  s.yearsTo100 = 36 - t;
  s.lastReturn = t == 0 ? 0 : w.nominal[static_cast<std::size_t>(t - 1)];
  s.inflationRaise = t == 0 ? 0 : w.inflation[static_cast<std::size_t>(t)];
  return s;
}

// The formula of each rule, written out on its own.
double Formula(K k, const RuleYear& s, const LastingTable& table, double r) {
  const double E = s.expenses, I = s.incomes, N = s.netWorth, prev = s.lastLevel;
  const double pct = (0.04 * N + I) / E;
  if (N <= 0 || I >= E) return 1;
  switch (k) {
    case K::Constant: return 1;
    case K::Percent: return pct;
    case K::FloorCeiling: return std::min(std::max(pct, 0.85), 1.25);
    case K::Rule95: return s.firstYear ? pct : std::max(pct, 0.95 * prev * s.lastExpenses / E);
    case K::Vpw: {
      const int n = s.yearsTo100;
      return (N * r / ((1 + r) * (1 - std::pow(1 + r, -n))) + I) / E;
    }
    case K::Dynamic: {
      if (s.firstYear) return pct;
      const double last = prev * s.lastExpenses;
      const double want = 0.04 * N + I;
      return (want > last * 1.05 ? last * 1.05 : want < last * 0.975 ? last * 0.975 : want) / E;
    }
    case K::Guardrails: {
      const double w = (prev * E - I) / N, w0 = s.firstRate;
      double level = prev;
      if (w > 1.2 * w0 && s.yearsToSuccessAge > 15) level *= 0.9;
      if (w < 0.8 * w0) level *= 1.1;
      if (!s.firstYear && s.lastReturn < 0 && w > w0) level /= 1 + s.inflationRaise;
      return level;
    }
    case K::Adaptive: {
      const double chance = table.ChanceOfLasting(s.yearsToSuccessAge, (prev * E - I) / N);
      if (chance >= 0.70 && chance <= 0.99) return prev;
      return (table.RateForChance(s.yearsToSuccessAge, 0.90) * N + I) / E;
    }
  }
  return NAN;
}

std::vector<double> HistoryRealReturns(double share) {
  std::vector<double> real;
  for (const YearReturns& y : BuiltInReturns().years)
    real.push_back((1 + share * y.stocks + (1 - share) * y.bonds) / (1 + y.inflation) - 1);
  return real;
}

TEST(SpendingRules, The1966WindowAt75To25FollowsEachRulesFormula) {
  const Walk w = Window1966();
  ASSERT_EQ(w.nominal.size(), 30u);
  const LastingTable table = LastingTable::FromHistory(HistoryRealReturns(0.75), 30);
  // The first five years' levels, worked out apart from the program.
  struct Case {
    K rule;
    double first[5];
  };
  const Case cases[] = {
      {K::Constant, {1, 1, 1, 1, 1}},
      {K::Percent, {1, 0.892500, 0.981658, 0.981810, 0.816506}},
      {K::FloorCeiling, {1, 0.892500, 0.981658, 0.981810, 0.85}},
      // 1966 lost: 1967's raise of 3.04 % is skipped, then the rate stays in its band
      {K::Guardrails, {1, 0.970497, 0.970497, 0.970497, 0.919292}},
      {K::Rule95, {1, 0.95, 0.979358, 0.979510, 0.930534}},
      {K::Vpw, {1.585375, 1.389903, 1.509438, 1.487328, 1.212252}},
      {K::Dynamic, {1, 0.975, 0.978358, 0.978510, 0.954047}},
      // 4 % lasts 30 years in 99.04 % of the windows, above 99 %: reset to the 90 % rate
      {K::Adaptive, {1.121789, 1.121789, 1.121789, 1.121789, 1.121789}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SpendingRuleName(c.rule));
    const double r[] = {w.r};
    const RulePolicy policy(DefaultSpendingRule(c.rule), &table, r);
    double N = 1, last = 1, deflator = 1;
    SpendingTrack track;
    for (int t = 0; t < w.years; ++t) {
      const RuleYear s = StateOf(w, t, N, last);
      // The track carries what the hand-made state holds.
      RuleYear filled = s;
      filled.firstYear = !s.firstYear;
      filled.lastLevel = filled.lastExpenses = filled.firstRate = -7;
      track.Fill(filled);
      EXPECT_EQ(filled.firstYear, s.firstYear);
      EXPECT_EQ(filled.lastLevel, s.lastLevel);
      EXPECT_EQ(filled.lastExpenses, t == 0 ? 0 : s.lastExpenses);
      EXPECT_DOUBLE_EQ(filled.firstRate, s.firstRate);
      const double level = policy.Level(s);
      track.Record(s, level);
      EXPECT_NEAR(level, Formula(c.rule, s, table, w.r), 1e-12) << "year " << t;
      if (t < 5) {
        EXPECT_NEAR(level, c.first[t], 5e-7) << "year " << t;
      }
      EXPECT_GE(level, 0);
      N = N * RealGrowth(w, t) - level * w.E;
      if (t > 0) deflator *= 1 + w.inflation[static_cast<std::size_t>(t)];
      // The walk itself: the returns note's end balances of 1966 at 4 %.
      const double pinned[] = {0.892500, 1.007070, 1.053789};
      if (c.rule == K::Constant && t < 3) {
        EXPECT_NEAR(N * deflator, pinned[t], 5e-7);
      }
      last = level;
    }
  }
}

// ---- Volatility 0: every rule in closed form ---------------------------------------

struct Steady {
  double g;  // the real return of every year
  double E, I, N0;
  int years = 30, yearsTo100 = 36;
};

// Levels of a rule on a path whose real return is g every year.
std::vector<double> Levels(const SpendingRule& rule, const Steady& p, const LastingTable* table = nullptr,
                           std::vector<double>* netWorth = nullptr) {
  const double r[] = {p.g};
  const RulePolicy policy(rule, table, r);
  std::vector<double> out;
  double N = p.N0;
  SpendingTrack track;
  for (int t = 0; t < p.years; ++t) {
    RuleYear s;
    s.retired = true;
    s.expenses = p.E;
    s.incomes = p.I;
    s.netWorth = N;
    s.yearsToSuccessAge = p.years - t;
    s.yearsTo100 = p.yearsTo100 - t;
    s.lastReturn = p.g;
    s.inflationRaise = 0.02;
    track.Fill(s);
    const double level = policy.Level(s);
    track.Record(s, level);
    out.push_back(level);
    if (netWorth) netWorth->push_back(N);
    N = N * (1 + p.g) - (level * p.E - p.I);
  }
  if (netWorth) netWorth->push_back(N);
  return out;
}

TEST(SpendingRules, AtVolatilityZeroEachRuleFollowsItsClosedForm) {
  const double p = 0.04;
  {
    SCOPED_TRACE("percent: the net worth shrinks or grows by 1 + g - p, the incomes cancel");
    const Steady s{0.03, 50000, 10000, 1000000};
    const auto L = Levels(DefaultSpendingRule(K::Percent), s);
    for (int t = 0; t < s.years; ++t)
      EXPECT_NEAR(L[static_cast<std::size_t>(t)], (p * s.N0 * std::pow(1 + s.g - p, t) + s.I) / s.E, 1e-12) << t;
  }
  {
    SCOPED_TRACE("floor-ceiling: percent until it reaches the ceiling, then the ceiling");
    const Steady s{0.08, 40000, 0, 1000000};
    const auto L = Levels(DefaultSpendingRule(K::FloorCeiling), s);
    // percent's level (1.08 - 0.04)^t passes 1.25 after log 1.25 / log 1.04 = 5.69 years
    for (int t = 0; t < s.years; ++t)
      EXPECT_NEAR(L[static_cast<std::size_t>(t)], t <= 5 ? std::pow(1.04, t) : 1.25, 1e-12) << t;
  }
  {
    SCOPED_TRACE("guardrails: a return equal to the first rate keeps the rate, and the level, at 1");
    const Steady s{0.04, 40000, 0, 1000000};
    for (double level : Levels(DefaultSpendingRule(K::Guardrails), s)) EXPECT_NEAR(level, 1, 1e-12);
  }
  {
    SCOPED_TRACE("guardrails: at no return the rate 0.04 / (1 - 0.04 t) passes 1.2 x 0.04 in year 5");
    const Steady s{0, 40000, 0, 1000000};
    const auto L = Levels(DefaultSpendingRule(K::Guardrails), s);
    for (int t = 0; t <= 4; ++t) EXPECT_EQ(L[static_cast<std::size_t>(t)], 1) << t;
    EXPECT_NEAR(L[5], 0.9, 1e-15);
  }
  {
    SCOPED_TRACE("rule95: losing 3 % a year, the 95 % floor holds from year 1: 0.95^t");
    const Steady s{-0.03, 40000, 0, 1000000};
    const auto L = Levels(DefaultSpendingRule(K::Rule95), s, nullptr);
    for (int t = 0; t < 20; ++t) EXPECT_NEAR(L[static_cast<std::size_t>(t)], std::pow(0.95, t), 1e-12) << t;
  }
  {
    SCOPED_TRACE("vpw: at r = 0 the spending is N0 / n every year and the money lasts exactly to age 100");
    const Steady s{0, 40000, 0, 1000000, 36, 36};
    std::vector<double> N;
    const auto L = Levels(DefaultSpendingRule(K::Vpw), s, nullptr, &N);
    for (double level : L) EXPECT_NEAR(level, s.N0 / 36 / s.E, 1e-12);
    for (int t = 0; t < 36; ++t) EXPECT_GT(N[static_cast<std::size_t>(t)], 1e-6) << t;
    EXPECT_NEAR(N[36], 0, 1e-4);
  }
  {
    SCOPED_TRACE("dynamic: growing 8 % a year the raise is held at 5 %; losing 7 %, the cut at 2.5 %");
    const auto up = Levels(DefaultSpendingRule(K::Dynamic), Steady{0.12, 40000, 0, 1000000});
    const auto down = Levels(DefaultSpendingRule(K::Dynamic), Steady{-0.03, 40000, 0, 1000000});
    for (int t = 0; t < 20; ++t) {
      EXPECT_NEAR(up[static_cast<std::size_t>(t)], std::pow(1.05, t), 1e-12) << t;
      EXPECT_NEAR(down[static_cast<std::size_t>(t)], std::pow(0.975, t), 1e-12) << t;
    }
  }
  {
    SCOPED_TRACE("adaptive: on one sure path it spends the annuity that runs out at the success age");
    const Steady s{0.03, 40000, 0, 1000000};
    const LastingTable table = LastingTable::FromPaths(std::vector<double>(30 * 5, s.g), 5, 30);
    std::vector<double> N;
    const auto L = Levels(DefaultSpendingRule(K::Adaptive), s, &table, &N);
    const double annuity = s.N0 * s.g / (1 - std::pow(1 + s.g, -30));
    for (double level : L) EXPECT_NEAR(level * s.E, annuity, 1e-4);
    EXPECT_NEAR(N[30], 0, 1e-4);
  }
  {
    SCOPED_TRACE("constant");
    for (double level : Levels(DefaultSpendingRule(K::Constant), Steady{-0.2, 40000, 0, 1000000})) EXPECT_EQ(level, 1);
  }
}

TEST(SpendingRules, GuardrailsCutOnlyWithMoreThanTheProtectedYearsLeftAndSkipRaisesAfterALoss) {
  const RulePolicy g(DefaultSpendingRule(K::Guardrails));
  RuleYear s = Retired(50000, 0, 1000000);  // rate 5 % at level 1: above 1.2 x 4 %
  s.lastLevel = 1;
  s.lastReturn = 0.05;
  s.yearsToSuccessAge = 16;
  EXPECT_DOUBLE_EQ(g.Level(s), 0.9);
  s.yearsToSuccessAge = 15;
  EXPECT_DOUBLE_EQ(g.Level(s), 1);
  s.lastReturn = -0.01;  // and after a loss the raise is skipped
  EXPECT_DOUBLE_EQ(g.Level(s), 1 / 1.03);
  s.inflationRaise = -0.01;  // deflation: no raise to skip
  EXPECT_DOUBLE_EQ(g.Level(s), 1);
  s.firstYear = true;  // the loss came before retirement
  s.inflationRaise = 0.03;
  EXPECT_DOUBLE_EQ(g.Level(s), 1);
  s = Retired(30000, 0, 1000000);  // 3 %: below 0.8 x 4 %
  s.lastLevel = 1;
  EXPECT_DOUBLE_EQ(g.Level(s), 1.1);
  s.firstRate = 0;  // incomes covered the first year: nothing to guard
  EXPECT_DOUBLE_EQ(g.Level(s), 1);
}

TEST(SpendingRules, DynamicStartsAfreshAfterAYearWithoutSpending) {
  const RulePolicy d(DefaultSpendingRule(K::Dynamic));
  RuleYear s = Retired(40000, 0, 1000000);
  s.lastLevel = 1;
  s.lastExpenses = 0;  // last year had no expenses: nothing to hold the change to
  EXPECT_DOUBLE_EQ(d.Level(s), 1);
  s.lastExpenses = 20000;  // else the raise is held at 5 %
  EXPECT_DOUBLE_EQ(d.Level(s), 21000.0 / 40000);
}

// ---- Adaptive's table ----------------------------------------------------------------

TEST(LastingTable, HoldsEachPathsSustainableRateByHorizon) {
  // Path A earns 0 then 100 %, path B loses half then earns 0.
  const std::vector<double> real = {0.0, 1.0, -0.5, 0.0};
  const LastingTable t = LastingTable::FromPaths(real, 2, 2);
  ASSERT_EQ(t.MaxHorizon(), 2);
  // The last year left reads the paths' last years: w < 2 (A) and w < 1 (B).
  // Both years: 1 / (1 + 1/2) and 1 / (2 + 2).
  EXPECT_EQ(std::vector<double>(t.SustainableRates(1).begin(), t.SustainableRates(1).end()),
            (std::vector<double>{1.0, 2.0}));
  EXPECT_NEAR(t.SustainableRates(2)[0], 0.25, 1e-15);
  EXPECT_NEAR(t.SustainableRates(2)[1], 2.0 / 3, 1e-15);
  // Walking B at its rate of 0.25 ends exactly at 0.
  double N = 1;
  for (double r : {-0.5, 0.0}) N = N * (1 + r) - 0.25;
  EXPECT_NEAR(N, 0, 1e-15);

  EXPECT_EQ(t.ChanceOfLasting(2, 0.2), 1);
  EXPECT_EQ(t.ChanceOfLasting(2, 0.7), 0);
  EXPECT_NEAR(t.ChanceOfLasting(2, 0.25 + (2.0 / 3 - 0.25) / 4), 0.75, 1e-12);
  EXPECT_EQ(t.ChanceOfLasting(0, 5), 1);  // nothing left to last
  EXPECT_EQ(t.ChanceOfLasting(2, -0.1), 1);
  EXPECT_EQ(t.ChanceOfLasting(9, 0.7), t.ChanceOfLasting(2, 0.7));  // beyond the table: its longest

  // A total loss leaves nothing to withdraw from, for every horizon that holds it.
  const LastingTable lost = LastingTable::FromPaths(std::vector<double>{0.1, -1.0, 0.5}, 1, 3);
  EXPECT_DOUBLE_EQ(lost.SustainableRates(1)[0], 1.5);
  EXPECT_EQ(lost.SustainableRates(2)[0], 0);
  EXPECT_EQ(lost.SustainableRates(3)[0], 0);
  EXPECT_TRUE(LastingTable::FromPaths(real, 3, 2).Empty());  // too few returns for the shape
  // Returns that change with age: the loss of the first year counts only for
  // the horizon that still has it ahead.
  const LastingTable aging = LastingTable::FromPaths(std::vector<double>{-0.5, 0, 0}, 1, 3);
  EXPECT_DOUBLE_EQ(aging.SustainableRates(2)[0], 0.5);
  EXPECT_DOUBLE_EQ(aging.SustainableRates(3)[0], 1.0 / 6);
}

TEST(LastingTable, FromHistoryTakesEveryWindowAndItsLookupsInvertEachOther) {
  const std::vector<double> real = HistoryRealReturns(0.6);
  const LastingTable t = LastingTable::FromHistory(real, 30);
  ASSERT_EQ(t.MaxHorizon(), 30);
  EXPECT_EQ(t.SustainableRates(1).size(), real.size());
  EXPECT_EQ(t.SustainableRates(30).size(), real.size() - 29);
  EXPECT_TRUE(std::is_sorted(t.SustainableRates(30).begin(), t.SustainableRates(30).end()));
  for (int h : {1, 10, 30})
    for (double c : {0.05, 0.5, 0.7, 0.9, 0.99}) {
      const double w = t.RateForChance(h, c);
      EXPECT_NEAR(t.ChanceOfLasting(h, w), c, 1e-9) << h << " " << c;
    }
  // More spending never lasts more often.
  for (double w = 0; w < 0.2; w += 0.001) {
    EXPECT_GE(t.ChanceOfLasting(30, w), t.ChanceOfLasting(30, w + 0.001));
  }
  EXPECT_TRUE(LastingTable::FromHistory({}, 30).Empty());
  EXPECT_EQ(LastingTable::FromHistory(real, 500).MaxHorizon(), static_cast<int>(real.size()));
}

TEST(SpendingRules, AdaptiveKeepsItsLevelInsideTheBandAndResetsToTheTargetOutside) {
  const LastingTable table = LastingTable::FromHistory(HistoryRealReturns(0.6), 40);
  const RulePolicy a(DefaultSpendingRule(K::Adaptive), &table);
  const int h = 30;
  const double N = 1000000, I = 10000;
  const double inside = table.RateForChance(h, 0.8);  // between 70 and 99 %
  RuleYear s = Retired(60000, I, N);
  s.yearsToSuccessAge = h;
  s.lastLevel = (inside * N + I) / s.expenses;
  EXPECT_DOUBLE_EQ(a.Level(s), s.lastLevel);
  for (double chance : {0.5, 0.995}) {
    s.lastLevel = (table.RateForChance(h, chance) * N + I) / s.expenses;
    const double level = a.Level(s);
    EXPECT_NEAR(table.ChanceOfLasting(h, WithdrawalRate(level, s)), 0.9, 1e-9) << chance;
  }
  // On any level and horizon, what the table's chance says (away from the edges).
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(0, 1);
  for (int i = 0; i < 5000; ++i) {
    s.yearsToSuccessAge = 1 + static_cast<int>(50 * u(rng));  // beyond 40: the longest horizon
    s.lastLevel = 2.5 * u(rng);
    const double chance = table.ChanceOfLasting(s.yearsToSuccessAge, WithdrawalRate(s.lastLevel, s));
    if (std::fabs(chance - 0.7) < 1e-9 || std::fabs(chance - 0.99) < 1e-9) continue;
    const double expected = chance >= 0.7 && chance <= 0.99
                                ? s.lastLevel
                                : (table.RateForChance(s.yearsToSuccessAge, 0.9) * N + I) / s.expenses;
    EXPECT_NEAR(a.Level(s), expected, 1e-12) << s.yearsToSuccessAge << " " << s.lastLevel << " " << chance;
  }
  // Without a table the level is kept.
  EXPECT_DOUBLE_EQ(RulePolicy(DefaultSpendingRule(K::Adaptive)).Level(s), s.lastLevel);
}

// The engine reads adaptive's rates from its reference paths by selection;
// the levels must be the sorted table's to the bit, ties and a chance that
// reads one rank only included.
TEST(SpendingRules, AdaptiveFromPathsIsTheTablesPolicyExactly) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> u(0, 1);
  struct Case {
    int paths, years;
    double lower, upper, target;
    bool ties;
  };
  const Case cases[] = {{2000, 35, 70, 99, 90, false}, {7, 5, 70, 99, 90, false}, {1, 3, 70, 99, 90, false},
                        {300, 12, 50, 75, 62.5, true}, {301, 12, 5, 95, 50, false}};
  for (const Case& c : cases) {
    std::vector<double> real(static_cast<std::size_t>(c.paths) * static_cast<std::size_t>(c.years));
    for (double& r : real) r = c.ties ? 0.05 * std::floor(4 * u(rng)) - 0.05 : 0.4 * u(rng) - 0.15;
    SpendingRule rule = DefaultSpendingRule(K::Adaptive);
    rule.lowerPct = c.lower;
    rule.upperPct = c.upper;
    rule.targetPct = c.target;
    const LastingTable table = LastingTable::FromPaths(real, c.paths, c.years);
    const RulePolicy sorted(rule, &table), selected(rule, real, c.paths, c.years);
    for (int i = 0; i < 3000; ++i) {
      RuleYear s = Retired(60000, 10000 * u(rng), 1e6 * (0.2 + u(rng)));
      s.yearsToSuccessAge = 1 + static_cast<int>((c.years + 5) * u(rng));
      s.lastLevel = 2 * u(rng);
      ASSERT_EQ(selected.Level(s), sorted.Level(s)) << c.paths << " " << s.yearsToSuccessAge << " " << s.lastLevel;
    }
  }
  // Returns that do not fit the shape give no table either way: the level is kept.
  const std::vector<double> few = {0.1, 0.2};
  RuleYear s = Retired(60000, 10000, 1e6);
  s.yearsToSuccessAge = 10;
  s.lastLevel = 0.3;
  EXPECT_EQ(RulePolicy(DefaultSpendingRule(K::Adaptive), few, 3, 2).Level(s), 0.3);
}

// ---- Properties on random states --------------------------------------------------------

TEST(SpendingRules, PropertiesHoldOnRandomStates) {
  std::mt19937_64 rng(20260101);
  std::uniform_real_distribution<double> u(0, 1);
  const RulePolicy percent(DefaultSpendingRule(K::Percent));
  SpendingRule fcRule = DefaultSpendingRule(K::FloorCeiling);
  fcRule.floorPct = 70;
  fcRule.ceilingPct = 140;
  const RulePolicy fc(fcRule);
  const RulePolicy guard(DefaultSpendingRule(K::Guardrails));
  const std::vector<double> byAge = [&] {
    std::vector<double> r(101);
    for (double& v : r) v = 0.1 * u(rng) - 0.02;
    return r;
  }();
  const RulePolicy vpw(DefaultSpendingRule(K::Vpw), nullptr, byAge);
  for (int i = 0; i < 20000; ++i) {
    RuleYear s;
    s.retired = u(rng) < 0.95;
    s.firstYear = u(rng) < 0.1;
    s.expenses = u(rng) < 0.05 ? 0 : 200000 * u(rng);
    s.incomes = u(rng) < 0.2 ? 0 : 150000 * u(rng);
    s.netWorth = u(rng) < 0.05 ? -100000 * u(rng) : 5e6 * u(rng) * u(rng);
    s.lastLevel = 2 * u(rng);
    s.lastExpenses = 200000 * u(rng);
    s.firstRate = u(rng) < 0.05 ? 0 : 0.1 * u(rng);
    s.yearsToSuccessAge = static_cast<int>(40 * u(rng));
    s.yearsTo100 = std::min(101, s.yearsToSuccessAge + static_cast<int>(10 * u(rng)));
    s.lastReturn = 0.8 * u(rng) - 0.4;
    s.inflationRaise = 0.2 * u(rng) - 0.05;
    SCOPED_TRACE(::testing::Message() << "state " << i << " E " << s.expenses << " I " << s.incomes << " N "
                                      << s.netWorth);
    for (const RulePolicy* p : {&percent, &fc, &guard, &vpw}) {
      const double level = p->Level(s);
      ASSERT_TRUE(std::isfinite(level) && level >= 0);
    }
    if (s.retired && s.netWorth > 0) {
      // percent withdraws at most p N: it never runs the money out on its own
      // (within the rounding of level x E - I, which cancels I)
      const double rounding = 1e-12 * (s.expenses + s.incomes + s.netWorth);
      EXPECT_LE(percent.Level(s) * s.expenses - s.incomes, 0.04 * s.netWorth + rounding);
      // vpw at most the annuity payout, which is below the whole net worth before the last year
      EXPECT_LE(
          vpw.Level(s) * s.expenses - s.incomes,
          s.netWorth * AnnuityFactor(byAge[static_cast<std::size_t>(101 - std::max(1, s.yearsTo100))], s.yearsTo100) +
              rounding);
    }
    const double level = fc.Level(s);
    EXPECT_TRUE(level >= 0.7 && level <= 1.4) << level;
    // No cut in the last 15 years: at most the skipped raise.
    if (s.retired && s.expenses > s.incomes && s.netWorth > 0 && s.yearsToSuccessAge <= 15) {
      EXPECT_GE(guard.Level(s), s.lastLevel / (1 + std::max(0.0, s.inflationRaise)) * (1 - 1e-12));
    }
  }
  for (int n = 2; n < 100; ++n)
    for (double r : {-0.04, 0.0, 0.02, 0.08}) EXPECT_LT(AnnuityFactor(r, n), 1) << r << " " << n;
}

}  // namespace
}  // namespace fundscape
