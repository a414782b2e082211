// SPDX-License-Identifier: GPL-3.0-or-later
// fundscape-report --simulate against a projection written out plainly here,
// from the plan's rules alone, on generated plans of both kinds. Each method
// is run where its paths are all one known path: one historical window, a
// bootstrap whose block spans that window, lognormal draws without volatility.
// A fault in the path projection then shows as a difference in dollars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/plan_records.h"
#include "report_harness.h"
#include "../storage/temp_folder.h"

namespace fundscape {
namespace {

using testing::Json;
using testing::JsonParser;
using testing::RunReport;
using testing::ShellQuote;
using testing::TempFolder;

constexpr int kTop = 100;  // the last age of every plan

// A small, fixed generator, so the plans are the same on every machine.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : rng_(seed) {}
  int Int(int lo, int hi) { return lo + static_cast<int>(rng_() % static_cast<std::uint64_t>(hi - lo + 1)); }
  bool Chance(int percent) { return Int(1, 100) <= percent; }
  // A rate in percent on a quarter-point grid: exact in single precision,
  // as the Advanced Plan carries its rates.
  double Rate(double lo, double hi) { return Int(static_cast<int>(lo * 4), static_cast<int>(hi * 4)) / 4.0; }

 private:
  std::mt19937_64 rng_;
};

// Rates of one path by age, in percent.
struct Rates {
  double interest[kTop + 1] = {};
  double inflation[kTop + 1] = {};
};

// What the output gives for each age of the path.
struct Expected {
  int first = 0;
  std::vector<double> then, today;  // from the first age on
};

// ---------------------------------------------------------------- Basic Plan

struct BasicPlan {
  int ageNow, retAge;
  double currentNW, preSavings, preInterest, preInflation;
  bool useFixed;
  double retFixedNW, retIncome, retExpenses, retInterest, retInflation;

  int First() const { return useFixed ? retAge : ageNow; }
  double OwnInterest(int a) const { return a < retAge ? preInterest : retInterest; }
  double OwnInflation(int a) const { return a < retAge ? preInflation : retInflation; }
};

BasicPlan MakeBasic(Dice& d) {
  BasicPlan p{};
  p.ageNow = d.Int(20, 70);
  p.retAge = d.Int(p.ageNow, std::min(85, p.ageNow + 40));
  p.currentNW = d.Int(0, 2000000);
  p.preSavings = d.Int(0, 4000);
  p.preInterest = d.Rate(0, 9);
  p.preInflation = d.Rate(0, 5);
  p.useFixed = d.Chance(30);
  p.retFixedNW = d.Int(100000, 3000000);
  p.retIncome = d.Int(0, 3000);
  p.retExpenses = d.Int(500, 9000);
  p.retInterest = d.Rate(0, 8);
  p.retInflation = d.Rate(0, 5);
  return p;
}

void StoreBasic(const BasicPlan& p, BasicPlanRecord& B) {
  B = BasicPlanRecord{};
  B.AgeNow = p.ageNow;
  B.RetAge = p.retAge;
  B.CurrentNW = p.currentNW;
  B.PreSavings = p.preSavings;
  B.PreInterest = p.preInterest;
  B.PreInflation = p.preInflation;
  B.UseFixedNW = p.useFixed ? 1 : 0;
  B.RetFixedNW = p.retFixedNW;
  B.RetIncome = p.retIncome;
  B.RetExpenses = p.retExpenses;
  B.RetInterest = p.retInterest;
  B.RetInflation = p.retInflation;
}

// The Basic projection with a rate for every year: the powers of the
// plan's rates become products of the years' own factors.
Expected ProjectBasic(const BasicPlan& p, const Rates& r, int last) {
  const auto grow = [&r](int from, int to) {  // (1 + inflation) over the ages from..to
    double g = 1;
    for (int y = from; y <= to; ++y) g *= 1 + r.inflation[y] / 100;
    return g;
  };
  // Retirement income and expenses in dollars of the year before retirement;
  // retiring at once takes them a year back.
  const double growth = p.retAge > p.ageNow ? grow(p.ageNow + 1, p.retAge - 1) : 1 / grow(p.ageNow, p.ageNow);
  const double incomeThen = growth * p.retIncome;
  const double expensesThen = growth * p.retExpenses;
  Expected e;
  e.first = p.First();
  double start = p.useFixed ? p.retFixedNW : p.currentNW;
  double deflator = 1;
  for (int a = e.first; a <= last; ++a) {
    if (a > e.first) deflator *= 1 + r.inflation[a] / 100;
    double income, expenses;
    if (a < p.retAge) {
      const double yearly = 12 * p.preSavings * grow(p.ageNow + 1, a);
      income = yearly + r.interest[a] * (yearly + start) / 100;  // the year's savings earn a full year
      expenses = 0;
    } else {
      const double yearly = 12 * incomeThen * grow(p.retAge, a);
      income = yearly + (yearly + start) * (r.interest[a] / 100);
      const double yearlyExp = 12 * expensesThen * grow(p.retAge + 1, a);  // a year of inflation fewer
      expenses = yearlyExp + r.inflation[a] / 100 * yearlyExp;
    }
    const double end = std::max(0.0, income + start - expenses);
    e.then.push_back(end);
    e.today.push_back(end / deflator);
    start = end;
  }
  return e;
}

// ------------------------------------------------------------- Advanced Plan

// One input line; a column it does not give is unset.
struct Line {
  std::string desc;
  int age = 0;
  std::optional<double> intPct, infPct, altInfPct, lumpInc, socSec, work, other, lumpExp, exp, altExp;
};

struct AdvancedPlan {
  int ageNow = 0, retAge = 0;
  double currentNW = 0;
  std::vector<Line> lines;  // every age once
  std::vector<int> rows;    // the grid row of each line

  // The value of a carried column at an age: that of the latest line at or
  // below the age that gives it, 0 before the first.
  double Carried(std::optional<double> Line::*column, int age) const {
    int best = -1;
    double v = 0;
    for (const Line& l : lines)
      if ((l.*column) && l.age <= age && l.age > best) best = l.age, v = *(l.*column);
    return v;
  }
  const Line* At(int age) const {
    for (const Line& l : lines)
      if (l.age == age) return &l;
    return nullptr;
  }
};

AdvancedPlan MakeAdvanced(Dice& d) {
  AdvancedPlan p;
  p.ageNow = d.Int(20, 70);
  p.retAge = d.Int(p.ageNow + 1, std::min(85, p.ageNow + 40));
  p.currentNW = d.Int(0, 1500000);
  const auto money = [&d](int hi) { return static_cast<double>(d.Int(0, hi)); };  // whole dollars: exact in single precision

  Line now;
  now.desc = d.Chance(50) ? "Now" : d.Chance(50) ? "Current Age" : "today";
  now.age = p.ageNow;
  now.lumpInc = p.currentNW;
  now.intPct = d.Rate(0, 9);
  now.infPct = d.Rate(0, 5);
  if (d.Chance(60)) now.altInfPct = d.Rate(0, 7);
  if (d.Chance(80)) now.work = money(6000);
  if (d.Chance(70)) now.exp = money(3000);
  if (d.Chance(40)) now.altExp = money(800);
  if (d.Chance(20)) now.lumpExp = money(20000);  // counts in the first year
  p.lines.push_back(now);

  Line ret;
  ret.desc = d.Chance(50) ? "Retire" : "RETIREMENT";
  ret.age = p.retAge;
  ret.work = 0;
  if (d.Chance(70)) ret.socSec = money(2500);
  if (d.Chance(70)) ret.exp = money(7000);
  if (d.Chance(40)) ret.intPct = d.Rate(0, 7);
  p.lines.push_back(ret);

  std::vector<int> used = {p.ageNow, p.retAge};
  const int extra = d.Int(0, 12);
  for (int k = 0; k < extra; ++k) {
    const int age = d.Int(std::max(1, p.ageNow - 5), kTop);
    if (std::find(used.begin(), used.end(), age) != used.end()) continue;
    used.push_back(age);
    Line l;
    l.desc = "line " + std::to_string(k);
    l.age = age;
    if (d.Chance(25)) l.intPct = d.Rate(0, 10);
    if (d.Chance(25)) l.infPct = d.Rate(0, 6);
    if (d.Chance(20)) l.altInfPct = d.Rate(0, 8);
    if (d.Chance(25)) l.lumpInc = money(200000);
    if (d.Chance(20)) l.socSec = money(2500);
    if (d.Chance(20)) l.work = money(6000);
    if (d.Chance(20)) l.other = money(1500);
    if (d.Chance(25)) l.lumpExp = money(100000);
    if (d.Chance(30)) l.exp = money(8000);
    if (d.Chance(20)) l.altExp = money(1500);
    p.lines.push_back(l);
  }
  // Any rows of the grid, in any order: the projection sorts by age.
  std::vector<int> rows;
  for (int r = 1; r <= 100; ++r) rows.push_back(r);
  for (std::size_t i = rows.size() - 1; i > 0; --i)
    std::swap(rows[i], rows[static_cast<std::size_t>(d.Int(0, static_cast<int>(i)))]);
  p.rows.assign(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(p.lines.size()));
  return p;
}

std::string Text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);  // quarter points and whole dollars, exactly
  return buf;
}

void StoreAdvanced(const AdvancedPlan& p, AdvancedPlanRecord& A) {
  A = AdvancedPlanRecord{};
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    const Line& l = p.lines[i];
    PlanLine& L = A.Lines[p.rows[i]];
    StoreText(L.Desc, l.desc);
    StoreText(L.Age, std::to_string(l.age));
    const auto put = [](auto& field, const std::optional<double>& v) {
      if (v) StoreText(field, Text(*v));
    };
    put(L.IntPct, l.intPct);
    put(L.InfPct, l.infPct);
    put(L.AltInfPct, l.altInfPct);
    put(L.LumpInc, l.lumpInc);
    put(L.SocSec, l.socSec);
    put(L.Work, l.work);
    put(L.Other, l.other);
    put(L.LumpExp, l.lumpExp);
    put(L.Exp, l.exp);
    put(L.AltExp, l.altExp);
  }
}

// The Advanced projection with a rate for every year. The alternate inflation
// keeps the plan's spread over the regular one.
Expected ProjectAdvanced(const AdvancedPlan& p, const Rates& r, int last) {
  Expected e;
  e.first = p.ageNow;
  double start = p.currentNW, f = 1, af = 1;
  for (int y = p.ageNow; y <= last; ++y) {
    if (y > p.ageNow) {
      const double alt = r.inflation[y] + (p.Carried(&Line::altInfPct, y) - p.Carried(&Line::infPct, y));
      f *= 1 + r.inflation[y] / 100;
      af *= 1 + alt / 100;
    }
    const Line* here = p.At(y);
    const double lumpInc = here && here->lumpInc && y > p.ageNow ? *here->lumpInc : 0;
    const double lumpExp = here && here->lumpExp ? *here->lumpExp : 0;
    const double incomes = f * (12 * (p.Carried(&Line::work, y) + p.Carried(&Line::socSec, y) + p.Carried(&Line::other, y)) + lumpInc);
    const double expenses = f * (12 * p.Carried(&Line::exp, y) + lumpExp) + af * 12 * p.Carried(&Line::altExp, y);
    const double i = r.interest[y];
    // The year's incomes earn a full year of interest.
    const double end = std::max(0.0, i * start / 100 + (1 + i / 100) * incomes + start - expenses);
    e.then.push_back(end);
    e.today.push_back(end / f);
    start = end;
  }
  return e;
}

// ------------------------------------------------------------------ the runs

enum class Method { Historical, Bootstrap, Lognormal };

// Yearly returns for a window of the given length, four places as a table gives them.
struct Year {
  int stocks, bonds, inflation;  // in 1/10000
};
std::vector<Year> MakeHistory(Dice& d, int years) {
  std::vector<Year> h;
  for (int t = 0; t < years; ++t) h.push_back({d.Int(-4000, 5000), d.Int(-1000, 2000), d.Int(-300, 1200)});
  return h;
}

std::string HistoryCsv(const std::vector<Year>& h) {
  std::string text = "year,stocks,bonds,bills,inflation\n";
  const auto four = [](int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%d.%04d", v < 0 ? "-" : "", std::abs(v) / 10000, std::abs(v) % 10000);
    return std::string(buf);
  };
  for (std::size_t t = 0; t < h.size(); ++t)
    text += std::to_string(1950 + t) + "," + four(h[t].stocks) + "," + four(h[t].bonds) + ",0.0300," + four(h[t].inflation) + "\n";
  return text;
}

class SimulateReference : public ::testing::TestWithParam<Method> {
 protected:
  // The path's rates: the plan's own, or the window's from the first age on,
  // the stock share changing at the retirement age.
  template <class Plan>
  Rates PathRates(const Plan& ownRates, int first, int last, int retAge, const std::vector<Year>* window,
                  int stocks, int stocksInRetirement) {
    Rates r;
    for (int a = 0; a <= kTop; ++a) ownRates(a, r.interest[a], r.inflation[a]);
    if (!window) return r;
    for (int a = first; a <= last; ++a) {
      const Year& y = (*window)[static_cast<std::size_t>(a - first)];
      const double w = (a < retAge ? stocks : stocksInRetirement) / 100.0;
      r.interest[a] = 100 * (w * (y.stocks / 10000.0) + (1 - w) * (y.bonds / 10000.0));
      r.inflation[a] = 100 * (y.inflation / 10000.0);
    }
    return r;
  }

  // Runs the report on the plan file and compares every age with the expectation.
  void Check(const std::string& planArgs, const std::string& methodArgs, int paths, const Expected& e, int last) {
    const testing::ReportRun r = RunReport(dir_.path(), "--simulate " + planArgs + " " + methodArgs +
                                                            " --success-age " + std::to_string(last) + " " +
                                                            ShellQuote(plan_));
    ASSERT_EQ(r.exit, 0) << r.err;
    Json j;
    ASSERT_TRUE(JsonParser(r.out).Parse(j)) << r.out.substr(0, 300);
    ASSERT_EQ(j["paths"].num(), paths);
    ASSERT_EQ(j["ages"].size(), e.then.size());
    std::optional<int> failed;
    for (std::size_t t = 0; t < e.then.size(); ++t) {
      const int age = e.first + static_cast<int>(t);
      const Json& row = j["ages"][t];
      ASSERT_EQ(row["age"].num(), age);
      if (!failed && !(e.then[t] > 0)) failed = age;
      EXPECT_EQ(row["solvent"].num(), failed ? 0 : 1) << "age " << age;
      // To the cent, and to a double's last digits where amounts reach billions.
      const auto near = [](double expected) { return 0.01 + 1e-12 * std::fabs(expected); };
      for (const char* p : {"p5", "p50", "p95"}) {
        ASSERT_NEAR(row["then"][p].num(), e.then[t], near(e.then[t])) << "age " << age << " " << p;
        ASSERT_NEAR(row["today"][p].num(), e.today[t], near(e.today[t])) << "age " << age << " " << p;
      }
    }
    EXPECT_EQ(j["success"]["rate"].num(), failed ? 0 : 1);
    const std::size_t failures = j["failure_ages"].size();
    EXPECT_EQ(failures, failed ? 1u : 0u);
    if (failed) {
      EXPECT_EQ(j["failure_ages"][std::to_string(*failed)].num(), paths);
    }
  }

  // The method's options and the window its paths all follow (none: the plan's own rates).
  std::string MethodArgs(Dice& d, int years, const std::vector<Year>*& window, int& paths,
                         std::vector<Year>& history) {
    const int stocks = 5 * d.Int(0, 20), inRetirement = 5 * d.Int(0, 20);
    stocks_ = stocks;
    stocksInRetirement_ = inRetirement;
    const std::string shares = " --stocks " + std::to_string(stocks) + " --stocks-in-retirement " + std::to_string(inRetirement);
    if (GetParam() == Method::Lognormal) {
      window = nullptr;
      paths = 100;
      return "--method lognormal --volatility 0 --paths 100 --seed " + std::to_string(d.Int(1, 1000)) + shares;
    }
    history = MakeHistory(d, years);
    std::ofstream(returns_) << HistoryCsv(history);
    window = &history;
    if (GetParam() == Method::Historical) {
      paths = 1;  // the data is as long as the plan's years: one window
      return "--method historical --returns " + ShellQuote(returns_) + shares;
    }
    paths = 100;  // one block start only: every path is the window
    return "--method bootstrap --paths 100 --block " + std::to_string(years) + " --returns " + ShellQuote(returns_) + shares;
  }

  TempFolder dir_;
  const std::string plan_ = dir_ / "plan.pln";
  const std::string returns_ = dir_ / "returns.csv";
  int stocks_ = 0, stocksInRetirement_ = 0;
};

constexpr int kPlansPerKind = 40;

TEST_P(SimulateReference, BasicPlansFollowThePlainProjection) {
  Dice d(0xBA51C + static_cast<std::uint64_t>(GetParam()));
  for (int n = 0; n < kPlansPerKind; ++n) {
    const BasicPlan p = MakeBasic(d);
    SCOPED_TRACE("Basic plan " + std::to_string(n) + ": age " + std::to_string(p.ageNow) + ", retiring at " +
                 std::to_string(p.retAge) + (p.useFixed ? " with a fixed net worth" : ""));
    BasicPlanRecord B;
    StoreBasic(p, B);
    AdvancedPlanRecord A{};
    std::ofstream(plan_, std::ios::binary) << RecordImage(B, A);
    const int first = p.First();
    const int last = d.Int(std::max(first, 60), kTop);
    const std::vector<Year>* window = nullptr;
    std::vector<Year> history;
    int paths = 0;
    const std::string args = MethodArgs(d, last - first + 1, window, paths, history);
    const Rates r = PathRates([&p](int a, double& i, double& f) { i = p.OwnInterest(a), f = p.OwnInflation(a); },
                              first, last, p.retAge, window, stocks_, stocksInRetirement_);
    Check("--plan basic", args, paths, ProjectBasic(p, r, last), last);
    if (HasFatalFailure()) return;
  }
}

TEST_P(SimulateReference, AdvancedPlansFollowThePlainProjection) {
  Dice d(0xAD7A + static_cast<std::uint64_t>(GetParam()));
  for (int n = 0; n < kPlansPerKind; ++n) {
    const AdvancedPlan p = MakeAdvanced(d);
    SCOPED_TRACE("Advanced plan " + std::to_string(n) + ": age " + std::to_string(p.ageNow) + ", retiring at " +
                 std::to_string(p.retAge) + ", " + std::to_string(p.lines.size()) + " lines");
    BasicPlanRecord B{};
    B.AgeNow = B.RetAge = 30;
    AdvancedPlanRecord A;
    StoreAdvanced(p, A);
    std::ofstream(plan_, std::ios::binary) << RecordImage(B, A);
    const int first = p.ageNow;
    const int last = d.Int(std::max(first, 60), kTop);
    const std::vector<Year>* window = nullptr;
    std::vector<Year> history;
    int paths = 0;
    const std::string args = MethodArgs(d, last - first + 1, window, paths, history);
    const Rates r = PathRates(
        [&p](int a, double& i, double& f) { i = p.Carried(&Line::intPct, a), f = p.Carried(&Line::infPct, a); },
        first, last, p.retAge, window, stocks_, stocksInRetirement_);
    Check("--plan advanced", args, paths, ProjectAdvanced(p, r, last), last);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryMethod, SimulateReference,
                         ::testing::Values(Method::Historical, Method::Bootstrap, Method::Lognormal),
                         [](const ::testing::TestParamInfo<Method>& method) {
                           return method.param == Method::Historical  ? std::string("OneHistoricalWindow")
                                  : method.param == Method::Bootstrap ? std::string("BootstrapOfOneWindow")
                                                                      : std::string("LognormalWithoutVolatility");
                         });

}  // namespace
}  // namespace fundscape
