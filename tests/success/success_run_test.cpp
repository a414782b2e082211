// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_run.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>

#include "model/basic_calc.h"
#include "model/plan_defaults.h"
#include "sim/returns_data.h"
#include "../storage/temp_folder.h"

namespace fundscape {
namespace {

using testing::TempFolder;
using testing::WriteFileText;

BasicPlanRecord DefaultBasic() {
  BasicPlanRecord B{};
  ResetBasic(B);
  CalculateBasic(B);
  return B;
}

// The shipped table's first `years` years, as a user's file.
std::string FirstYears(int years) {
  const std::string_view csv = BuiltInReturnsCsv();
  std::size_t end = 0;
  for (int line = 0; line <= years && end != std::string_view::npos; ++line) end = csv.find('\n', end + 1);
  return std::string(csv.substr(0, end == std::string_view::npos ? csv.size() : end + 1));
}

TEST(SuccessRun, TheDefaultPlanGivesTheSuccessLineAndABandOverItsAges) {
  const SuccessSettings settings;
  const SimResult r = RunSuccessJob(MakeSuccessJob(DefaultBasic(), settings), {});
  ASSERT_TRUE(r.computable) << r.reason;
  const SuccessView view = ViewOf(r, settings);
  ASSERT_EQ(view.lines.size(), 1u);
  EXPECT_TRUE(std::regex_match(view.lines[0],
                               std::regex("Success [0-9]+% \\([0-9]+\u2013[0-9]+%\\) \u00B7 [0-9]+ historical windows")))
      << view.lines[0];
  ASSERT_EQ(view.band.size(), r.ages.size());
  for (std::size_t i = 0; i < r.ages.size(); ++i) {
    EXPECT_EQ(view.band[i].age, r.ages[i].age);
    EXPECT_EQ(view.band[i].p10, r.ages[i].then[1]);
    EXPECT_EQ(view.band[i].p50, r.ages[i].then[3]);
    EXPECT_EQ(view.band[i].p90, r.ages[i].then[5]);
    EXPECT_LE(view.band[i].p10, view.band[i].p25);
    EXPECT_LE(view.band[i].p75, view.band[i].p90);
  }
}

TEST(SuccessRun, SolvingAddsTheSpendingLine) {
  SuccessSettings settings;
  settings.solve = 1;
  const SuccessView view = ViewOf(RunSuccessJob(MakeSuccessJob(DefaultBasic(), settings), {}), settings);
  ASSERT_EQ(view.lines.size(), 2u);
  EXPECT_EQ(view.lines[1].rfind("Spending at 90%: ", 0), 0u) << view.lines[1];
}

TEST(SuccessRun, AReturnsFileIsReadAnewAtEveryRun) {
  TempFolder dir;
  SuccessSettings settings;
  settings.returnsFile = (dir / "returns.csv").string();
  const SuccessJob job = MakeSuccessJob(DefaultBasic(), settings);

  // Missing: said so, with no band and no percentage.
  SuccessView view = ViewOf(RunSuccessJob(job, {}), settings);
  ASSERT_EQ(view.lines.size(), 1u);
  EXPECT_EQ(view.lines[0].rfind("Success: the returns file returns.csv cannot be used", 0), 0u) << view.lines[0];
  EXPECT_TRUE(view.band.empty());

  // Too short for the plan: the data's years and the plan's.
  WriteFileText(dir / "returns.csv", FirstYears(20));
  view = ViewOf(RunSuccessJob(job, {}), settings);
  EXPECT_TRUE(std::regex_match(view.lines[0], std::regex("Success: the data covers 20 years, the plan needs [0-9]+")))
      << view.lines[0];

  // Broken: the line and the reason.
  WriteFileText(dir / "returns.csv", FirstYears(20) + "1948,abc,0,0,0\n");
  view = ViewOf(RunSuccessJob(job, {}), settings);
  EXPECT_NE(view.lines[0].find("line 22"), std::string::npos) << view.lines[0];

  // Whole again: the same figures as the built-in table.
  WriteFileText(dir / "returns.csv", std::string(BuiltInReturnsCsv()));
  const SimResult fromFile = RunSuccessJob(job, {});
  SuccessSettings builtIn = settings;
  builtIn.returnsFile.clear();
  const SimResult shipped = RunSuccessJob(MakeSuccessJob(DefaultBasic(), builtIn), {});
  ASSERT_TRUE(fromFile.computable);
  EXPECT_EQ(fromFile.successes, shipped.successes);
  EXPECT_EQ(fromFile.paths, shipped.paths);
}

TEST(SuccessRun, AStoppedRunSaysSoAndAnOverflowingPlanStillDraws) {
  std::stop_source stop;
  stop.request_stop();
  SuccessSettings lognormal;
  lognormal.method = SuccessMethod::Lognormal;
  EXPECT_TRUE(RunSuccessJob(MakeSuccessJob(DefaultBasic(), lognormal), stop.get_token()).cancelled);

  // Interest so large the net worth runs to infinity.
  BasicPlanRecord B = DefaultBasic();
  B.PreInterest = B.RetInterest = 1e300;
  CalculateBasic(B);
  const SimResult r = RunSuccessJob(MakeSuccessJob(B, lognormal), {});
  const SuccessView view = ViewOf(r, lognormal);
  ASSERT_FALSE(view.lines.empty());
  EXPECT_EQ(view.lines[0].find("nan"), std::string::npos) << view.lines[0];
}

TEST(SuccessRun, ProgressReportsComeFirstAfterAThousandPathsAndOnlyNarrow) {
  SuccessSettings s;
  s.method = SuccessMethod::Lognormal;
  s.paths = 20000;
  std::vector<SimResult> partials;
  const SimResult done =
      RunSuccessJob(MakeSuccessJob(DefaultBasic(), s), {}, [&](const SimResult& r) { partials.push_back(r); });
  ASSERT_FALSE(partials.empty());
  EXPECT_EQ(partials.front().paths, 1000);
  EXPECT_TRUE(partials.front().partial);
  const SuccessView first = ViewOf(partials.front(), s);
  EXPECT_NE(first.lines[0].find("\u00B7 1,000 paths"), std::string::npos) << first.lines[0];
  EXPECT_EQ(done.paths, 20000);
  EXPECT_LE(done.success.high - done.success.low, partials.front().success.high - partials.front().success.low);

  // A run of the default size comes whole.
  s.paths = kRefineAbovePaths;
  partials.clear();
  RunSuccessJob(MakeSuccessJob(DefaultBasic(), s), {}, [&](const SimResult& r) { partials.push_back(r); });
  EXPECT_TRUE(partials.empty());
}

}  // namespace
}  // namespace fundscape

namespace fundscape {
namespace {

TEST(SuccessWorkspaces, ARunNeverSharesItsWorkspaceAndABigOneIsNotKept) {
  SuccessWorkspaces pool(1024);
  std::shared_ptr<SimWorkspace> a = pool.Take();
  std::shared_ptr<SimWorkspace> b = pool.Take();
  EXPECT_NE(a.get(), b.get());
  SimWorkspace* first = a.get();
  a.reset();
  EXPECT_EQ(pool.Idle(), 1u);
  EXPECT_EQ(pool.Take().get(), first);  // taken and given back at once
  b->capacity = 4096;                   // as a large run leaves it
  b.reset();
  EXPECT_EQ(pool.Idle(), 1u);

  // A run in a workspace gives the same figures as one without.
  SuccessSettings s;
  s.method = SuccessMethod::Lognormal;
  s.paths = 2000;
  const SuccessJob job = MakeSuccessJob(DefaultBasic(), s);
  std::shared_ptr<SimWorkspace> w = pool.Take();
  const SimResult fresh = RunSuccessJob(job, {});
  const SimResult reused = RunSuccessJob(job, {}, {}, w.get());
  const SimResult again = RunSuccessJob(job, {}, {}, w.get());
  EXPECT_EQ(reused.successes, fresh.successes);
  EXPECT_EQ(again.successes, fresh.successes);
  EXPECT_EQ(again.ages.back().then, fresh.ages.back().then);
}

}  // namespace
}  // namespace fundscape

namespace fundscape {
namespace {

TEST(SuccessRun, AMillionPathsTakeNoMoreMemoryThanThereIsAndSaySo) {
  EXPECT_EQ(PathsWithin(10000, std::size_t{128} << 20), 10000);
  // The smallest budget holds a million paths: 18 bytes a path above the engine's 64 MiB.
  EXPECT_EQ(PathsWithin(1000000, std::size_t{128} << 20), 1000000);
  EXPECT_EQ(PathsWithin(1000000, std::size_t{70} << 20), 349525);
  EXPECT_EQ(PathsWithin(1000000, 1), 1000);  // never below the first report's thousand
  const std::size_t budget = SuccessMemoryBudget();
  EXPECT_GE(budget, std::size_t{128} << 20);
  EXPECT_LE(budget, std::size_t{1} << 30);

  SuccessSettings s;
  s.method = SuccessMethod::Lognormal;
  s.paths = 1000000;
  const SuccessJob job = MakeSuccessJob(DefaultBasic(), s, std::size_t{4} << 20);
  EXPECT_EQ(job.pathsAsked, 1000000);
  EXPECT_LT(job.options.paths, 1000000);
  const SimResult r = RunSuccessJob(job, {});
  ASSERT_TRUE(r.computable);
  EXPECT_EQ(r.paths, job.options.paths);
  const std::string line = ViewOf(r, s, job.pathsAsked).lines[0];
  EXPECT_NE(line.find(" (of 1,000,000: the memory holds no more)"), std::string::npos) << line;
  // Historical windows are few: never cut.
  s.method = SuccessMethod::Historical;
  EXPECT_EQ(MakeSuccessJob(DefaultBasic(), s, 1).options.paths, 1000000);
}

}  // namespace
}  // namespace fundscape
