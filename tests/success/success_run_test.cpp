// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_run.h"

#include "success/success_text.h"
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <regex>

#include "model/advanced_calc.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"
#include "sim/returns_data.h"
#include "storage/plan_block.h"
#include "../storage/temp_folder.h"

namespace fundscape {
namespace {

using testing::TempFolder;
using testing::WriteFileText;

// Exercises a success run from end to end: MakeSuccessJob gathers a plan, its extension and the
// settings into a job, RunSuccessJob computes it, and ViewOf turns the result into text lines and
// a band. Further tests cover what happens around a run: how refining rounds are merged, when a
// new run is needed, how workspaces are reused and how memory limits the number of paths. Most
// tests start from the default plan built here, and some write returns files into a temporary
// folder.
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
  // Finds one newline more than the years asked for, because the header row comes first: 20 years
  // take 21 newlines. The npos check stops the loop when the table runs out; otherwise npos + 1
  // would wrap to 0 and the search would start over.
  for (int line = 0; line <= years && end != std::string_view::npos; ++line) end = csv.find('\n', end + 1);
  // Keeps the last newline, so that a caller can append another row directly.
  return std::string(csv.substr(0, end == std::string_view::npos ? csv.size() : end + 1));
}

TEST(SuccessRun, TheDefaultPlanGivesTheSuccessLineAndABandOverItsAges) {
  const SuccessSettings settings;
  // The empty stop token can never ask for a stop, so this run goes to its end.
  const SimResult r = RunSuccessJob(MakeSuccessJob(DefaultBasic(), ExtensionFromSettings(settings), settings), {});
  ASSERT_TRUE(r.computable) << r.reason;
  const SuccessView view = ViewOf(r, settings, 0, MakeSuccessJob(DefaultBasic(), ExtensionFromSettings(settings), settings).facts);
  ASSERT_EQ(view.lines.size(), 2u);
  // History's windows overlap: a count, no interval.
  EXPECT_EQ(view.lines[0], "Success " + std::to_string(PercentShown(r.success.rate)) + "% \u00B7 " +
                               std::to_string(r.successes) + " of " + std::to_string(r.paths) + " windows lasted");
  // What the rate assumes: the data's years and mix, the plan's own rate.
  EXPECT_TRUE(std::regex_match(view.lines[1],
                               std::regex("to age 95; history 1928\u20132025, 60% stocks: [0-9]+\\.[0-9]% a year; "
                                          "your plan: [0-9.%/]+")))
      << view.lines[1];
  EXPECT_EQ(view.successAge, 95);
  ASSERT_EQ(view.band.size(), r.ages.size());
  // A run that comes whole sets the scale from its own band; the two differ only while a run is
  // being refined.
  EXPECT_EQ(view.scaleBand, view.band);
  for (std::size_t i = 0; i < r.ages.size(); ++i) {
    EXPECT_EQ(view.band[i].age, r.ages[i].age);
    // Today's dollars, for the chart to show in the bars' own.
    EXPECT_EQ(view.band[i].p10, r.ages[i].today[1]);
    // Entries 1, 3 and 5 of the percentiles in today's dollars feed p10, p50 and p90.
    EXPECT_EQ(view.band[i].p50, r.ages[i].today[3]);
    EXPECT_EQ(view.band[i].p90, r.ages[i].today[5]);
    EXPECT_LE(view.band[i].p10, view.band[i].p25);
    EXPECT_LE(view.band[i].p75, view.band[i].p90);
  }
}

TEST(SuccessRun, SolvingAddsTheSpendingLine) {
  SuccessSettings settings;
  settings.solve = 1;
  const SuccessView view = ViewOf(RunSuccessJob(MakeSuccessJob(DefaultBasic(), ExtensionFromSettings(settings), settings), {}), settings);
  ASSERT_EQ(view.lines.size(), 3u);
  // rfind with position 0 only matches at the start, which makes it a prefix test.
  EXPECT_EQ(view.lines[2].rfind("Spending at 90%: $", 0), 0u) << view.lines[2];
  EXPECT_NE(view.lines[2].find("/mo today"), std::string::npos) << view.lines[2];

  // The Advanced Plan's factor scales every expense, lump sums too: said as that share.
  AdvancedPlanRecord A{};
  ResetAdvanced(A);
  CalculateAdvanced(A);
  const SuccessJob job = MakeSuccessJob(A, ExtensionFromSettings(settings), settings);
  const SimResult r = RunSuccessJob(job, {});
  // Both the solve result and its factor may be absent, so both are checked before the factor is
  // used below.
  ASSERT_TRUE(r.solve && r.solve->factor) << r.reason;
  const SuccessView advanced = ViewOf(r, settings, 0, job.facts);
  ASSERT_EQ(advanced.lines.size(), 3u);
  EXPECT_EQ(advanced.lines[2], AdvancedSpendingLineText(90, r.solve->factor, A.RetAge));
  // The line above compares with the same text function the view may use, so the wording itself is
  // checked here separately.
  EXPECT_NE(advanced.lines[2].find("% of every expense from age"), std::string::npos) << advanced.lines[2];
}

TEST(SuccessRun, LaterRoundsOfARefiningRunKeepTheFirstRoundsScale) {
  SuccessView first;
  first.partial = true;
  // Each amount in the second round is ten times its counterpart here, so a scale taken from the
  // wrong round shows at once.
  first.band = first.scaleBand = {{60, 1, 2, 3, 4, 5}};
  SuccessView second = first;
  second.band = second.scaleBand = {{60, 10, 20, 30, 40, 50}};
  // The last argument says whether the new view continues the run already shown. With false there
  // is nothing to hold on to, and the first round brings its own scale.
  SuccessView shown = Refined(SuccessView{}, first, false);
  EXPECT_EQ(shown.scaleBand, first.band);
  // Same run and still partial: the band's p90 goes from 5 to 50 while the scale stays at 5, so
  // the axis does not jump between rounds.
  shown = Refined(shown, second, true);
  EXPECT_EQ(shown.band, second.band);        // the band moves
  EXPECT_EQ(shown.scaleBand, first.band);    // the scale does not
  SuccessView final = second;
  final.partial = false;
  EXPECT_EQ(Refined(shown, final, true).scaleBand, final.band);    // the final result sets it
  EXPECT_EQ(Refined(shown, second, false).scaleBand, second.band);  // another run starts afresh
}

TEST(SuccessRun, AReturnsFileIsReadAnewAtEveryRun) {
  TempFolder dir;
  SuccessSettings settings;
  settings.returnsFile = (dir / "returns.csv").string();
  // Made before the file exists and used for all the runs below, so each run has to open the file
  // itself rather than rely on what was there when the job was made.
  const SuccessJob job = MakeSuccessJob(DefaultBasic(), ExtensionFromSettings(settings), settings);

  // Missing: said so, with no band and no percentage.
  SuccessView view = ViewOf(RunSuccessJob(job, {}), settings, 0, job.facts);
  ASSERT_EQ(view.lines.size(), 1u);
  // Only the file's name is shown, not the folder it lies in.
  EXPECT_EQ(view.lines[0].rfind("Success: the returns file returns.csv cannot be used", 0), 0u) << view.lines[0];
  EXPECT_TRUE(view.band.empty());

  // Too short for the plan: the data's years and the plan's.
  WriteFileText(dir / "returns.csv", FirstYears(20));
  view = ViewOf(RunSuccessJob(job, {}), settings, 0, job.facts);
  EXPECT_TRUE(std::regex_match(view.lines[0], std::regex("Success: the data covers 20 years, the plan needs [0-9]+")))
      << view.lines[0];

  // Broken: the line and the reason.
  WriteFileText(dir / "returns.csv", FirstYears(20) + "1948,abc,0,0,0\n");
  view = ViewOf(RunSuccessJob(job, {}), settings, 0, job.facts);
  EXPECT_NE(view.lines[0].find("line 22"), std::string::npos) << view.lines[0];

  // Whole again: the same figures as the built-in table.
  WriteFileText(dir / "returns.csv", std::string(BuiltInReturnsCsv()));
  const SimResult fromFile = RunSuccessJob(job, {});
  SuccessSettings builtIn = settings;
  // With no file named, the run falls back to the built-in table.
  builtIn.returnsFile.clear();
  const SimResult shipped = RunSuccessJob(MakeSuccessJob(DefaultBasic(), ExtensionFromSettings(builtIn), builtIn), {});
  ASSERT_TRUE(fromFile.computable);
  EXPECT_EQ(fromFile.successes, shipped.successes);
  EXPECT_EQ(fromFile.paths, shipped.paths);
}

// What decides whether the window starts a run: every input the run reads,
// and only those.
TEST(SuccessRun, SameFiguresComparesWhatARunReadsAndNothingElse) {
  TempFolder dir;
  const SuccessSettings settings;
  const PlanExtension ext;
  const BasicPlanRecord plan = DefaultBasic();
  const SuccessJob shown = MakeSuccessJob(plan, ext, settings);
  struct Case {
    const char* what;
    std::function<SuccessJob()> make;
    bool same;
    // Chooses which job stands for the run on screen: the plain one, or one that also computed the
    // spending figures.
    bool shownHadSpendingFigures = false;
  };
  const Case cases[] = {
      {"the same plan and settings", [&] { return MakeSuccessJob(plan, ext, settings); }, true},
      {"only the saved-copy flag differs",
       [&] {
         BasicPlanRecord flagged = plan;
         // A flag that is part of the record but not of the calculation, so it must not cause a
         // new run.
         flagged.ChangedFlag = 1;
         return MakeSuccessJob(flagged, ext, settings);
       },
       true},
      {"fewer paths because memory is short",
       [&] {
         SuccessJob cut = MakeSuccessJob(plan, ext, settings);
         // Only the granted number of paths changes, not the number asked for. If this counted as
         // a difference, a shift in free memory would start the run again.
         cut.options.paths = 1000;
         return cut;
       },
       true},
      {"the spending figures asked for since (Spending), now not (Net worth)",
       [&] { return MakeSuccessJob(plan, ext, settings); },
       true, true},
      {"the spending figures asked for now, not by the run shown",
       [&] {
         SuccessJob asked = MakeSuccessJob(plan, ext, settings);
         // The comparison is not symmetric: a run that has the spending figures also serves a
         // request without them, but a run lacking them cannot serve a request that needs them.
         AskSpendingFigures(asked.options);
         return asked;
       },
       false},
      {"another expense",
       [&] {
         BasicPlanRecord edited = plan;
         edited.RetExpenses += 100;
         // The yearly figures derive from the inputs, so they are computed again after the edit.
         CalculateBasic(edited);
         return MakeSuccessJob(edited, ext, settings);
       },
       false},
      {"another floor",
       [&] {
         PlanExtension other = ext;
         other.floor = 1000;
         return MakeSuccessJob(plan, other, settings);
       },
       false},
      {"another fee",
       [&] {
         PlanExtension other = ext;
         other.feePct = 0.5;
         return MakeSuccessJob(plan, other, settings);
       },
       false},
      {"a glide path",
       [&] {
         PlanExtension other = ext;
         other.allocation = GlidePath(40, 80, 70, 40);
         return MakeSuccessJob(plan, other, settings);
       },
       false},
      {"another method",
       [&] {
         SuccessSettings other = settings;
         other.method = SuccessMethod::Lognormal;
         return MakeSuccessJob(plan, ext, other);
       },
       false},
      {"a returns file", [&] {
         // The file has not been written yet at this point; naming one is enough to make the job
         // differ.
         SuccessSettings other = settings;
         other.returnsFile = (dir / "returns.csv").string();
         return MakeSuccessJob(plan, ext, other);
       },
       false},
  };
  SuccessJob shownWithFigures = shown;
  AskSpendingFigures(shownWithFigures.options);
  for (const Case& c : cases)
    EXPECT_EQ(SameFigures(c.make(), c.shownHadSpendingFigures ? shownWithFigures : shown), c.same) << c.what;

  // The same returns file, changed on disk since.
  SuccessSettings fromFile = settings;
  fromFile.returnsFile = (dir / "returns.csv").string();
  WriteFileText(dir / "returns.csv", FirstYears(40));
  // Keeps what was known of the file while it held 40 years. The path stays the same below, so the
  // comparison must also notice the changed content.
  const SuccessJob before = MakeSuccessJob(plan, ext, fromFile);
  EXPECT_TRUE(SameFigures(MakeSuccessJob(plan, ext, fromFile), before));
  WriteFileText(dir / "returns.csv", FirstYears(60));
  EXPECT_FALSE(SameFigures(MakeSuccessJob(plan, ext, fromFile), before));
}

TEST(SuccessRun, AStoppedRunSaysSoAndAnOverflowingPlanStillDraws) {
  std::stop_source stop;
  // Requested before the run starts, so the outcome does not depend on timing.
  stop.request_stop();
  SuccessSettings lognormal;
  lognormal.method = SuccessMethod::Lognormal;
  EXPECT_TRUE(RunSuccessJob(MakeSuccessJob(DefaultBasic(), ExtensionFromSettings(lognormal), lognormal), stop.get_token()).cancelled);

  // Interest so large the net worth runs to infinity.
  BasicPlanRecord B = DefaultBasic();
  // Growth at this rate exceeds the largest double within a few years. Infinities can turn into
  // NaN in later arithmetic, and that must not reach the text.
  B.PreInterest = B.RetInterest = 1e300;
  CalculateBasic(B);
  const SimResult r = RunSuccessJob(MakeSuccessJob(B, ExtensionFromSettings(lognormal), lognormal), {});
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
      RunSuccessJob(MakeSuccessJob(DefaultBasic(), ExtensionFromSettings(s), s), {}, [&](const SimResult& r) { partials.push_back(r); });
  ASSERT_FALSE(partials.empty());
  // The first report comes at 1,000 of the 20,000 paths, early enough to show something while the
  // rest is computed.
  EXPECT_EQ(partials.front().paths, 1000);
  EXPECT_TRUE(partials.front().partial);
  const SuccessView first = ViewOf(partials.front(), s);
  EXPECT_NE(first.lines[0].find("\u00B7 1,000 paths"), std::string::npos) << first.lines[0];
  EXPECT_EQ(done.paths, 20000);
  // More paths mean a narrower interval around the success rate, so the final one may not be wider
  // than the first.
  EXPECT_LE(done.success.high - done.success.low, partials.front().success.high - partials.front().success.low);

  // A run of the default size comes whole.
  s.paths = kRefineAbovePaths;
  // The callback appends to this same vector, so the reports of the earlier run have to go first.
  partials.clear();
  RunSuccessJob(MakeSuccessJob(DefaultBasic(), ExtensionFromSettings(s), s), {}, [&](const SimResult& r) { partials.push_back(r); });
  // The limit is exclusive: a run of exactly kRefineAbovePaths sends no partial results.
  EXPECT_TRUE(partials.empty());
}

}  // namespace
}  // namespace fundscape

namespace fundscape {
namespace {

TEST(SuccessWorkspaces, ARunNeverSharesItsWorkspaceAndABigOneIsNotKept) {
  // The limit decides which workspaces are kept when they come back: one with a capacity above
  // 1,024 is released instead of going idle.
  SuccessWorkspaces pool(1024);
  std::shared_ptr<SimWorkspace> a = pool.Take();
  std::shared_ptr<SimWorkspace> b = pool.Take();
  EXPECT_NE(a.get(), b.get());
  // Kept as a bare address because the reset below empties the shared pointer; it is only
  // compared, never followed.
  SimWorkspace* first = a.get();
  a.reset();
  EXPECT_EQ(pool.Idle(), 1u);
  // The temporary pointer dies at the end of this statement, which puts the workspace back in the
  // pool, so one is still idle afterwards.
  EXPECT_EQ(pool.Take().get(), first);  // taken and given back at once
  b->capacity = 4096;                   // as a large run leaves it
  b.reset();
  // Still only the first workspace: the second came back with a capacity of 4,096 and was dropped.
  EXPECT_EQ(pool.Idle(), 1u);

  // A run in a workspace gives the same figures as one without.
  SuccessSettings s;
  s.method = SuccessMethod::Lognormal;
  s.paths = 2000;
  const SuccessJob job = MakeSuccessJob(DefaultBasic(), ExtensionFromSettings(s), s);
  std::shared_ptr<SimWorkspace> w = pool.Take();
  const SimResult fresh = RunSuccessJob(job, {});
  // The run only borrows the workspace through a raw pointer, so the shared pointer has to stay
  // alive until both runs are done.
  const SimResult reused = RunSuccessJob(job, {}, {}, w.get());
  // The second run finds what the first left behind, which must not leak into its figures.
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
  // 70 MiB less the engine's 64 leaves 6 MiB, or 6,291,456 bytes; divided by 18 and rounded down,
  // that is 349,525 paths.
  EXPECT_EQ(PathsWithin(1000000, std::size_t{70} << 20), 349525);
  EXPECT_EQ(PathsWithin(1000000, 1), 1000);  // never below the first report's thousand
  const std::size_t budget = SuccessMemoryBudget();
  EXPECT_GE(budget, std::size_t{128} << 20);
  EXPECT_LE(budget, std::size_t{1} << 30);

  SuccessSettings s;
  s.method = SuccessMethod::Lognormal;
  s.paths = 1000000;
  // A budget of 4 MiB is less than the engine's own share, so the job has to be cut.
  const SuccessJob job = MakeSuccessJob(DefaultBasic(), ExtensionFromSettings(s), s, std::size_t{4} << 20);
  // The job keeps the number asked for beside the number granted, because the text needs both to
  // say that paths were left out.
  EXPECT_EQ(job.pathsAsked, 1000000);
  EXPECT_LT(job.options.paths, 1000000);
  const SimResult r = RunSuccessJob(job, {});
  ASSERT_TRUE(r.computable);
  EXPECT_EQ(r.paths, job.options.paths);
  const std::string line = ViewOf(r, s, job.pathsAsked, job.facts).lines[0];
  EXPECT_NE(line.find(" (of 1,000,000: the memory holds no more)"), std::string::npos) << line;
  // Historical windows are few: never cut.
  s.method = SuccessMethod::Historical;
  // A budget of a single byte shows that memory plays no part for this method.
  EXPECT_EQ(MakeSuccessJob(DefaultBasic(), ExtensionFromSettings(s), s, 1).options.paths, 1000000);
}

}  // namespace
}  // namespace fundscape
