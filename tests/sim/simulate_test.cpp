// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "model/advanced_calc.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"
#include "model/projection.h"
#include "sim/simulate_limits.h"
#include "../model/plan_test_helpers.h"

namespace fundscape {
namespace {

using testing::PlanWith;

// A balance of 1 at 65 and a spending of 0.04 a year: the convention of the
// reference table beside the returns data.
AdvancedPlanRecord FourPercentPlan() {
  // 12 x 0.003333333333 is the 0.04 a year. Retirement stands at the current age, so the very
  // first projected year already belongs to it.
  return PlanWith({{"Current Age", "65", "", "", "", "1", "", "", "", "", "0.003333333333", ""},
                   {"Retirement", "65", "", "", "", "", "", "", "", "", "", ""}});
}

// The same stock share applies before and in retirement, so a row of the table needs one number.
// From 65, a success age of 94 makes 30 projected years, both ends counted.
SimOptions Historical(double stocks) {
  SimOptions o;
  o.method = SimMethod::Historical;
  o.stocksPct = o.stocksInRetirementPct = stocks;
  o.successAge = 94;
  return o;
}

// One stock share and what 30-year windows do at it. In each row lasting and failingCount add up
// to the 69 windows, for example 58 + 11 at 25 % stocks.
struct ReferenceRow {
  double stocks;
  int lasting;
  std::vector<int> failing;  // empty with `failingCount` for the long list
  int failingCount;
  // Percent of the starting balance spent a year. It lies below 4 in the rows where the 4 % plan
  // fails some window, and above 4 only at 75 % stocks, where none fails.
  double largestSpendingPct;
};

// The figures of us-yearly-returns.md: 30-year windows 1928..1996.
const ReferenceRow kReference[] = {
    {100, 67, {1929, 1930}, 2, 3.6180},
    {75, 69, {}, 0, 4.0477},
    {50, 67, {1965, 1966}, 2, 3.8893},
    {25, 58, {1937, 1939, 1940, 1961, 1962, 1963, 1964, 1965, 1966, 1967, 1968}, 11, 3.5756},
    {0, 28, {}, 41, 2.5366},
};

// Runs the 4 % plan at each stock share and compares both answers of one run: which windows fail
// at the planned spending, and the largest spending at which none does.
TEST(Simulate, HistoricalWindowsReproduceTheReferenceTable) {
  const SimPlan plan = PrepareSimPlan(FourPercentPlan());
  for (const ReferenceRow& row : kReference) {
    SCOPED_TRACE("stocks " + std::to_string(row.stocks));
    SimOptions o = Historical(row.stocks);
    o.solve = true;
    // At 100 % every window has to last, so the solved factor is set by the worst starting year
    // alone.
    o.targetPct = 100;
    const SimResult r = Simulate(plan, o);
    ASSERT_TRUE(r.computable) << r.reason;
    // The built-in data has 98 years, and a window takes 30 of them: 98 - 30 + 1 = 69 starts, the
    // last in 1996.
    EXPECT_EQ(r.paths, 69);
    EXPECT_EQ(r.successes, row.lasting);
    ASSERT_TRUE(r.windows);
    EXPECT_EQ(r.windows->firstStart, 1928);
    EXPECT_EQ(r.windows->lastStart, 1996);
    EXPECT_EQ(static_cast<int>(r.windows->failedStarts.size()), row.failingCount);
    // The row for 0 % stocks gives a count of 41 and no years, so there only the count above is
    // compared. An empty list with a count of 0 is a real expectation and is compared.
    if (!row.failing.empty() || row.failingCount == 0) {
      EXPECT_EQ(r.windows->failedStarts, row.failing);
    }
    ASSERT_TRUE(r.solve && r.solve->factor) << (r.solve ? r.solve->reason : "");
    // The balance is 1, so twelve months of spending times 100 is the percentage itself. The
    // tolerance is a little over half a unit in the table's fourth decimal, which leaves room for
    // its rounding.
    EXPECT_NEAR(12 * r.solve->monthlySpendingToday * 100, row.largestSpendingPct, 0.00006);
  }
}

// Feeds one window's rates straight to the projection and follows the first three years by their
// balances, so a wrong order of return, inflation and spending shows up here even if the success
// counts still agree.
TEST(Simulate, The1966WindowFollowsTheReferenceBalances) {
  // The path the historical method gives window 1966 at 75/25, through the seam.
  const PreparedAdvanced P = PrepareAdvanced(FourPercentPlan());
  const auto& years = BuiltInReturns().years;
  // All of these are indexed by age, not by year of the path. The projection has to fill end and
  // deflator, which start without values.
  double interest[kAges], inflation[kAges], alt[kAges], end[kAges], deflator[kAges];
  // The plan's own rates are copied first, so ages outside 65 to 94 hold defined values when the
  // loop below replaces only the window's years.
  std::copy(P.interestPct, P.interestPct + kAges, interest);
  std::copy(P.inflationPct, P.inflationPct + kAges, inflation);
  std::copy(P.altInflationPct, P.altInflationPct + kAges, alt);
  // The search has no end check: it relies on the built-in table holding 1966 and, from there, the
  // 30 years the loop reads.
  std::size_t k = 0;
  while (years[k].year != 1966) ++k;
  for (int a = 65; a <= 94; ++a) {
    // Age 65 takes 1966, age 66 takes 1967, and so on to 1995 at 94.
    const YearReturns& y = years[k + static_cast<std::size_t>(a - 65)];
    // The table holds fractions and the projection takes percent, hence the factor 100. Mixing
    // year by year with fixed shares means the portfolio is brought back to 75/25 each year.
    interest[a] = 100 * (0.75 * y.stocks + 0.25 * y.bonds);
    // Both inflation rates get the historical figure, so an expense rises the same whichever of
    // the two it follows.
    inflation[a] = alt[a] = 100 * y.inflation;
  }
  ProjectAdvancedPath(P, {interest, inflation, alt}, 94, 1.0, {end, deflator});
  EXPECT_NEAR(interest[65] / 100, -0.067500, 1e-9);
  EXPECT_NEAR(interest[66] / 100, 0.174550, 1e-9);
  EXPECT_NEAR(interest[67] / 100, 0.089250, 1e-9);
  // The year's spending in then-dollars: 0.04 has grown by the factor 1.0304 at 66 and by about
  // 1.0790 at 67.
  EXPECT_NEAR(0.04 * deflator[66], 0.041216, 1e-6);
  EXPECT_NEAR(0.04 * deflator[67], 0.043161, 1e-6);
  // The return is earned on the whole balance and the spending comes off afterwards: 1 x 0.9325 -
  // 0.04 = 0.8925. The next year gives 0.8925 x 1.17455 - 0.041216 = 1.007070.
  EXPECT_NEAR(end[65], 0.892500, 1e-6);
  EXPECT_NEAR(end[66], 1.007070, 1e-6);
  EXPECT_NEAR(end[67], 1.053789, 1e-6);
}

// From age 1 to 100 is 100 years with both ends counted, two more than the data has. The run must
// answer with a reason instead of using a shorter window.
TEST(Simulate, NoWindowFittingIsNotComputable) {
  const SimPlan plan = PrepareSimPlan(PlanWith({{"Current Age", "1", "5", "2", "2", "100", "", "", "", "", "", ""}}));
  SimOptions o;
  o.successAge = 100;
  const SimResult r = Simulate(plan, o);
  EXPECT_FALSE(r.computable);
  EXPECT_EQ(r.reason, "the data covers 98 years, the plan needs 100");
}

// A block as long as the history has one place to start: every bootstrap path
// is then the one historical window.
TEST(Simulate, BootstrapBlocksKeepHistoryInOrder) {
  auto table = std::make_shared<ReturnsTable>();
  // A fixed seed makes the same table on each run.
  std::mt19937_64 dice(5);
  for (int y = 0; y < 36; ++y) {
    const double u = static_cast<double>(dice() % 1000) / 1000;
    // One draw moves all the varying columns: stocks run from -10 % to just under 20 % while
    // inflation falls from 5 % towards 1 %. Because the years differ, taking them out of order
    // would change the balances compared below.
    table->years.push_back({1950 + y, 0.3 * u - 0.1, 0.02 + 0.05 * u, 0.03, 0.01 + 0.04 * (1 - u)});
  }
  const SimPlan plan = PrepareSimPlan(PlanWith({{"Current Age", "60", "5", "2", "2", "400000", "", "", "", "", "2000", ""},
                                                {"Retirement", "60", "", "", "", "", "", "", "", "", "", ""}}));
  SimOptions o;
  o.returns = table;
  // 60 to 95 is 36 years, exactly the length of the table, so the historical method has a single
  // window.
  o.successAge = 95;
  const SimResult historical = Simulate(plan, o);
  ASSERT_TRUE(historical.computable) << historical.reason;
  ASSERT_EQ(historical.paths, 1);
  o.method = SimMethod::Bootstrap;
  o.block = 36;
  o.paths = 20;
  const SimResult bootstrap = Simulate(plan, o);
  ASSERT_TRUE(bootstrap.computable) << bootstrap.reason;
  // The 20 paths are copies of one window, so either all of them last or none does.
  EXPECT_EQ(bootstrap.successes, 20 * historical.successes);
  for (std::size_t i = 0; i < bootstrap.ages.size(); ++i) {
    // With identical paths each percentile is that one path's balance, so the figures must be
    // equal to the last bit and need no tolerance.
    EXPECT_EQ(bootstrap.ages[i].then, historical.ages[i].then);
    EXPECT_EQ(bootstrap.ages[i].today, historical.ages[i].today);
  }
  // One year more than the table holds: no block fits, and the run reports that instead of
  // wrapping round.
  o.block = 37;
  EXPECT_EQ(Simulate(plan, o).reason, "the data covers 36 years, a block needs 37");
}

// Without volatility every path is the plan's own projection.
TEST(Simulate, ZeroVolatilityLognormalIsTheDeterministicProjection) {
  AdvancedPlanRecord A;
  Example2(A);
  // The reference figures come from the plain calculators, which fill Years in the records; the
  // simulation gets the same plans below.
  CalculateAdvanced(A);
  BasicPlanRecord B;
  ResetBasic(B);
  CalculateBasic(B);
  SimOptions o;
  o.method = SimMethod::Lognormal;
  o.volatilityPct = 0;
  o.paths = 50;
  o.successAge = 100;
  const SimResult ra = Simulate(PrepareSimPlan(A), o);
  const SimResult rb = Simulate(PrepareSimPlan(B), o);
  ASSERT_TRUE(ra.computable && rb.computable);
  for (const SimAge& a : ra.ages)
    for (std::size_t p = 0; p < 7; ++p) {
      // Fifty equal paths put the same value in all seven percentiles. The plus sign hands the
      // macro a plain value, as it would otherwise take the record's field by reference.
      ASSERT_EQ(a.then[p], +A.Years[a.age].EndNW) << a.age;
      ASSERT_EQ(a.today[p], A.Years[a.age].EndNW / A.Years[a.age].InfFactor) << a.age;
    }
  // The Basic Plan is compared with a relative tolerance, not exactly. Where the balance is 0 the
  // tolerance is 0 too, so there the two must agree fully.
  for (const SimAge& a : rb.ages)
    for (std::size_t p = 0; p < 7; ++p) ASSERT_NEAR(a.then[p], +B.Years[a.age].EndNW, 1e-9 * B.Years[a.age].EndNW);
  // Example 2 runs out at 95, the default Basic Plan at 89: every path fails there.
  EXPECT_EQ(ra.successes, 0);
  // The map goes from the age at which money runs out to the number of paths failing there, so all
  // 50 paths stand under one age.
  EXPECT_EQ(ra.failureAges, (std::map<int, int>{{95, 50}}));
  EXPECT_EQ(rb.failureAges, (std::map<int, int>{{89, 50}}));
}

// A lump sum earning lognormal returns: the mean of a product of independent
// factors is the product of their means.
TEST(Simulate, LumpSumMeanMatchesTheClosedForm) {
  const SimPlan plan = PrepareSimPlan(PlanWith({{"Current Age", "60", "5", "0", "0", "1000", "", "", "", "", "", ""}}));
  SimOptions o;
  o.method = SimMethod::Lognormal;
  o.volatilityPct = 20;
  o.paths = 20000;
  o.successAge = 90;
  const SimResult r = Simulate(plan, o);
  ASSERT_TRUE(r.computable);
  // The years 60 to 90, both counted: 31 independent growth factors.
  const int years = 31;
  const double m = 1.05, v = 0.20;
  const double mean = 1000 * std::pow(m, years);
  // The mean square of one factor is its mean squared plus its variance. Independent factors
  // multiply here as well, and 1e6 is the starting 1,000 squared.
  const double second = 1e6 * std::pow(m * m + v * v, years);
  // The standard deviation of one final balance, divided by the root of the number of paths. Three
  // of these let ordinary sampling noise pass while a shifted mean does not.
  const double standardError = std::sqrt((second - mean * mean) / o.paths);
  EXPECT_NEAR(r.ages.back().meanThen, mean, 3 * standardError);
  // And the median of a lognormal: exp of the summed mu.
  const double sigma2 = std::log1p(v * v / (m * m));
  // Taking off half the variance turns the mean growth of 5 % into the median growth. Over 31
  // years that gives about 2,612, against a mean of about 4,538, so mixing up the two would be
  // plain to see.
  const double median = 1000 * std::exp(years * (std::log(m) - sigma2 / 2));
  // Index 3 is the middle of the seven percentiles. The 3 % is for sampling noise.
  EXPECT_NEAR(r.ages.back().then[3], median, 0.03 * median);
}

// Fixes everything except method and threads, the seed included, so two results can differ only by
// what the caller changes.
SimResult RunWith(const SimPlan& plan, SimMethod method, int threads, bool solve = true) {
  SimOptions o;
  o.method = method;
  o.paths = 3000;
  o.seed = 77;
  o.threads = threads;
  o.solve = solve;
  o.varyInflation = true;
  return Simulate(plan, o);
}

// Compares results exactly, floating-point figures included, since the engine is expected to give
// the same bits and not just close values. The partial flag is left out on purpose of use: reports
// of a running simulation are compared with finished runs. A failing ASSERT leaves only this
// helper, not the calling test.
void ExpectSame(const SimResult& a, const SimResult& b) {
  // Two runs that could not be computed would otherwise agree on their empty figures and pass.
  ASSERT_TRUE(a.computable && b.computable);
  EXPECT_EQ(a.successes, b.successes);
  EXPECT_EQ(a.failureAges, b.failureAges);
  ASSERT_EQ(a.ages.size(), b.ages.size());
  for (std::size_t i = 0; i < a.ages.size(); ++i) {
    EXPECT_EQ(a.ages[i].then, b.ages[i].then);
    EXPECT_EQ(a.ages[i].today, b.ages[i].today);
    EXPECT_EQ(a.ages[i].solvent, b.ages[i].solvent);
    EXPECT_EQ(a.ages[i].meanThen, b.ages[i].meanThen);
    EXPECT_EQ(a.ages[i].meanToday, b.ages[i].meanToday);
  }
  EXPECT_EQ(a.paths, b.paths);
  EXPECT_EQ(a.success.low, b.success.low);
  // Both must have the part or both lack it; only then is it read.
  ASSERT_EQ(a.windows.has_value(), b.windows.has_value());
  if (a.windows) {
    EXPECT_EQ(a.windows->failedStarts, b.windows->failedStarts);
  }
  ASSERT_EQ(a.solve.has_value(), b.solve.has_value());
  if (a.solve) {
    EXPECT_EQ(a.solve->factor, b.solve->factor);
    EXPECT_EQ(a.solve->earliestRetirementAge, b.solve->earliestRetirementAge);
  }
}

TEST(Simulate, GivesTheSameResultOnAnyNumberOfThreads) {
  AdvancedPlanRecord A;
  Example2(A);
  BasicPlanRecord B;
  ResetBasic(B);
  for (const SimPlan& plan : {PrepareSimPlan(A), PrepareSimPlan(B)})
    for (SimMethod m : {SimMethod::Bootstrap, SimMethod::Lognormal, SimMethod::Historical}) {
      SCOPED_TRACE(std::string(MethodName(m)));
      // The single-threaded run is the reference. Seven threads cannot share 3,000 paths evenly,
      // so uneven portions are covered too.
      const SimResult one = RunWith(plan, m, 1);
      ExpectSame(one, RunWith(plan, m, 7));
      ExpectSame(one, RunWith(plan, m, 0));
    }
}

TEST(Simulate, AKeptWorkspaceChangesNothing) {
  AdvancedPlanRecord A;
  Example2(A);
  const SimPlan plan = PrepareSimPlan(A);
  SimWorkspace workspace;
  SimOptions big;
  big.method = SimMethod::Lognormal;
  big.paths = 2000;
  SimOptions small = big;
  small.paths = 700;
  small.successAge = 80;
  // The big run goes first so that the next one finds buffers larger than it needs, still holding
  // the old values. In the other order stale data would not be put to the test.
  ExpectSame(Simulate(plan, big, {}, {}, {}, &workspace), Simulate(plan, big));
  ExpectSame(Simulate(plan, small, {}, {}, {}, &workspace), Simulate(plan, small));  // in the bigger buffers
  // Read after the small run, so it also shows that the capacity of at least 264,000 was not cut
  // back.
  EXPECT_GE(workspace.capacity, 2u * 2000 * 66);
}

// Random plans of a few lines with a spending that sometimes fails.
AdvancedPlanRecord RandomPlan(std::mt19937_64& dice) {
  // Both ends are included, so pick(1, 4) gives 1, 2, 3 or 4; hi must not be below lo.
  const auto pick = [&](int lo, int hi) { return std::to_string(lo + static_cast<int>(dice() % (hi - lo + 1))); };
  std::vector<testing::LineTexts> lines;
  std::vector<std::string> keep;  // the views below point into these
  // Short strings keep their characters inside the string object, so a growing vector would move
  // them and leave the views dangling. A plan makes at most 7 + 5 + 2 x 3 = 18 strings, well
  // within 64.
  keep.reserve(64);
  const auto s = [&](std::string t) -> std::string_view { return keep.emplace_back(std::move(t)); };
  // A braced list is evaluated from left to right, so the draws come in a fixed order and a seed
  // gives the same plan with any compiler.
  lines.push_back({"Current Age", s(pick(25, 60)), s(pick(2, 8)), s(pick(1, 4)), s(pick(1, 5)), s(pick(0, 400000)),
                   "", s(pick(0, 5000)), "", "", s(pick(500, 4000)), ""});
  lines.push_back({"Retirement", s(pick(55, 70)), s(pick(2, 6)), "", "", "", s(pick(0, 2500)), "0", "", "",
                   s(pick(1000, 6000)), s(pick(0, 800))});
  // None, one or two events at ages 30 to 90, which may fall before or after the retirement drawn
  // above.
  for (int n = static_cast<int>(dice() % 3); n > 0; --n)
    lines.push_back({"Event", s(pick(30, 90)), "", "", "", s(pick(0, 50000)), "", "", "", s(pick(0, 80000)), "", ""});
  return PlanWith(lines);
}

// Both plans run on the same options and so on the same seed. The comparison is between equal sets
// of paths, and a higher count after the raise cannot be put down to luck.
TEST(Simulate, RaisingAnExpenseNeverRaisesTheSuccessRate) {
  std::mt19937_64 dice(4242);
  for (int round = 0; round < 40; ++round) {
    AdvancedPlanRecord A = RandomPlan(dice);
    AdvancedPlanRecord more = A;
    // Raise one expense the plan gives: a monthly, an alternate or a lump sum.
    std::vector<char*> given;
    for (int i = 1; i <= 5; ++i)
      for (char* f : {more.Lines[i].Exp, more.Lines[i].AltExp, more.Lines[i].LumpExp})
        if (f[0] != '\0') given.push_back(f);
    // The current-age line has a monthly expense in each random plan, so there is something to
    // pick; the modulo below needs a list that is not empty.
    ASSERT_FALSE(given.empty());
    char* field = given[dice() % given.size()];
    // Adds 1 to 5,000, so the expense really rises even from 0.
    const double raised = std::atof(field) + 1 + static_cast<double>(dice() % 5000);
    // The pointer leads into the copy, so the original plan keeps its expense. The largest
    // possible value is 85,000, which fits easily.
    std::snprintf(field, 15, "%.0f", raised);
    for (SimMethod m : {SimMethod::Historical, SimMethod::Bootstrap, SimMethod::Lognormal}) {
      SimOptions o;
      o.method = m;
      o.paths = 400;
      o.varyInflation = round % 2 == 0;
      const SimResult before = Simulate(PrepareSimPlan(A), o);
      const SimResult after = Simulate(PrepareSimPlan(more), o);
      ASSERT_TRUE(before.computable && after.computable) << before.reason;
      // Equal counts are fine: a small raise need not break a further path.
      ASSERT_LE(after.successes, before.successes) << "round " << round << " " << MethodName(m);
    }
  }
}

TEST(Simulate, SolvedSpendingIsTheLargestThatReachesTheTarget) {
  BasicPlanRecord B;
  ResetBasic(B);
  SimOptions o;
  o.method = SimMethod::Lognormal;
  o.paths = 2000;
  o.solve = true;
  o.targetPct = 80;
  const SimResult r = Simulate(PrepareSimPlan(B), o);
  ASSERT_TRUE(r.solve && r.solve->factor) << r.solve->reason;
  const double spending = r.solve->monthlySpendingToday;
  // The factor scales the plan's retirement expenses of 3,000 a month, so 0.9 would mean 2,700.
  EXPECT_NEAR(spending, *r.solve->factor * 3000, 1e-6);
  // Checks the answer without the solver: the spending is written into a fresh plan and simulated
  // on the same paths.
  const auto rateWith = [&](double monthly) {
    BasicPlanRecord C = B;
    C.RetExpenses = monthly;
    SimOptions plain = o;
    plain.solve = false;
    return Simulate(PrepareSimPlan(C), plain).success.rate;
  };
  // Brackets the answer: the solved spending reaches 80 %, that is 1,600 of the 2,000 paths, and
  // one dollar a month more already misses it.
  EXPECT_GE(rateWith(spending), 0.8);
  EXPECT_LT(rateWith(spending + 1), 0.8);

  ASSERT_TRUE(r.solve->earliestRetirementAge);
  const int age = *r.solve->earliestRetirementAge;
  const auto rateRetiringAt = [&](int retAge) {
    BasicPlanRecord C = B;
    C.RetAge = retAge;
    SimOptions plain = o;
    plain.solve = false;
    return Simulate(PrepareSimPlan(C), plain).success.rate;
  };
  // The same bracket for the age, with one year as the step.
  EXPECT_GE(rateRetiringAt(age), 0.8);
  EXPECT_LT(rateRetiringAt(age - 1), 0.8);
}

// A window drawing then-dollars skips the rest; what it keeps is the same.
TEST(Simulate, SkippingTodaysFiguresAndTheRetirementAgeChangesNothingElse) {
  BasicPlanRecord B;
  ResetBasic(B);
  const SimPlan plan = PrepareSimPlan(B);
  for (SimMethod m : {SimMethod::Historical, SimMethod::Bootstrap, SimMethod::Lognormal}) {
    SCOPED_TRACE(std::string(MethodName(m)));
    SimOptions full;
    full.method = m;
    full.paths = 1500;
    full.solve = true;
    full.targetPct = 80;
    SimOptions lean = full;
    // Two separate savings: no figures in today's dollars, and no search for the retirement age.
    // The spending solve stays on and must give the same factor.
    lean.todayFigures = false;
    lean.solveRetirementAge = false;
    const SimResult a = Simulate(plan, full);
    const SimResult b = Simulate(plan, lean);
    ASSERT_TRUE(a.computable && b.computable) << a.reason;
    EXPECT_EQ(a.successes, b.successes);
    EXPECT_EQ(a.failureAges, b.failureAges);
    ASSERT_EQ(a.ages.size(), b.ages.size());
    for (std::size_t i = 0; i < a.ages.size(); ++i) {
      EXPECT_EQ(a.ages[i].then, b.ages[i].then) << "age " << a.ages[i].age;
      EXPECT_EQ(a.ages[i].meanThen, b.ages[i].meanThen);
      EXPECT_EQ(a.ages[i].solvent, b.ages[i].solvent);
      // Skipped figures read as 0, so a reader of a lean result cannot take them for computed ones
      // by their type alone.
      EXPECT_EQ(b.ages[i].meanToday, 0.0);
    }
    ASSERT_TRUE(a.solve && b.solve);
    EXPECT_EQ(a.solve->factor, b.solve->factor);
    EXPECT_EQ(a.solve->monthlySpendingToday, b.solve->monthlySpendingToday);
    EXPECT_TRUE(a.solve->earliestRetirementAge.has_value());
    EXPECT_FALSE(b.solve->earliestRetirementAge.has_value());
  }
}

TEST(Simulate, SolveSaysWhyWhenNoFactorReachesTheTarget) {
  // Broke at once: no spending factor helps.
  BasicPlanRecord B;
  ResetBasic(B);
  // Already retired, with no savings and no income. Scaling the expenses brings in no money, so
  // the solve has nothing to find.
  B.AgeNow = B.RetAge = 60;
  B.CurrentNW = 0;
  B.PreSavings = 0;
  B.RetIncome = 0;
  SimOptions o;
  o.method = SimMethod::Lognormal;
  o.paths = 100;
  o.solve = true;
  const SimResult r = Simulate(PrepareSimPlan(B), o);
  ASSERT_TRUE(r.solve);
  EXPECT_FALSE(r.solve->factor);
  EXPECT_FALSE(r.solve->reason.empty());
  EXPECT_FALSE(r.solve->earliestRetirementAge);
}

TEST(Simulate, ReportsTheFirstPathsEarlyAndThemExactly) {
  AdvancedPlanRecord A;
  Example2(A);
  const SimPlan plan = PrepareSimPlan(A);
  SimOptions o;
  o.method = SimMethod::Lognormal;
  o.paths = 5000;
  std::vector<SimResult> reports;
  // Reports are copied inside the callback and compared later. The 1000 is the number of paths at
  // which the first one is due.
  const SimResult full = Simulate(plan, o, {}, [&](const SimResult& partial, double) { reports.push_back(partial); },
                                  {1000, 0});
  ASSERT_GE(reports.size(), 2u);
  EXPECT_TRUE(reports[0].partial);
  EXPECT_EQ(reports[0].paths, 1000);
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GT(reports[i].paths, reports[i - 1].paths);
  EXPECT_FALSE(full.partial);
  EXPECT_EQ(full.paths, 5000);
  SimOptions first = o;
  first.paths = 1000;
  // A report must equal a finished run of just its first 1,000 paths. That holds only if a path's
  // random numbers do not depend on how many paths were asked for.
  ExpectSame(reports[0], Simulate(plan, first));
}

// Limits that send a run of a few thousand paths the way of a million: a
// small sample, and (with few bins and a small gather) passes that must split
// bins and leave some for a later pass.
SimLimits Large(int sample, std::size_t bins, std::size_t gather, std::size_t refine) {
  SimLimits l;
  // No run is small enough to keep all its values, so even 2,000 paths take the route of the large
  // ones.
  l.keepAllValues = 0;
  l.samplePaths = sample;
  l.binsPerColumn = bins;
  l.gatherKeys = gather;
  l.refineBins = refine;
  return l;
}

// One method a case: each is a long run under the sanitizers.
class LargeRuns : public ::testing::TestWithParam<SimMethod> {};

// The large route finds its percentiles by counting into bins and gathering, the ordinary one by
// keeping every value. The results must be equal, not merely near, for both kinds of plan.
TEST_P(LargeRuns, GiveTheFiguresOfKeepingEveryValue) {
  AdvancedPlanRecord A;
  Example2(A);  // runs out at 95 on its own rates: piles of zeros at the late ages
  BasicPlanRecord B;
  ResetBasic(B);
  // The first set has ample bins and room to gather. The second has 2 bins and room for 1,000
  // keys, fewer than the 2,000 values of a single age.
  const SimLimits limits[] = {Large(500, 1024, 1 << 20, 1024), Large(32, 2, 1000, 4096)};
  const SimMethod m = GetParam();
  for (const SimPlan& plan : {PrepareSimPlan(A), PrepareSimPlan(B)}) {
    SimOptions o;
    o.method = m;
    o.paths = 2000;
    o.seed = 5;
    o.solve = true;
    o.varyInflation = true;
    // Only the bootstrap case has a floor above 0, so runs with and without one are both covered.
    o.floor = m == SimMethod::Bootstrap ? 20000 : 0;
    // The retirement-age search counts paths and keeps no values: nothing of a large run's.
    o.solveRetirementAge = false;
    const SimResult kept = Simulate(plan, o);
    for (const SimLimits& l : limits) {
      SCOPED_TRACE(std::string(MethodName(m)) + " sample " + std::to_string(l.samplePaths));
      ExpectSame(SimulateWith(plan, o, l), kept);
    }
  }
}

// The method's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Simulate, LargeRuns,
                         ::testing::Values(SimMethod::Bootstrap, SimMethod::Lognormal, SimMethod::Historical),
                         [](const ::testing::TestParamInfo<SimMethod>& c) { return std::string(MethodName(c.param)); });

TEST(Simulate, LargeRunsGiveTheSameResultOnAnyNumberOfThreads) {
  AdvancedPlanRecord A;
  Example2(A);
  const SimPlan plan = PrepareSimPlan(A);
  SimOptions o;
  o.method = SimMethod::Lognormal;
  o.paths = 4000;
  o.solve = true;
  // The gather room of 3,000 is below the 4,000 paths, so the threads also have to agree across
  // several passes.
  const SimLimits l = Large(64, 2, 3000, 4096);
  o.threads = 1;
  const SimResult one = SimulateWith(plan, o, l);
  for (int threads : {3, 0}) {
    o.threads = threads;
    ExpectSame(SimulateWith(plan, o, l), one);
  }
}

TEST(Simulate, LargeRunsReportTheirFirstPathsAndEachReportExactly) {
  AdvancedPlanRecord A;
  Example2(A);
  const SimPlan plan = PrepareSimPlan(A);
  SimOptions o;
  o.method = SimMethod::Lognormal;
  o.paths = 7000;
  // After the sample of 200 the reported count grows fourfold: 800, then 3,200. The next would be
  // 12,800, beyond the 7,000 asked for, so the finished result follows instead.
  const SimLimits l = Large(200, 64, 1 << 20, 64);
  std::vector<SimResult> reports;
  const SimResult full = SimulateWith(plan, o, l, {}, [&](const SimResult& r, double) { reports.push_back(r); },
                                      {100, 0});
  // At 100 paths (the sample's), 200 (its end), then 800 and 3200.
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[0].paths, 100);
  EXPECT_EQ(reports[3].paths, 3200);
  for (const SimResult& r : reports) {
    SCOPED_TRACE(r.paths);
    EXPECT_TRUE(r.partial);
    SimOptions first = o;
    first.paths = r.paths;
    ExpectSame(r, Simulate(plan, first));
  }
  ExpectSame(full, Simulate(plan, o));
}

// Stopped from another thread at times that fall into the sample, the counting
// rounds or the passes that gather: every one ends soon, marked cancelled.
TEST(Simulate, LargeRunsStopInAnyPass) {
  AdvancedPlanRecord A;
  Example2(A);
  const SimPlan plan = PrepareSimPlan(A);
  SimOptions o;
  o.method = SimMethod::Lognormal;
  // The largest run allowed, so that it is still working when the latest stop arrives.
  o.paths = kMaxPaths;
  o.threads = 2;
  for (int afterMs : {0, 30, 150, 600}) {
    SCOPED_TRACE(afterMs);
    std::stop_source stop;
    // Sleeps in steps of a millisecond so that it can quit early. It is declared after the stop
    // source it refers to and is therefore joined before that source is destroyed.
    std::jthread stopper([&, afterMs](std::stop_token quit) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(afterMs);
      while (!quit.stop_requested() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      stop.request_stop();
    });
    const auto started = std::chrono::steady_clock::now();
    // Passes of a gather so small that the run needs many of them.
    const SimResult r = SimulateWith(plan, o, Large(2048, 256, 2000, 16), stop.get_token());
    EXPECT_TRUE(r.cancelled);
    // A generous bound: it tells a run that stops from one that works on to the end, even on a
    // slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  }
}

TEST(Simulate, StopsWhenAsked) {
  AdvancedPlanRecord A;
  Example2(A);
  SimOptions o;
  o.method = SimMethod::Lognormal;
  o.paths = kMaxPaths;
  std::stop_source stop;
  const auto started = std::chrono::steady_clock::now();
  // The stop comes from inside the first report, so the run is certain to have begun and no second
  // thread or timing is involved.
  const SimResult r = Simulate(PrepareSimPlan(A), o, stop.get_token(),
                               [&](const SimResult&, double) { stop.request_stop(); }, {1000, 0});
  EXPECT_TRUE(r.cancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

// A change that spoils one option, and a piece of the message expected for it. The edits capture
// nothing, which lets a lambda serve as a plain function pointer.
struct BadOptions {
  const char* what;
  void (*edit)(SimOptions&);
  const char* says;
};

TEST(ValidateSimOptions, NamesWhatIsWrong) {
  // The limits are tried from both sides where two exist, as with success ages 0 and 101. NAN
  // needs its own case because comparisons such as less-than are false for it, so a range test can
  // let it slip through.
  const BadOptions cases[] = {
      {"negative paths", [](SimOptions& o) { o.paths = -5; }, "number of paths"},
      {"no paths", [](SimOptions& o) { o.paths = 0; }, "number of paths"},
      {"stock share 500", [](SimOptions& o) { o.stocksPct = 500; }, "stock share must be"},
      {"retirement share negative", [](SimOptions& o) { o.stocksInRetirementPct = -1; }, "in retirement"},
      {"success age 0", [](SimOptions& o) { o.successAge = 0; }, "success age"},
      {"success age 101", [](SimOptions& o) { o.successAge = 101; }, "success age"},
      {"negative volatility", [](SimOptions& o) { o.volatilityPct = -3; }, "volatility"},
      {"autocorrelation 1", [](SimOptions& o) { o.inflationAutocorrelation = 1; }, "autocorrelation"},
      {"block 0", [](SimOptions& o) { o.block = 0; }, "block length"},
      {"negative floor", [](SimOptions& o) { o.floor = -1; }, "floor"},
      {"target 0", [](SimOptions& o) { o.targetPct = 0; }, "target"},
      {"target not a number", [](SimOptions& o) { o.targetPct = NAN; }, "target"},
      {"negative threads", [](SimOptions& o) { o.threads = -2; }, "threads"},
  };
  // The defaults are valid, so in each case below the one edited field is the only cause of the
  // message.
  EXPECT_EQ(ValidateSimOptions(SimOptions{}), "");
  for (const BadOptions& c : cases) {
    SimOptions o;
    c.edit(o);
    const std::string why = ValidateSimOptions(o);
    EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
    const SimResult r = Simulate(PrepareSimPlan(FourPercentPlan()), o);
    EXPECT_FALSE(r.computable) << c.what;
    // Simulate must refuse with the very text of the validation, so a caller that skips validating
    // still learns the reason.
    EXPECT_EQ(r.reason, why);
  }
}

}  // namespace
}  // namespace fundscape
