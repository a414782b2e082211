// SPDX-License-Identifier: GPL-3.0-or-later
// The success-rate output of fundscape-report, byte for byte against stored
// files: any change to the engine that moves a figure shows here. After a
// change that is meant to move them, FUNDSCAPE_UPDATE_GOLDEN=1 rewrites the
// files; the diff then shows what moved.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/plan_defaults.h"
#include "model/plan_records.h"

namespace fundscape {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Makes one shell word of any text. A single quote inside closes the quoting, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Fills one grid row with cell texts as a user would type them. Mind the order at the end: the
// lump expense comes before the lump income.
void Line(AdvancedPlanRecord& A, int row, const char* desc, const char* age, const char* intPct, const char* infPct, const char* work,
          const char* soc, const char* exp, const char* lumpExp = "", const char* lumpInc = "") {
  PlanLine& l = A.Lines[row];
  StoreText(l.Desc, desc);
  StoreText(l.Age, age);
  StoreText(l.IntPct, intPct);
  StoreText(l.InfPct, infPct);
  StoreText(l.Work, work);
  StoreText(l.SocSec, soc);
  StoreText(l.Exp, exp);
  StoreText(l.LumpExp, lumpExp);
  StoreText(l.LumpInc, lumpInc);
}

// The name serves as temporary folder, golden file name and test name, so it must be unique and
// keep to letters, digits and underscores. make fills both records because the plan file holds
// both, whichever kind is run.
struct GoldenPlan {
  const char* name;
  const char* kind;  // --plan
  std::function<void(BasicPlanRecord&, AdvancedPlanRecord&)> make;
};

// The examples' Basic Plans are the default one, and example 1's Advanced
// Plan is the default one.
const GoldenPlan kPlans[] = {
    {"default_basic", "basic", [](BasicPlanRecord& B, AdvancedPlanRecord& A) { ResetBasic(B), ResetAdvanced(A); }},
    {"default_advanced", "advanced",
     [](BasicPlanRecord& B, AdvancedPlanRecord& A) { ResetBasic(B), ResetAdvanced(A); }},
    {"example2_advanced", "advanced", [](BasicPlanRecord& B, AdvancedPlanRecord& A) { ResetBasic(B), Example2(A); }},
    // A fixed net worth at retirement: the projection starts at the retirement age.
    {"fixed_nw_basic", "basic",
     [](BasicPlanRecord& B, AdvancedPlanRecord& A) {
       ResetBasic(B), ResetAdvanced(A);
       B.UseFixedNW = 1;
     }},
    {"older_basic", "basic",
     [](BasicPlanRecord& B, AdvancedPlanRecord& A) {
       ResetBasic(B), ResetAdvanced(A);
       // Nine years of saving, ages 52 to 60, then a monthly gap of 4200 - 1800 = 2400 for the net
       // worth to cover.
       B.AgeNow = 52;
       B.RetAge = 61;
       B.CurrentNW = 650000;
       B.PreSavings = 2500;
       B.RetExpenses = 4200;
       B.RetIncome = 1800;
       B.RetInterest = 4.5;
       B.RetInflation = 2.5;
     }},
    // Saving, then spending that starts after the retirement age, a lump sum.
    {"generated_advanced", "advanced",
     [](BasicPlanRecord& B, AdvancedPlanRecord& A) {
       ResetBasic(B);
       // Starts from an empty grid instead of ResetAdvanced, so that the four lines below are the
       // whole plan.
       A = AdvancedPlanRecord{};
       Line(A, 1, "Current Age", "45", "6", "3", "4000", "", "2500", "", "400000");
       // The written zeros matter: a column that is not given carries its last value on, so 4000
       // of work and 2500 of expenses would continue past 60.
       Line(A, 2, "Retirement", "60", "5", "2.5", "0", "", "0");
       Line(A, 3, "Spending", "64", "", "", "", "", "5200", "30000");
       Line(A, 4, "Pension", "67", "4.5", "", "", "2100", "");
     }},
};

// Each plan goes through all nine runs in this order and their outputs are joined into one golden
// file. Adding, changing or moving an entry therefore alters the golden file of every plan. The
// sampling methods have a fixed seed and path count, without which the bytes could not repeat.
const char* const kRuns[] = {
    "--method historical",
    "--method historical --solve",
    "--method historical --stocks 80 --stocks-in-retirement 40 --floor 50000 --solve",
    "--method bootstrap --paths 600 --block 4 --seed 3",
    "--method bootstrap --paths 600 --block 4 --seed 3 --solve",
    "--method lognormal --paths 600 --seed 5",
    "--method lognormal --paths 600 --seed 5 --solve --target 80",
    "--method lognormal --paths 600 --seed 5 --volatility 14 --vary-inflation --inflation-sd 2 "
    "--inflation-autocorrelation 0.5 --inflation-correlation -0.2 --solve",
    "--method lognormal --paths 400 --seed 2 --csv",
};

class SimulateGolden : public ::testing::TestWithParam<GoldenPlan> {};

TEST_P(SimulateGolden, OutputIsByteIdentical) {
  const GoldenPlan& p = GetParam();
  // The process id and plan name keep tests that run at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("fundscape_golden_" + std::to_string(::getpid()) + "_" + p.name);
  fs::create_directories(dir);
  BasicPlanRecord B;
  AdvancedPlanRecord A;
  p.make(B, A);
  const fs::path plan = dir / "plan.pln";
  // The unnamed stream is closed at the end of this statement, so the plan is fully written before
  // the tool reads it.
  std::ofstream(plan, std::ios::binary) << RecordImage(B, A);
  std::string got;
  for (const char* args : kRuns) {
    const fs::path out = dir / "out", err = dir / "err";
    // timeout ends a hanging run with status 124. The redirections truncate out and err, so each
    // run starts with empty files.
    const std::string cmd = "timeout 50 " + Quote(FUNDSCAPE_REPORT_EXE) + " --simulate --plan " + p.kind + " " + args +
                            " " + Quote(plan.string()) + " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    const int status = std::system(cmd.c_str());
    // Exit status and standard error are part of the comparison too: a failing run does not stop
    // the loop but is recorded, and a reworded message counts as a change.
    got += std::string("=== ") + args + " (status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
           ")\n" + Slurp(out) + "\n--- stderr\n" + Slurp(err) + "\n";
  }
  fs::remove_all(dir);
  const fs::path golden = fs::path(FUNDSCAPE_TOOL_DATA) / "simulate" / (std::string(p.name) + ".txt");
  // Being set is enough; the value is not looked at. The test then reports itself as skipped, so a
  // rewrite cannot pass for a comparison.
  if (std::getenv("FUNDSCAPE_UPDATE_GOLDEN")) {
    fs::create_directories(golden.parent_path());
    std::ofstream(golden, std::ios::binary) << got;
    GTEST_SKIP() << "rewrote " << golden;
  }
  ASSERT_TRUE(fs::exists(golden)) << golden;
  const std::string want = Slurp(golden);
  if (got == want) return;
  // The first run that differs, to read without a diff tool.
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  // Finds the header of the run that holds the first difference. Both texts agree up to that byte,
  // so the same offset serves for got. If the difference lies more than 200 bytes past the header,
  // the excerpts look alike and the byte number tells where to look.
  const std::size_t section = want.rfind("=== ", at);
  ADD_FAILURE() << "differs at byte " << at << " in\n"
                << want.substr(section == std::string::npos ? 0 : section, 200) << "\n...got...\n"
                << got.substr(section == std::string::npos ? 0 : section, 200);
}

INSTANTIATE_TEST_SUITE_P(Plans, SimulateGolden, ::testing::ValuesIn(kPlans),
                         [](const auto& planInfo) { return std::string(planInfo.param.name); });

}  // namespace
}  // namespace fundscape
