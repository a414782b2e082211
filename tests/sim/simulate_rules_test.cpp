// SPDX-License-Identifier: GPL-3.0-or-later
// The success-rate engine's rules, each on a plan small enough to follow by
// hand: a lump sum over a history of a few made-up years.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/plan_defaults.h"
#include "sim/path_rates.h"
#include "sim/rank_bins.h"
#include "sim/sim_stats.h"
#include "sim/simulate.h"
#include "../model/plan_test_helpers.h"

namespace fundscape {
namespace {

using testing::PlanWith;

// A history of the given years, 2000 on; every value a fraction.
std::shared_ptr<const ReturnsTable> History(const std::vector<YearReturns>& years) {
  auto table = std::make_shared<ReturnsTable>();
  int year = 2000;
  for (YearReturns y : years) {
    y.year = year++;
    table->years.push_back(y);
  }
  table->source = "made up";
  return table;
}

// The same year n times.
std::shared_ptr<const ReturnsTable> Flat(int n, double stocks, double bonds, double inflation) {
  return History(std::vector<YearReturns>(static_cast<std::size_t>(n), YearReturns{0, stocks, bonds, 0, inflation}));
}

// An Advanced Plan of a lump sum at 60 that retires at `retAge`.
AdvancedPlanRecord LumpSum(const char* nw, const char* retAge = "60", const char* intPct = "", const char* infPct = "",
                           const char* altInfPct = "", const char* exp = "", const char* altExp = "") {
  return PlanWith({{"Current Age", "60", intPct, infPct, altInfPct, nw, "", "", "", "", exp, altExp},
                   {"Retirement", retAge, "", "", "", "", "", "", "", "", "", ""}});
}

BasicPlanRecord BasicLumpSum(int ageNow, int retAge, double nw) {
  BasicPlanRecord B;
  ResetBasic(B);
  B.AgeNow = ageNow;
  B.RetAge = retAge;
  B.CurrentNW = nw;
  B.PreSavings = 0;
  B.RetIncome = 0;
  B.RetExpenses = 0;
  B.UseFixedNW = 0;
  return B;
}

SimOptions HistoricalOn(std::shared_ptr<const ReturnsTable> table, int successAge) {
  SimOptions o;
  o.method = SimMethod::Historical;
  o.returns = std::move(table);
  o.successAge = successAge;
  o.stocksPct = o.stocksInRetirementPct = 100;
  o.threads = 2;
  return o;
}

const SimAge& AtAge(const SimResult& r, int age) { return r.ages.at(static_cast<std::size_t>(age - r.firstAge)); }

TEST(SimulateRules, APathFailsWhereItsNetWorthIsAtMostTheFloorInTodaysDollars) {
  // 1,000 that neither grows nor shrinks while prices rise 10 % a year: the
  // floor in then-dollars is the floor x 1, 1.1 and 1.21 at 60, 61 and 62.
  const SimPlan plan = PrepareSimPlan(LumpSum("1000"));
  struct Case {
    double floor;
    int failsAt;  // 0: lasts
  };
  const Case cases[] = {{1000, 60}, {950, 61}, {850, 62}, {800, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floor);
    SimOptions o = HistoricalOn(Flat(3, 0, 0, 0.10), 62);
    o.floor = c.floor;
    const SimResult r = Simulate(plan, o);
    ASSERT_TRUE(r.computable) << r.reason;
    ASSERT_EQ(r.paths, 1);
    EXPECT_EQ(r.successes, c.failsAt == 0 ? 1 : 0);
    std::map<int, int> fails;
    if (c.failsAt != 0) fails[c.failsAt] = 1;
    EXPECT_EQ(r.failureAges, fails);
  }

  // The retirement-age search judges by the same line. A Basic Plan of 1,000
  // saving 1,200 a year (rising with prices): retiring at 61 keeps 2,200,
  // above a floor of 1,900 in then-dollars but not above 1,900 x 1.21 at 62;
  // retiring at 62 keeps 3,520.
  BasicPlanRecord B = BasicLumpSum(60, 65, 1000);
  B.PreSavings = 100;
  SimOptions o = HistoricalOn(Flat(3, 0, 0, 0.10), 62);
  o.floor = 1900;
  o.solve = true;
  o.targetPct = 100;
  const SimResult r = Simulate(PrepareSimPlan(B), o);
  ASSERT_TRUE(r.solve && r.solve->earliestRetirementAge) << r.reason;
  EXPECT_EQ(*r.solve->earliestRetirementAge, 62);
}

// 0 % before retirement, 10 % in it (or the other way round): the retirement
// year itself earns the share in retirement.
TEST(SimulateRules, TheRetirementYearTakesTheStockShareInRetirement) {
  const SimPlan plans[] = {PrepareSimPlan(LumpSum("1000", "61")), PrepareSimPlan(BasicLumpSum(60, 61, 1000))};
  struct Method {
    SimMethod method;
    int block;
  };
  const Method methods[] = {{SimMethod::Historical, 0}, {SimMethod::Bootstrap, 1}, {SimMethod::Bootstrap, 2}};
  struct Shares {
    double before, inRetirement;
    double at60, at61;
  };
  const Shares shares[] = {{0, 100, 1000, 1100}, {100, 0, 1100, 1100}};
  for (const SimPlan& plan : plans)
    for (const Method& m : methods)
      for (const Shares& s : shares) {
        SCOPED_TRACE(std::string(plan.IsBasic() ? "basic " : "advanced ") + std::string(MethodName(m.method)) +
                     " block " + std::to_string(m.block) + " shares " + std::to_string(s.before));
        SimOptions o = HistoricalOn(Flat(2, 0.10, 0, 0), 61);
        o.method = m.method;
        o.block = std::max(1, m.block);
        o.paths = 50;
        o.stocksPct = s.before;
        o.stocksInRetirementPct = s.inRetirement;
        const SimResult r = Simulate(plan, o);
        ASSERT_TRUE(r.computable) << r.reason;
        for (std::size_t p = 0; p < kSimPercentiles.size(); ++p) {
          EXPECT_NEAR(AtAge(r, 60).then[p], s.at60, 1e-9);
          EXPECT_NEAR(AtAge(r, 61).then[p], s.at61, 1e-9);
        }
      }

  // Lognormal: the volatility of the bonds alone (none: the plan's own 5 %)
  // before retirement, of the stocks from the retirement year on.
  SimOptions o;
  o.method = SimMethod::Lognormal;
  o.returns = History({{0, 0.30, 0.02, 0, 0}, {0, -0.10, 0.02, 0, 0}, {0, 0.20, 0.02, 0, 0}});
  o.paths = 200;
  o.successAge = 61;
  o.stocksPct = 0;
  o.stocksInRetirementPct = 100;
  const SimResult r = Simulate(PrepareSimPlan(LumpSum("1000", "61", "5")), o);
  ASSERT_TRUE(r.computable) << r.reason;
  EXPECT_EQ(AtAge(r, 60).then.front(), AtAge(r, 60).then.back());
  EXPECT_NEAR(AtAge(r, 60).then[3], 1050, 1e-9);
  EXPECT_LT(AtAge(r, 61).then.front() * 1.05, AtAge(r, 61).then.back());
}

// The mean of a lump sum over a bootstrap of blocks, from the rule alone: a
// block of B years starts at the first projected age and every B years after
// it, each at any of the N - B + 1 history years where a whole block fits.
struct BlockMoments {
  double mean, sd;
};
BlockMoments BootstrapMoments(const std::vector<double>& growth, int block, int years) {
  const int starts = static_cast<int>(growth.size()) - block + 1;
  double m1 = 1, m2 = 1;
  for (int t = 0; t < years; t += block) {
    const int length = std::min(block, years - t);
    double s1 = 0, s2 = 0;
    for (int s = 0; s < starts; ++s) {
      double product = 1;
      for (int j = 0; j < length; ++j) product *= growth[static_cast<std::size_t>(s + j)];
      s1 += product;
      s2 += product * product;
    }
    m1 *= s1 / starts;
    m2 *= s2 / starts;
  }
  return {m1, std::sqrt(std::max(0.0, m2 - m1 * m1))};
}

TEST(SimulateRules, BootstrapBlocksStartEveryBYearsAtAnyOfTheNMinusBPlusOneStarts) {
  struct Case {
    std::vector<double> returns;  // stocks, year by year
    int block;
    int years;  // projected, from 60
  };
  const Case cases[] = {
      {{1.0, 0.0, -0.5}, 2, 3},
      {{0.5, -0.2, 0.1, -0.3, 0.8}, 2, 5},
      {{0.4, -0.2, 0.0, 0.6}, 3, 7},
      {{0.3, -0.25, 0.5, -0.4}, 4, 8},  // one start: the history in order, twice
      {{0.6, -0.3, 0.2}, 1, 4},
  };
  const int paths = 4000;
  const SimPlan plan = PrepareSimPlan(LumpSum("1000"));
  for (const Case& c : cases) {
    SCOPED_TRACE("block " + std::to_string(c.block) + " of " + std::to_string(c.returns.size()));
    std::vector<YearReturns> years;
    std::vector<double> growth;
    for (double x : c.returns) {
      years.push_back({0, x, 0, 0, 0});
      growth.push_back(1 + x);
    }
    SimOptions o = HistoricalOn(History(years), 60 + c.years - 1);
    o.method = SimMethod::Bootstrap;
    o.block = c.block;
    o.paths = paths;
    o.seed = 11;
    const SimResult r = Simulate(plan, o);
    ASSERT_TRUE(r.computable) << r.reason;
    for (int t = 0; t < c.years; ++t) {
      const BlockMoments want = BootstrapMoments(growth, c.block, t + 1);
      const double standardError = 1000 * want.sd / std::sqrt(paths);
      EXPECT_NEAR(AtAge(r, 60 + t).meanThen, 1000 * want.mean, 5 * standardError + 1e-6) << "age " << 60 + t;
    }
  }
}

// One year of a lump sum at the plan's rate r with volatility V: 1 + the
// return is lognormal with mean 1 + r and standard deviation V, so
// sigma^2 = ln(1 + V^2 / (1 + r)^2), read off the 5th and 95th percentiles.
TEST(SimulateRules, LognormalReturnsHaveThePlansMeanAndTheVolatilityAsTheirSpread) {
  struct Case {
    const char* rate;
    double volatility;
  };
  const Case cases[] = {{"100", 50}, {"-50", 20}, {"5", 20}};
  const int paths = 20000;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rate) + " % at " + std::to_string(c.volatility));
    SimOptions o;
    o.method = SimMethod::Lognormal;
    o.volatilityPct = c.volatility;
    o.paths = paths;
    o.seed = 3;
    o.successAge = 60;
    const SimResult r = Simulate(PrepareSimPlan(LumpSum("1000", "61", c.rate)), o);
    ASSERT_TRUE(r.computable) << r.reason;
    const double m = 1 + std::atof(c.rate) / 100, v = c.volatility / 100;
    const SimAge& year = AtAge(r, 60);
    EXPECT_NEAR(year.meanThen / 1000, m, 5 * v / std::sqrt(paths));
    const double sigma = std::sqrt(std::log1p(v * v / (m * m)));
    const double z95 = 1.6448536269514722;
    const double measured = std::log(year.then[6] / year.then[0]) / (2 * z95);
    EXPECT_NEAR(measured, sigma, 0.03 * sigma);
  }
}

// Through the engine's own draws: the yearly inflation of many lognormal paths
// around the plan's 3 %, with the spread, autocorrelation and correlation to
// the return asked for; the alternate inflation 1 point above it, as the plan has.
TEST(SimulateRules, VaryingInflationHasTheSpreadAutocorrelationAndCorrelationAskedFor) {
  const SimPlan plan = PrepareSimPlan(LumpSum("1000", "65", "5", "3", "4"));
  struct Case {
    double sd, phi, c;
  };
  const Case cases[] = {{2, 0.6, 0.5}, {1.5, -0.4, -0.6}};
  for (const Case& k : cases) {
    SCOPED_TRACE("phi " + std::to_string(k.phi));
    SimOptions o;
    o.method = SimMethod::Lognormal;
    o.volatilityPct = 15;
    o.varyInflation = true;
    o.inflationSdPct = k.sd;
    o.inflationAutocorrelation = k.phi;
    o.inflationCorrelation = k.c;
    o.seed = 9;
    o.successAge = 100;
    double dd = 0, lag = 0, lagBase = 0, x = 0, xx = 0, xd = 0, n = 0;
    for (int path = 0; path < 3000; ++path) {
      const SimPathRates rates = DrawnPathRates(plan, o, path);
      ASSERT_TRUE(rates.reason.empty()) << rates.reason;
      ASSERT_EQ(rates.firstAge, 60);
      double previous = 0;
      for (std::size_t t = 0; t < rates.inflationPct.size(); ++t) {
        const double d = (rates.inflationPct[t] - 3) / 100;
        const double g = std::log1p(rates.interestPct[t] / 100);  // a linear function of the return's normal draw
        ASSERT_NEAR(rates.altInflationPct[t] - rates.inflationPct[t], 1, 1e-9);
        dd += d * d;
        x += g;
        xx += g * g;
        xd += g * d;
        n += 1;
        if (t > 0) {
          lag += d * previous;
          lagBase += previous * previous;
        }
        previous = d;
      }
    }
    const double sd = std::sqrt(dd / n);
    const double gMean = x / n;
    const double correlation = (xd / n) / (sd * std::sqrt(xx / n - gMean * gMean));
    EXPECT_NEAR(sd, k.sd / 100, 0.03 * k.sd / 100);
    EXPECT_NEAR(lag / lagBase, k.phi, 0.03);
    EXPECT_NEAR(correlation, k.c, 0.03);
  }
}

// 1,200 a year of alternate expenses from 10,000 while prices rise 10 % a
// year: at 61 they have risen by 10 % and the plan's spread of the alternate
// inflation over the regular one.
TEST(SimulateRules, TheAlternateInflationKeepsThePlansSpreadOverTheRegularOne) {
  struct Case {
    const char* inf;
    const char* altInf;
    double at61;
  };
  const Case cases[] = {
      {"2", "5", 8800 - 1200 * 1.13},
      {"5", "2", 8800 - 1200 * 1.07},
      {"4", "4", 8800 - 1200 * 1.10},
  };
  for (const Case& c : cases)
    for (SimMethod m : {SimMethod::Historical, SimMethod::Bootstrap}) {
      SCOPED_TRACE(std::string(c.inf) + " and " + c.altInf + " " + std::string(MethodName(m)));
      SimOptions o = HistoricalOn(Flat(2, 0, 0, 0.10), 61);
      o.method = m;
      o.block = 1;
      o.paths = 20;
      const SimResult r = Simulate(PrepareSimPlan(LumpSum("10000", "60", "", c.inf, c.altInf, "", "100")), o);
      ASSERT_TRUE(r.computable) << r.reason;
      EXPECT_NEAR(AtAge(r, 60).then[3], 8800, 1e-6);
      EXPECT_NEAR(AtAge(r, 61).then[3], c.at61, 1e-6);
    }
}

// 1,000 kept while prices rise 10 % a year: in today's dollars it is 1,000 at
// the first projected age and 1,000 / 1.1^k k years later.
TEST(SimulateRules, TheDeflatorIsOneAtTheFirstProjectedAgeAndGrowsFromTheNextYear) {
  BasicPlanRecord fixed = BasicLumpSum(60, 62, 0);
  fixed.UseFixedNW = 1;
  fixed.RetFixedNW = 1000;
  struct Case {
    const char* what;
    SimPlan plan;
    int first;
  };
  const Case cases[] = {
      {"advanced", PrepareSimPlan(LumpSum("1000")), 60},
      {"basic", PrepareSimPlan(BasicLumpSum(60, 70, 1000)), 60},
      {"basic with a fixed retirement net worth", PrepareSimPlan(fixed), 62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SimResult r = Simulate(c.plan, HistoricalOn(Flat(3, 0, 0, 0.10), c.first + 2));
    ASSERT_TRUE(r.computable) << r.reason;
    ASSERT_EQ(r.firstAge, c.first);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(AtAge(r, c.first + k).then[3], 1000, 1e-9);
      EXPECT_NEAR(AtAge(r, c.first + k).today[3], 1000 / std::pow(1.1, k), 1e-9) << "year " << k;
    }
  }
}

// A Basic Plan at 60 saving 1,200 a year and spending 1,200 a year from the
// retirement age, over three years without returns or inflation.
TEST(SimulateRules, TheEarliestRetirementAgeMayBeTheCurrentAge) {
  struct Case {
    double nw;
    int earliest;
  };
  const Case cases[] = {
      {10000, 60},  // lasts from today
      {2000, 61},   // 800 left at 60, then nothing at 61; a year of saving more lasts
      {100, 62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nw);
    BasicPlanRecord B = BasicLumpSum(60, 65, c.nw);
    B.PreSavings = 100;
    B.RetExpenses = 100;
    SimOptions o = HistoricalOn(Flat(3, 0, 0, 0), 62);
    o.solve = true;
    o.targetPct = 100;
    const SimResult r = Simulate(PrepareSimPlan(B), o);
    ASSERT_TRUE(r.computable && r.solve) << r.reason;
    ASSERT_TRUE(r.solve->earliestRetirementAge) << r.solve->reason;
    EXPECT_EQ(*r.solve->earliestRetirementAge, c.earliest);
  }
}

// A year's spending that takes the lump sum exactly to 0 at the bound: the
// solve's spending is below it, by less than a cent a month however large.
TEST(SimulateRules, TheSolvedSpendingIsWithinACentAMonthBelowTheBound) {
  struct Case {
    const char* nw;
    const char* monthly;
    double bound;
  };
  const Case cases[] = {{"12000", "500", 1000}, {"1200000000", "50000000", 1e8}, {"12000000000", "900000000", 1e9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nw);
    SimOptions o = HistoricalOn(Flat(1, 0, 0, 0), 60);
    o.solve = true;
    o.targetPct = 100;
    const SimResult r = Simulate(PrepareSimPlan(LumpSum(c.nw, "60", "", "", "", c.monthly)), o);
    ASSERT_TRUE(r.computable && r.solve) << r.reason;
    ASSERT_TRUE(r.solve->factor) << r.solve->reason;
    const double spending = r.solve->monthlySpendingToday;
    EXPECT_LT(spending, c.bound);
    EXPECT_LE(c.bound - spending, 0.01);
  }
}

TEST(SimulateRules, OptionRangesIncludeTheirEdgesAsStated) {
  struct Case {
    const char* what;
    void (*edit)(SimOptions&);
    bool accepted;
  };
  const Case cases[] = {
      {"block 1", [](SimOptions& o) { o.block = 1; }, true},
      {"block 100", [](SimOptions& o) { o.block = 100; }, true},
      {"block 101", [](SimOptions& o) { o.block = 101; }, false},
      {"autocorrelation -1", [](SimOptions& o) { o.inflationAutocorrelation = -1; }, false},
      {"autocorrelation 1", [](SimOptions& o) { o.inflationAutocorrelation = 1; }, false},
      {"autocorrelation -0.999", [](SimOptions& o) { o.inflationAutocorrelation = -0.999; }, true},
      {"autocorrelation 0.999", [](SimOptions& o) { o.inflationAutocorrelation = 0.999; }, true},
      {"correlation -1", [](SimOptions& o) { o.inflationCorrelation = -1; }, true},
      {"correlation 1", [](SimOptions& o) { o.inflationCorrelation = 1; }, true},
      {"correlation above 1", [](SimOptions& o) { o.inflationCorrelation = 1.001; }, false},
      {"paths 1", [](SimOptions& o) { o.paths = 1; }, true},
      {"paths at the most", [](SimOptions& o) { o.paths = kMaxPaths; }, true},
      {"paths above the most", [](SimOptions& o) { o.paths = kMaxPaths + 1; }, false},
      {"stocks 0 and 100", [](SimOptions& o) { o.stocksPct = 0, o.stocksInRetirementPct = 100; }, true},
      {"volatility 200", [](SimOptions& o) { o.volatilityPct = 200; }, true},
      {"inflation spread 100", [](SimOptions& o) { o.inflationSdPct = 100; }, true},
      {"success age 1", [](SimOptions& o) { o.successAge = 1; }, true},
      {"success age 100", [](SimOptions& o) { o.successAge = 100; }, true},
      {"target 100", [](SimOptions& o) { o.targetPct = 100; }, true},
      {"threads 1024", [](SimOptions& o) { o.threads = 1024; }, true},
      {"threads 1025", [](SimOptions& o) { o.threads = 1025; }, false},
  };
  for (const Case& c : cases) {
    SimOptions o;
    c.edit(o);
    EXPECT_EQ(ValidateSimOptions(o).empty(), c.accepted) << c.what << ": " << ValidateSimOptions(o);
  }
  // A block of the whole history, 100 years of it, runs.
  SimOptions o = HistoricalOn(Flat(100, 0.05, 0.03, 0.02), 62);
  o.method = SimMethod::Bootstrap;
  o.block = 100;
  o.paths = 10;
  EXPECT_TRUE(Simulate(PrepareSimPlan(LumpSum("1000")), o).computable);
}

// The formula's own lower end comes out a rounding above 0 for some counts.
TEST(SimulateRules, TheIntervalOfNoSuccessesStartsAtExactlyZero) {
  for (std::int64_t n : {1, 11, 22, 27, 44, 47, 54, 77, 1000}) EXPECT_EQ(WilsonInterval(0, n).low, 0.0) << n;
  // And a run where every path fails: 11 of them.
  SimOptions o;
  o.method = SimMethod::Lognormal;
  o.paths = 11;
  o.successAge = 62;
  o.floor = 1e6;
  const SimResult r = Simulate(PrepareSimPlan(LumpSum("1000")), o);
  ASSERT_TRUE(r.computable) << r.reason;
  ASSERT_EQ(r.successes, 0);
  EXPECT_EQ(r.success.low, 0.0);
}

// Bins of one key range each, holding the values given (one of them the
// bin's last key): every rank, the last of each bin included, is found where
// a sort puts it, whether the bins are gathered at once or split down to
// single keys first.
TEST(SimulateRules, ARankOnABinsUpperEdgeBelongsToThatBin) {
  struct Case {
    std::vector<std::vector<double>> bins;  // the values of each bin: [1, 2), [2, 3), ...
  };
  const Case cases[] = {
      {{{1.5, 1.25, std::nextafter(2.0, 0.0)}, {2.5, 2.5}, {3.5, 3.25, 3.75, 3.125}}},
      {{{1.5}, {2.5}, {3.5}}},
      {{{}, {2.5, 2.75, 2.25, 2.875, 2.125}, {}, {4.5, 4.25}}},
  };
  struct Limits {
    std::size_t gather, refine;
  };
  const Limits limits[] = {{1 << 20, 1024}, {1, 2}};
  for (const Case& c : cases)
    for (const Limits& l : limits) {
      SCOPED_TRACE("bins " + std::to_string(c.bins.size()) + " gather " + std::to_string(l.gather));
      std::vector<double> values;
      BinPlan first(1);
      first.AddCounted(OrderedKey(0.0), OrderedKey(1.0) - 1, 1);
      for (std::size_t b = 0; b < c.bins.size(); ++b) {
        const double lo = 1.0 + static_cast<double>(b);
        const bool last = b + 1 == c.bins.size();
        first.AddCounted(OrderedKey(lo), last ? ~std::uint64_t{0} : OrderedKey(lo + 1) - 1, 1);
        values.insert(values.end(), c.bins[b].begin(), c.bins[b].end());
      }
      first.EndColumn();
      ASSERT_EQ(first.Bins(), c.bins.size() + 1);
      std::vector<std::size_t> ranks(values.size());
      for (std::size_t i = 0; i < ranks.size(); ++i) ranks[i] = i;
      BinSink counted(first, 1);
      counted.Take(0, values.data(), values.size(), 0);
      RankSearch search(first, counted.SummedCounts(), ranks);
      for (int pass = 0; pass < 200 && !search.Done(); ++pass) {
        const BinPlan next = search.NextPass(l.gather, l.refine, 1 << 16);
        BinSink sink(next, 1);
        sink.Take(0, values.data(), values.size(), 0);
        search.Absorb(next, sink);
      }
      ASSERT_TRUE(search.Done());
      ASSERT_FALSE(search.Failed());
      std::vector<double> sorted = values;
      std::sort(sorted.begin(), sorted.end());
      for (std::size_t i = 0; i < ranks.size(); ++i) EXPECT_EQ(FromOrderedKey(search.Key(0, i)), sorted[i]) << i;
    }
}

}  // namespace
}  // namespace fundscape
