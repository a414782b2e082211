// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/plan_compare.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/plan_defaults.h"
#include "storage/plan_block.h"

namespace fundscape {
namespace {

// Checks the comparison of a plan with its variants, from the simulation to the table's text. A
// comparison run keeps one success flag a path; ColumnOf makes a column from a result and the
// plan's facts, PairWithFirst sets the later columns' differences against the first, and TableOf
// and TableText lay them out. The pairing must come before the table is built, or the difference
// row has nothing to show. It rests on runs meeting the same paths, which identical plans and
// rising expenses put to the test.
struct Plan {
  BasicPlanRecord B{};
  AdvancedPlanRecord A{};
  PlanExtension ext;
  Plan() {
    ResetBasic(B);
    Example1(A);
  }
};

SuccessSettings Settings(SuccessMethod method) {
  SuccessSettings s;
  s.method = method;
  s.paths = 2000;
  // Inflation varies only with Lognormal, so the shared cases run both with and without it.
  s.varyInflation = method == SuccessMethod::Lognormal ? 1 : 0;
  return s;
}

SimResult RunPlan(const Plan& p, PlanKind kind, const SuccessSettings& s) {
  return RunSuccessJob(MakeComparisonJob(p.B, p.A, p.ext, kind, s, std::size_t{256} << 20), {});
}

struct Case {
  const char* name;
  SuccessMethod method;
  PlanKind kind;
};
constexpr Case kCases[] = {
    {"historical basic", SuccessMethod::Historical, PlanKind::Basic},
    {"bootstrap basic", SuccessMethod::Bootstrap, PlanKind::Basic},
    {"lognormal basic", SuccessMethod::Lognormal, PlanKind::Basic},
    {"lognormal advanced", SuccessMethod::Lognormal, PlanKind::Advanced},
    {"historical advanced", SuccessMethod::Historical, PlanKind::Advanced},
};

TEST(PlanCompare, AComparisonKeepsEveryPathsOutcomeAndAPlainRunNone) {
  const auto p = std::make_unique<Plan>();
  const SuccessSettings s = Settings(SuccessMethod::Lognormal);
  const SimResult r = RunPlan(*p, PlanKind::Basic, s);
  ASSERT_TRUE(r.computable) << r.reason;
  ASSERT_EQ(r.pathSuccess.size(), static_cast<std::size_t>(r.paths));
  int lasted = 0;
  // Each flag counts one path that lasted, so their sum must be the number the run counted itself.
  for (const std::uint8_t ok : r.pathSuccess) lasted += ok;
  EXPECT_EQ(lasted, r.successes);
  EXPECT_TRUE(r.solve) << "the table's spending at the target";
  // The same plan and settings as a plain job: keeping the flags must not change how many paths
  // last.
  const SimResult plain = RunSuccessJob(MakeSuccessJob(p->B, p->ext, s), {});
  EXPECT_TRUE(plain.pathSuccess.empty()) << "nothing else pays for them";
  EXPECT_EQ(plain.successes, r.successes);
}

TEST(PlanCompare, TwoIdenticalPlansDifferByExactlyZeroWithAZeroWidthInterval) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto p = std::make_unique<Plan>();
    const SuccessSettings s = Settings(c.method);
    const SimResult a = RunPlan(*p, c.kind, s);
    // Run a second time, not copied: the zeros below hold only if both runs meet the same paths.
    const SimResult b = RunPlan(*p, c.kind, s);
    ASSERT_TRUE(a.computable) << a.reason;
    std::vector<ComparisonColumn> columns = {ColumnOf(FactsOf("Plan", p->B, p->A, p->ext, c.kind), a, 90),
                                             ColumnOf(FactsOf("Same", p->B, p->A, p->ext, c.kind), b, 90)};
    // The results are matched with the columns by position, so both lists must be in the same
    // order.
    PairWithFirst(columns, {&a, &b});
    EXPECT_FALSE(columns[0].difference) << "the first is what the others are compared with";
    ASSERT_TRUE(columns[1].difference);
    EXPECT_EQ(columns[1].difference->difference, 0.0);
    EXPECT_EQ(columns[1].difference->low, 0.0);
    EXPECT_EQ(columns[1].difference->high, 0.0);
    EXPECT_EQ(DifferenceText(*columns[1].difference), "+0.0 points (+0.0 to +0.0)");
  }
}

// On common paths more spending can only fail a path that lasted, never save
// one that failed: the rate never rises, path by path, step by step.
TEST(PlanCompare, HigherExpensesNeverShowAHigherRateOnAnyPath) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const SuccessSettings s = Settings(c.method);
    std::vector<SimResult> runs;
    for (const double factor : {1.0, 1.1, 1.3, 1.7, 2.5}) {
      // A new plan for each factor, so they do not multiply up: 1.3 is 1.3 times the original
      // expenses, not 1.3 times the step before.
      auto p = std::make_unique<Plan>();
      p->B.RetExpenses *= factor;
      // The basic cases take their expenses from the basic record and the advanced ones from these
      // lines, so both are scaled.
      for (PlanLine& line : p->A.Lines) {
        const std::string exp = ReadText(line.Exp);
        // The amounts are held as text: read, scaled and stored again. An empty one is left alone,
        // as std::stod throws when there is no number.
        if (!exp.empty()) StoreText(line.Exp, std::to_string(std::stod(exp) * factor));
      }
      runs.push_back(RunPlan(*p, c.kind, s));
      ASSERT_TRUE(runs.back().computable) << runs.back().reason;
    }
    for (std::size_t i = 1; i < runs.size(); ++i) {
      EXPECT_LE(runs[i].success.rate, runs[i - 1].success.rate) << i;
      // The costlier run goes first, so onlyA counts paths that only it survives. This is stricter
      // than the rate: with three paths lost and one saved the rate still falls, but onlyA is 1.
      const PairedDifference d = PairedSuccessDifference(runs[i].pathSuccess, runs[i - 1].pathSuccess);
      EXPECT_EQ(d.onlyA, 0) << "a path the costlier plan survives and the cheaper does not, step " << i;
      EXPECT_LE(d.difference, 0.0);
    }
    // The checks above also pass when all runs are equal; this one shows that the expenses had an
    // effect.
    EXPECT_LT(runs.back().success.rate, runs.front().success.rate) << "the expenses decide some paths";
  }
}

TEST(PlanCompare, TheTableHasAColumnAPlanAndTheDifferenceRowOnlyWithAVariant) {
  auto p = std::make_unique<Plan>();
  p->ext.stocksPct = 70;
  p->ext.stocksInRetirementPct = 40;
  const SuccessSettings s = Settings(SuccessMethod::Historical);
  const SimResult r = RunPlan(*p, PlanKind::Basic, s);
  std::vector<ComparisonColumn> one = {ColumnOf(FactsOf("Plan on display", p->B, p->A, p->ext, PlanKind::Basic), r, 90)};
  const ComparisonTable alone = TableOf(one);
  // The first heading is the corner above the row names, so the plan in column i has its cells at
  // i + 1.
  ASSERT_EQ(alone.headings.size(), 2u);
  EXPECT_EQ(alone.headings[1], "Plan on display");
  ASSERT_EQ(alone.rows.size(), 10u) << "no difference row without a variant";
  EXPECT_EQ(alone.rows[0][0], "Retirement age");
  EXPECT_EQ(alone.rows[0][1], std::to_string(p->B.RetAge));
  EXPECT_EQ(alone.rows[2][1], "constant");
  EXPECT_EQ(alone.rows[3][1], "70% stocks, 40% in retirement");
  // rfind with position 0 looks only at the start, so this asks whether the cell begins with the
  // word.
  EXPECT_EQ(alone.rows[6][1].rfind("Success ", 0), 0u) << alone.rows[6][1];

  // A result with nothing but a reason stands for a plan that could not be run; its success cell
  // shows that reason in place of a rate.
  SimResult broken;
  broken.reason = "the data covers 98 years, the plan needs 101";
  one.push_back(ColumnOf(FactsOf("Variant 1", p->B, p->A, p->ext, PlanKind::Basic), broken, 90));
  PairWithFirst(one, {&r, &broken});
  const ComparisonTable both = TableOf(one);
  ASSERT_EQ(both.rows.size(), 11u);
  EXPECT_EQ(both.rows[10][0], "Success vs. Plan on display");
  EXPECT_EQ(both.rows[10][1], "-");
  EXPECT_EQ(both.rows[10][2], "-") << "a plan that cannot be simulated has no difference";
  EXPECT_EQ(both.rows[6][2], "Success: the data covers 98 years, the plan needs 101");
  const std::string text = TableText(both);
  // Only the heading line is compared; its leading tab comes from the empty corner cell.
  EXPECT_EQ(text.substr(0, text.find('\n')), "\tPlan on display\tVariant 1");
}

TEST(PlanCompare, AllocationSummaries) {
  // Points are an age and a stock share, and they go before the two percentages: one point of 45
  // gives 45% although both are 60. From two points on, the first and the last are named, and the
  // count is added only from three. Without points, equal shares before and in retirement are
  // given once.
  const struct {
    std::vector<AllocationPoint> points;
    double pre, ret;
    const char* text;
  } cases[] = {
      {{}, 60, 60, "60% stocks"},
      {{}, 75, 37.5, "75% stocks, 37.5% in retirement"},
      {{{50, 45}}, 60, 60, "45% stocks"},
      {{{30, 90}, {65, 40}}, 60, 60, "glide 90% at 30 to 40% at 65"},
      {{{30, 90}, {65, 40}, {90, 20}}, 60, 60, "glide 90% at 30 to 20% at 90 (3 points)"},
  };
  for (const auto& c : cases) {
    PlanExtension e;
    e.allocation = c.points;
    e.stocksPct = c.pre;
    e.stocksInRetirementPct = c.ret;
    EXPECT_EQ(AllocationSummary(e), c.text);
  }
}

}  // namespace
}  // namespace fundscape
