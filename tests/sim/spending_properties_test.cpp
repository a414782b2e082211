// SPDX-License-Identifier: GPL-3.0-or-later
// What each spending rule promises on every path, checked on random plans of
// both kinds and random paths of the three methods through the engine: the
// single-year formulas are checked in spending_rules_test.cpp.
//
// Where a promise holds only inside a domain, the generator stays inside it
// and says why. A rule scales only the plan's monthly expenses from the
// retirement age on; the projection takes those at the year's end, in the
// year's dollars (the Basic Plan with the year's inflation on top), lets the
// year's incomes earn the year's return first, and takes lump sums unscaled.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "model/plan_defaults.h"
#include "sim/sim_path.h"
#include "sim/simulate.h"
#include "../model/plan_test_helpers.h"

namespace fundscape {
namespace {

using K = SpendingRuleKind;

class Dice {
 public:
  explicit Dice(std::uint64_t seed) : rng_(seed) {}
  int Int(int lo, int hi) { return lo + static_cast<int>(rng_() % static_cast<std::uint64_t>(hi - lo + 1)); }
  double Real(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(rng_() >> 11) * 0x1p-53; }
  bool Chance(int percent) { return Int(1, 100) <= percent; }
  std::uint64_t Seed() { return rng_(); }

 private:
  std::mt19937_64 rng_;
};

// What a generated plan may hold.
struct Domain {
  bool incomesInRetirement = true;       // Social Security, work, other income, Basic's retirement income
  bool lumpExpensesInRetirement = true;  // a rule does not scale them
  double incomeShare = 0.9;              // retirement incomes at most this share of the monthly expenses
};

struct GeneratedPlan {
  std::variant<BasicPlanRecord, AdvancedPlanRecord> record;
  int retirementAge = 0;
  int firstAge = 0;  // the first projected age
  std::string text;  // for the trace
  SimPlan Prepared() const {
    return std::visit([](const auto& r) { return PrepareSimPlan(r); }, record);
  }
};

std::string Money(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.0f", v);
  return b;
}

GeneratedPlan RandomBasic(Dice& d, const Domain& dom) {
  BasicPlanRecord B;
  ResetBasic(B);
  B.AgeNow = d.Int(30, 75);
  B.RetAge = d.Int(B.AgeNow, std::min(80, B.AgeNow + 30));
  B.CurrentNW = d.Int(1, 300) * 10000.0;
  B.PreSavings = d.Chance(30) ? 0 : d.Int(1, 40) * 100.0;
  B.PreInterest = d.Int(0, 40) / 4.0;
  B.PreInflation = d.Int(0, 24) / 4.0;
  B.RetInterest = d.Int(0, 32) / 4.0;
  B.RetInflation = d.Int(0, 24) / 4.0;
  B.UseFixedNW = d.Chance(20) ? 1 : 0;
  B.RetFixedNW = d.Int(1, 300) * 10000.0;
  B.RetExpenses = d.Int(10, 150) * 100.0;
  // The income follows inflation from a year before the expenses do: with
  // a share of at most 0.9 it stays below them at any inflation under 11 %
  // in the retirement year, and at 0.6 under 66 %.
  B.RetIncome = dom.incomesInRetirement && d.Chance(60) ? std::floor(dom.incomeShare * B.RetExpenses * d.Real(0, 1)) : 0;
  GeneratedPlan g;
  g.record = B;
  g.retirementAge = B.RetAge;
  g.firstAge = B.UseFixedNW ? B.RetAge : B.AgeNow;
  std::ostringstream t;
  t << "Basic: age " << B.AgeNow << " retires " << B.RetAge << " NW " << B.CurrentNW << " saves " << B.PreSavings
    << " at " << B.PreInterest << "/" << B.PreInflation << " %, fixed " << B.UseFixedNW << " " << B.RetFixedNW
    << ", income " << B.RetIncome << " expenses " << B.RetExpenses << " at " << B.RetInterest << "/"
    << B.RetInflation << " %";
  g.text = t.str();
  return g;
}

// A few lines: the current age with a lump sum, work and expenses; the
// retirement with its expenses (always some) and maybe Social Security or a
// later start of it; maybe a change of the expenses in retirement; a few
// lump sums.
GeneratedPlan RandomAdvanced(Dice& d, const Domain& dom) {
  std::vector<std::array<std::string, 12>> lines;
  const int ageNow = d.Int(30, 75);
  const int retAge = d.Int(ageNow, std::min(80, ageNow + 30));
  const int exp = d.Int(10, 120) * 100;
  const auto rate = [&](int hi) {
    char b[16];
    std::snprintf(b, sizeof b, "%g", d.Int(0, hi * 4) / 4.0);
    return std::string(b);
  };
  const auto income = [&] {
    return dom.incomesInRetirement && d.Chance(60) ? Money(std::floor(dom.incomeShare * exp * d.Real(0, 1))) : "";
  };
  lines.push_back({"Current Age", std::to_string(ageNow), rate(10), rate(6), rate(6),
                   Money(d.Int(1, 300) * 10000.0), "", d.Chance(70) ? Money(d.Int(0, 80) * 100.0) : "", "", "",
                   d.Chance(70) ? Money(d.Int(0, 40) * 100.0) : "", d.Chance(30) ? Money(d.Int(0, 10) * 100.0) : ""});
  lines.push_back({"Retirement", std::to_string(retAge), d.Chance(50) ? rate(8) : "", "", "", "", income(), "0", "",
                   "", Money(exp), d.Chance(40) ? Money(d.Int(0, 10) * 100.0) : "0"});
  if (retAge < 70 && d.Chance(40))
    lines.push_back({"Social Security", std::to_string(d.Int(retAge + 1, 70)), "", "", "", "", income(), "", "", "",
                     "", ""});
  if (d.Chance(30))  // spending more later in retirement keeps the income share
    lines.push_back({"Care", std::to_string(d.Int(retAge, 95)), "", "", "", "", "", "", "", "",
                     Money(exp + d.Int(0, 40) * 100.0), ""});
  for (int n = d.Int(0, 3); n > 0; --n) {
    const int age = d.Int(ageNow + 1, 95);
    const bool expense = d.Chance(50) && (dom.lumpExpensesInRetirement || age < retAge);
    lines.push_back({"Event", std::to_string(age), "", "", "", expense ? "" : Money(d.Int(1, 100) * 1000.0), "", "",
                     "", expense ? Money(d.Int(1, 100) * 1000.0) : "", "", ""});
  }
  std::vector<testing::LineTexts> views;
  std::ostringstream t;
  t << "Advanced:";
  for (const auto& l : lines) {
    testing::LineTexts v;
    for (std::size_t i = 0; i < l.size(); ++i) v[i] = l[i];
    views.push_back(v);
    t << " |";
    for (const std::string& f : l) t << " " << (f.empty() ? "-" : f);
  }
  GeneratedPlan g;
  g.record = testing::PlanWith(views);
  g.retirementAge = retAge;
  g.firstAge = ageNow;
  g.text = t.str();
  return g;
}

GeneratedPlan RandomPlan(Dice& d, const Domain& dom) {
  return d.Chance(50) ? RandomBasic(d, dom) : RandomAdvanced(d, dom);
}

constexpr std::array<SimMethod, 3> kMethods = {SimMethod::Historical, SimMethod::Bootstrap, SimMethod::Lognormal};

// Random market assumptions for a plan: shares, volatility (unset: the
// data's), inflation, seed; a success age the history covers.
SimOptions RandomOptions(Dice& d, const GeneratedPlan& plan, SimMethod method, double maxVolatilityPct = 30,
                         bool mayVaryInflation = true) {
  SimOptions o;
  o.method = method;
  o.paths = d.Int(40, 120);
  o.seed = d.Seed();
  o.stocksPct = d.Int(0, 20) * 5;
  o.stocksInRetirementPct = d.Int(0, 20) * 5;
  if (maxVolatilityPct < 30 || d.Chance(70)) o.volatilityPct = d.Real(0, maxVolatilityPct);
  o.varyInflation = mayVaryInflation && d.Chance(50);
  o.block = d.Int(1, 10);
  const int longest = static_cast<int>(BuiltInReturns().years.size());
  const int lo = std::max(plan.retirementAge, plan.firstAge) + 1;
  o.successAge = std::min(plan.firstAge + longest - 1, d.Int(std::max(lo, 80), 100));
  o.threads = 1;
  return o;
}

std::string OptionsText(const SimOptions& o) {
  std::ostringstream t;
  t << "method " << static_cast<int>(o.method) << " paths " << o.paths << " seed " << o.seed << " stocks "
    << o.stocksPct << "/" << o.stocksInRetirementPct << " volatility "
    << (o.volatilityPct ? std::to_string(*o.volatilityPct) : "data") << " vary " << o.varyInflation << " block "
    << o.block << " success age " << o.successAge << " rule " << SpendingRuleName(o.rule.kind) << " p "
    << o.rule.percentPct;
  return t.str();
}

// Each path of a run as the engine projects it: the path's rates, net worth
// and deflator by age, and the rule's spending and the plan's by age from
// the run's first spending age on (today's dollars a year).
struct PathView {
  int path = 0;
  int first = 0, spendFirst = 0, last = 0;
  const engine::Scratch* s = nullptr;
  const double* spent = nullptr;    // by age
  const double* planned = nullptr;  // by age
  // The level the rule took at an age it spent in (planned > 0).
  double Level(int age) const { return spent[age] / planned[age]; }
  // The net worth at the start of the year.
  double StartNW(int age) const { return s->end[age - 1]; }
};

template <class P, class F>
void ForEachPath(const P& plan, const SimOptions& o, F&& check) {
  ASSERT_EQ(ValidateSimOptions(o), "");
  engine::SimRun<P> run;
  SimUsed used;
  ASSERT_EQ(engine::Setup(run, plan, o, BuiltInReturns(), used), "");
  ASSERT_TRUE(run.rule);
  const auto s = std::make_unique<engine::Scratch>();
  s->Reset(run);
  std::vector<double> spent(kAges), planned(kAges);
  const engine::SpendingOut out{spent.data() + run.spendFirst, planned.data() + run.spendFirst, 1};
  for (int i = 0; i < run.paths; ++i) {
    engine::FillPath(run, i, *s);
    engine::ProjectPath(run, RatePath{s->interest, s->inflation, s->alt}, 1.0, {s->end, s->deflator}, out);
    check(PathView{i, run.first, run.spendFirst, run.last, s.get(), spent.data(), planned.data()});
  }
}

template <class F>
void ForEachPath(const SimPlan& plan, const SimOptions& o, F&& check) {
  if (const auto* b = std::get_if<SimPlan::Basic>(&plan.plan))
    ForEachPath(b->prepared, o, check);
  else
    ForEachPath(std::get<PreparedAdvanced>(plan.plan), o, check);
}

// The first failing ages of a run at and after the retirement age.
int FailuresFrom(const SimResult& r, int age) {
  int n = 0;
  for (const auto& [at, paths] : r.failureAges)
    if (at >= age) n += paths;
  return n;
}

// percent withdraws p N net of the incomes, as the year books them (the
// incomes with the return they earn, the Basic Plan's expenses with the
// year's inflation on them): the rest earns the year's return, so the money
// never runs out from the retirement age whatever the path and the incomes
// (at p up to 10 % a year's loss would have to exceed about 85 %). Lump
// expenses are outside: the rule does not scale them (see
// PercentAndVpwRunOutOutsideTheirDomains). A path that fails before the
// retirement age fails alike for every rule (the level is 1 there).
TEST(SpendingProperties, PercentNeverRunsTheMoneyOutFromTheRetirementAge) {
  Dice d(20261226);
  const Domain dom{true, false, 1.5};
  int constantFailures = 0;
  for (int i = 0; i < 240; ++i) {
    const GeneratedPlan g = RandomPlan(d, dom);
    SimOptions o = RandomOptions(d, g, kMethods[static_cast<std::size_t>(i % 3)]);
    const SimPlan plan = g.Prepared();
    constantFailures += FailuresFrom(Simulate(plan, o), g.retirementAge);
    o.rule = DefaultSpendingRule(K::Percent);
    o.rule.percentPct = d.Real(0, 10);
    SCOPED_TRACE(g.text + "\n" + OptionsText(o));
    const SimResult r = Simulate(plan, o);
    ASSERT_TRUE(r.computable) << r.reason;
    EXPECT_EQ(FailuresFrom(r, g.retirementAge), 0);
  }
  EXPECT_GT(constantFailures, 0);  // the plans are not all safe anyway
}

// vpw pays out the annuity of the net worth over the years left to 100: the
// share is below 1 before 100's year, so the money lasts to 100, in the same
// domain as percent and as long as no year loses more than 1 - a(1 + q), a
// the year's payout share and q its inflation: the projection takes the
// payout at the year's end, after the year's return. That is about 50 % at 99 and 67 % at 98: no year of the
// history comes near, and lognormal draws stay clear of it at volatilities up
// to 12 % with the plan's own inflation.
TEST(SpendingProperties, VpwNeverRunsOutBeforeAge100) {
  Dice d(20261227);
  const Domain dom{true, false, 1.5};
  for (int i = 0; i < 240; ++i) {
    const GeneratedPlan g = RandomPlan(d, dom);
    const SimMethod m = kMethods[static_cast<std::size_t>(i % 3)];
    SimOptions o = RandomOptions(d, g, m, 12, m != SimMethod::Lognormal);
    o.successAge = 100;  // the history covers it: plans start at 30 or later
    o.rule = DefaultSpendingRule(K::Vpw);
    if (d.Chance(30)) {
      ASSERT_EQ(SetSpendingParam(o.rule, "--rule-return", d.Real(-2, 8)), "");
    }
    SCOPED_TRACE(g.text + "\n" + OptionsText(o));
    const SimResult r = Simulate(g.Prepared(), o);
    ASSERT_TRUE(r.computable) << r.reason;
    for (const auto& [age, paths] : r.failureAges)
      EXPECT_TRUE(age < g.retirementAge || age == 100) << paths << " paths run out at " << age;
  }
}

// floor-ceiling's spending stays between f and c times the plan's every
// retirement year of every path, on any plan: where the rule does not apply
// (the incomes cover the plan, nothing is left) its level is 1, which lies
// between them. The run's own figures agree: no path below 90 % or 75 % of
// the plan's spending when the floor is at least that.
TEST(SpendingProperties, FloorCeilingSpendingStaysWithinItsBounds) {
  Dice d(20261228);
  int atFloor = 0, atCeiling = 0, years = 0;
  for (int i = 0; i < 150; ++i) {
    const GeneratedPlan g = RandomPlan(d, Domain{});
    SimOptions o = RandomOptions(d, g, kMethods[static_cast<std::size_t>(i % 3)]);
    o.rule = DefaultSpendingRule(K::FloorCeiling);
    o.rule.percentPct = d.Real(2, 8);
    o.rule.floorPct = d.Int(50, 100);
    o.rule.ceilingPct = d.Int(100, 200);
    SCOPED_TRACE(g.text + "\n" + OptionsText(o) + " floor " + std::to_string(o.rule.floorPct) + " ceiling " +
                 std::to_string(o.rule.ceilingPct));
    const SimPlan plan = g.Prepared();
    const double f = o.rule.floorPct / 100, c = o.rule.ceilingPct / 100;
    ForEachPath(plan, o, [&](const PathView& p) {
      for (int a = p.spendFirst; a <= p.last; ++a) {
        const double spent = p.spent[a], planned = p.planned[a];
        ASSERT_GE(spent, f * planned * (1 - 1e-12)) << "path " << p.path << " age " << a;
        ASSERT_LE(spent, c * planned * (1 + 1e-12)) << "path " << p.path << " age " << a;
        ++years;
        atFloor += planned > 0 && spent <= f * planned * (1 + 1e-12);
        atCeiling += planned > 0 && spent >= c * planned * (1 - 1e-12);
      }
    });
    const SimResult r = Simulate(plan, o);
    ASSERT_TRUE(r.computable && r.spending) << r.reason;
    if (f >= 0.9) {
      EXPECT_EQ(r.spending->shareBelow90, 0);
    }
    if (f >= 0.75) {
      EXPECT_EQ(r.spending->shareBelow75, 0);
    }
  }
  // Both bounds are reached, or the check would say little.
  EXPECT_GT(atFloor, years / 50);
  EXPECT_GT(atCeiling, years / 50);
}

// guardrails never cuts once the years left to the success age (this one
// included) are within its protected years: a year there keeps at least
// last year's level, less the skipped inflation raise after a loss. Domain:
// expenses every retirement year and incomes well below them, since where
// the incomes cover the plan (or there are no expenses) the level is 1,
// which may be below last year's; the check reads a path while it has money.
TEST(SpendingProperties, GuardrailsNeverCutInTheProtectedYears) {
  Dice d(20261229);
  const Domain dom{true, true, 0.6};
  int cutsBefore = 0, protectedYears = 0;
  for (int i = 0; i < 150; ++i) {
    const GeneratedPlan g = RandomPlan(d, dom);
    SimOptions o = RandomOptions(d, g, kMethods[static_cast<std::size_t>(i % 3)]);
    o.rule = DefaultSpendingRule(K::Guardrails);
    o.rule.protectYears = d.Int(5, 25);
    o.rule.bandPct = d.Int(5, 40);
    o.rule.stepPct = d.Int(5, 30);
    SCOPED_TRACE(g.text + "\n" + OptionsText(o) + " protect " + std::to_string(o.rule.protectYears) + " band " +
                 std::to_string(o.rule.bandPct) + " step " + std::to_string(o.rule.stepPct));
    const int protect = static_cast<int>(o.rule.protectYears);
    ForEachPath(g.Prepared(), o, [&](const PathView& p) {
      for (int a = p.spendFirst + 1; a <= p.last; ++a) {
        if (!(p.StartNW(a) > 0)) break;
        ASSERT_GT(p.planned[a], 0);
        const double raise = std::max(0.0, p.s->inflation[a] / 100);
        const double kept = p.Level(a - 1) / (1 + raise);
        if (p.last - a + 1 > protect) {
          cutsBefore += p.Level(a) < kept * (1 - 1e-12);
          continue;
        }
        ++protectedYears;
        ASSERT_GE(p.Level(a), kept * (1 - 1e-12)) << "path " << p.path << " age " << a;
      }
    });
  }
  EXPECT_GT(cutsBefore, 0);
  EXPECT_GT(protectedYears, 0);
}

// Raising an expense of the plan (the retirement expenses, a monthly or
// alternate expense at any age, a lump sum) never turns a failing path into
// a lasting one under constant or floor-ceiling: both spend, each year,
// an amount that grows with the net worth more slowly than the net worth
// and does not fall when the plan's expenses rise, and carry nothing else
// from one year to the next. Per path on the same paths, which is stronger
// than the rate. percent and vpw share it: their spending, p N + I or
// a N + I, does not read the expenses at all but where the incomes cover
// them (spending E <= I there, at least I otherwise); vpw's payout share a
// stays below 1 up to 99, so its checks end at 95 here.
TEST(SpendingProperties, RaisingTheExpensesNeverHelpsAPathUnderConstantFloorCeilingPercentOrVpw) {
  Dice d(20261230);
  int flipped = 0;
  for (int i = 0; i < 36; ++i) {
    GeneratedPlan g = RandomPlan(d, Domain{});
    GeneratedPlan more = g;
    if (auto* b = std::get_if<BasicPlanRecord>(&more.record)) {
      b->RetExpenses += d.Int(1, 2000);
      more.text += " raised to " + Money(b->RetExpenses);
    } else {
      auto& A = std::get<AdvancedPlanRecord>(more.record);
      std::vector<char*> given;
      for (PlanLine& L : A.Lines)
        for (char* field : {L.Exp, L.AltExp, L.LumpExp})
          if (field[0] != '\0') given.push_back(field);
      ASSERT_FALSE(given.empty());
      char* field = given[static_cast<std::size_t>(d.Int(0, static_cast<int>(given.size()) - 1))];
      const double raised = std::atof(field) + d.Int(1, 3000);
      std::snprintf(field, sizeof(PlanLine::Exp), "%.0f", raised);
      more.text += " raised to " + Money(raised);
    }
    const SimPlan low = g.Prepared(), high = more.Prepared();
    for (const SimMethod m : kMethods) {
      SimOptions o = RandomOptions(d, g, m);
      o.pathOutcomes = true;
      o.successAge = std::min(o.successAge, 95);
      for (const K kind : {K::Constant, K::FloorCeiling, K::Percent, K::Vpw}) {
        o.rule = DefaultSpendingRule(kind);
        if (kind == K::FloorCeiling) {
          o.rule.percentPct = d.Real(2, 8);
          o.rule.floorPct = d.Int(50, 100);
          o.rule.ceilingPct = d.Int(100, 200);
        }
        SCOPED_TRACE(g.text + "\nraised: " + more.text + "\n" + OptionsText(o));
        const SimResult a = Simulate(low, o), b = Simulate(high, o);
        ASSERT_TRUE(a.computable && b.computable) << a.reason << b.reason;
        ASSERT_EQ(a.pathSuccess.size(), b.pathSuccess.size());
        for (std::size_t p = 0; p < a.pathSuccess.size(); ++p) {
          EXPECT_LE(b.pathSuccess[p], a.pathSuccess[p]) << "path " << p;
          flipped += a.pathSuccess[p] != b.pathSuccess[p];
        }
      }
    }
  }
  EXPECT_GT(flipped, 0);
}

// Where a promise ends, each on one plan: the reasons the generators above
// stay inside their domains.
TEST(SpendingProperties, PercentAndVpwRunOutOutsideTheirDomains) {
  SimOptions o;
  o.method = SimMethod::Lognormal;
  o.paths = 1;
  o.volatilityPct = 0;  // the plan's own rates
  o.threads = 1;
  // A lump expense is not the rule's to scale: 150,000 at 70 on 100,000
  // that percent keeps from shrinking empties the money that year.
  o.rule = DefaultSpendingRule(K::Percent);
  o.successAge = 95;
  SimResult r = Simulate(PrepareSimPlan(testing::PlanWith(
                             {{"Current Age", "65", "0", "0", "", "100000", "1666.67", "", "", "", "3000", ""},
                              {"Retirement", "65", "", "", "", "", "", "", "", "", "", ""},
                              {"Boat", "70", "", "", "", "", "", "", "", "150000", "", ""}})),
                         o);
  ASSERT_TRUE(r.computable) << r.reason;
  EXPECT_EQ(r.failureAges, (std::map<int, int>{{70, 1}}));
  // vpw expecting 3 % a year pays out about half the money at 99 and takes it
  // at the year's end: a 60 % loss that year leaves nothing for 100.
  o.rule = DefaultSpendingRule(K::Vpw);
  ASSERT_EQ(SetSpendingParam(o.rule, "--rule-return", 3), "");
  o.successAge = 100;
  r = Simulate(PrepareSimPlan(testing::PlanWith({{"Current Age", "65", "3", "0", "", "1000000", "", "", "", "", "3000", ""},
                                                 {"Retirement", "65", "", "", "", "", "", "", "", "", "", ""},
                                                 {"Crash", "99", "-60", "", "", "", "", "", "", "", "", ""},
                                                 {"After", "100", "3", "", "", "", "", "", "", "", "", ""}})),
               o);
  ASSERT_TRUE(r.computable) << r.reason;
  EXPECT_EQ(r.failureAges, (std::map<int, int>{{99, 1}}));
}

// The rules that carry a level from one year to the next can last on paths
// where less would have been spent. guardrails measures its bands from the
// first year's withdrawal rate, which rises with the expenses; adaptive
// keeps the last level while its chance stays in the band, and a higher
// level may leave it sooner and be reset lower; rule95 and dynamic read the
// expenses only where the incomes cover them, so raising the retirement
// expenses changes nothing, but less money at retirement (a raised expense
// before it) with the same incomes makes the incomes a larger part of the
// spending, and the floor on the spending (95 % of last year's, or the
// largest cut) then holds less of the net worth.
TEST(SpendingProperties, RulesThatCarryTheirLevelCanGainFromHigherExpenses) {
  const auto window1931 = [] {
    auto t = std::make_shared<ReturnsTable>();
    for (const YearReturns& y : BuiltInReturns().years)
      if (y.year >= 1931 && y.year <= 1960) t->years.push_back(y);
    t->source = "1931 to 1960";
    return std::shared_ptr<const ReturnsTable>(t);
  }();
  // 500,000 at 64 with a lump sum that year, retired at 65 on Social
  // Security, at the plan's 5 % return and 3 % inflation.
  const auto saver = [](const char* lump, const char* exp, const char* income) {
    return PrepareSimPlan(testing::PlanWith({{"Current Age", "64", "5", "3", "", "500000", "", "", "", lump, "", ""},
                                             {"Retirement", "65", "", "", "", "", income, "", "", "", exp, ""}}));
  };
  const auto retiree = [](const char* exp) {
    return PrepareSimPlan(testing::PlanWith({{"Current Age", "65", "", "", "", "1000000", "", "", "", "", exp, ""},
                                             {"Retirement", "65", "", "", "", "", "", "", "", "", "", ""}}));
  };
  struct Case {
    const char* what;
    K rule;
    SimPlan low, high;
    bool historical;
  };
  const Case cases[] = {
      // 1,000,000 at 25/75 through 1931-1960: a first withdrawal of 5.93 %
      // runs out at 94, 5.94 % lasts.
      {"guardrails, 5.93 % against 5.94 %", K::Guardrails, retiree("4941.67"), retiree("4950"), true},
      // 1,000 lognormal paths at 20 %: 911 last, 923 with 50,000 spent at 64.
      {"rule95, a lump sum of 50,000 at 64", K::Rule95, saver("", "3000", "1000"), saver("50000", "3000", "1000"),
       false},
      // 608 against 631.
      {"dynamic, a lump sum of 50,000 at 64", K::Dynamic, saver("", "3000", "1000"), saver("50000", "3000", "1000"),
       false},
      // 805 against 806.
      {"adaptive, 3,000 a month against 3,100", K::Adaptive, saver("", "3000", "2000"), saver("", "3100", "2000"),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimOptions o;
    o.rule = DefaultSpendingRule(c.rule);
    o.pathOutcomes = true;
    o.threads = 2;
    if (c.historical) {
      o.method = SimMethod::Historical;
      o.returns = window1931;
      o.stocksPct = o.stocksInRetirementPct = 25;
      o.successAge = 94;
    } else {
      o.method = SimMethod::Lognormal;
      o.paths = 1000;
      o.volatilityPct = 20;
      o.successAge = 95;
    }
    const SimResult low = Simulate(c.low, o), high = Simulate(c.high, o);
    ASSERT_TRUE(low.computable && high.computable) << low.reason << high.reason;
    EXPECT_GT(high.successes, low.successes);
    ASSERT_EQ(low.pathSuccess.size(), high.pathSuccess.size());
    int helped = 0;
    for (std::size_t p = 0; p < low.pathSuccess.size(); ++p) helped += high.pathSuccess[p] > low.pathSuccess[p];
    EXPECT_GT(helped, 0);
  }
}

}  // namespace
}  // namespace fundscape
