// SPDX-License-Identifier: GPL-3.0-or-later
// fundscape-report --simulate with a spending rule: the options and their
// errors, the figures in JSON and CSV, and --compare-rules on the same paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/plan_defaults.h"
#include "model/plan_records.h"
#include "report_harness.h"

namespace fundscape {
namespace {

namespace fs = std::filesystem;
using testing::Json;
using testing::JsonParser;

// Runs the report program on a default plan in a scratch directory and checks its exit status, its
// error text and the figures it prints. SetUp writes the plan, Simulate builds the command line
// around it, Parse turns the output into Json, and TearDown deletes the directory. The tests go
// from refused options to a single rule's figures, then to eight rules side by side, and end with
// two rules that must agree exactly.
class SimulateRules : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // directory.
    dir_ = fs::temp_directory_path() / ("fundscape_simrules_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    BasicPlanRecord B;
    AdvancedPlanRecord A;
    ResetBasic(B);
    ResetAdvanced(A);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test starts the program.
    std::ofstream(dir_ / "plan.pln", std::ios::binary) << RecordImage(B, A);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // args goes in unquoted so that one string can hold several options; only the path is quoted,
  // since the temporary directory may have a blank in its name.
  testing::ReportRun Simulate(const std::string& args) {
    return testing::RunReport(dir_, "--simulate " + args + " " + testing::ShellQuote((dir_ / "plan.pln").string()));
  }
  // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value. After
  // a parse error the test goes on with whatever j holds.
  static Json Parse(const std::string& text) {
    Json j;
    JsonParser p(text);
    EXPECT_TRUE(p.Parse(j)) << "at " << p.Where() << ": " << text.substr(0, 200);
    return j;
  }
  fs::path dir_;
};

TEST_F(SimulateRules, RefusesBadRulesAndValuesWithStatusTwo) {
  const struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"--rule spend-it-all", "unknown rule: spend-it-all (constant, percent, floor-ceiling"},
      {"--rule percent --rule-percent 60", "--rule-percent"},
      {"--rule percent --rule-percent four", "--rule-percent: not a number: four"},
      {"--rule floor-ceiling --rule-ceiling 90", "--rule-ceiling"},
      {"--rule guardrails --rule-years 2.5", "--rule-years"},
      {"--rule adaptive --rule-target 60", "the target chance must lie between the lower and the upper chance"},
      {"--min-spending -1", "the minimum spending must be 0 or more dollars a month, not -1"},
      {"--min-spending lots", "--min-spending: not a number: lots"},
      {"--rule-nonsense 3", "unknown option: --rule-nonsense"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = Simulate(std::string("--method lognormal --paths 100 ") + c.args);
    EXPECT_EQ(r.exit, 2);
    // A search and not a comparison, so a case may give just the part of the message that matters.
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // A refused run must leave standard output empty, so that a reader of the JSON gets no partial
    // result.
    EXPECT_TRUE(r.out.empty());
  }
  // A parameter the rule does not read is named and the run goes on.
  const auto r = Simulate("--method lognormal --paths 100 --rule percent --rule-floor 80");
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_NE(r.err.find("--rule-floor 80 does not apply to the rule percent: ignored"), std::string::npos) << r.err;
}

TEST_F(SimulateRules, ARuleRunCarriesTheRuleAndItsSpendingFigures) {
  const auto r = Simulate("--method lognormal --paths 200 --rule floor-ceiling --rule-floor 90 --min-spending 2000");
  ASSERT_EQ(r.exit, 0) << r.err;
  const Json j = Parse(r.out);
  EXPECT_EQ(j["rule"]["name"].str(), "floor-ceiling");
  EXPECT_EQ(j["rule"]["floor"].num(), 90);
  // Only the floor was given on the command line; the ceiling of 125 and the 4 percent are
  // defaults, so changing a default breaks this test.
  EXPECT_EQ(j["rule"]["ceiling"].num(), 125);
  EXPECT_EQ(j["rule"]["percent"].num(), 4);
  EXPECT_FALSE(j["rule"].has("band"));
  EXPECT_EQ(j["min_spending"].num(), 2000);
  const Json& s = j["spending"];
  for (const char* k : {"total_median", "total_p10", "share_below_90", "share_below_75", "lowest_year_p5",
                        "mean_years_below_minimum", "share_below_minimum"})
    EXPECT_TRUE(s.has(k)) << k;
  EXPECT_LE(s["total_p10"].num(), s["total_median"].num());
  // ASSERT, because the next line reads the first element.
  ASSERT_GT(s["ages"].size(), 0u);
  EXPECT_EQ(s["ages"][0]["age"].num(), 65);  // the default plan retires at 65

  // The CSV has the spending's columns, empty before the retirement age.
  const auto csv = Simulate("--method lognormal --paths 200 --rule percent --csv");
  ASSERT_EQ(csv.exit, 0) << csv.err;
  EXPECT_NE(csv.out.find(",spending_p5,spending_p10,"), std::string::npos);
  const std::string firstRow = csv.out.substr(csv.out.find('\n') + 1, csv.out.find('\n', csv.out.find('\n') + 1));
  EXPECT_NE(firstRow.find(",,,,,,"), std::string::npos) << firstRow;
}

TEST_F(SimulateRules, CompareRulesGivesARowPerRuleOnTheSamePaths) {
  // The second entry carries an option of its own, as the text is pasted after --method. The
  // historical run gives no path count, so the count is read from the JSON below.
  for (const char* method : {"historical", "lognormal --paths 300"}) {
    SCOPED_TRACE(method);
    const auto r = Simulate(std::string("--method ") + method + " --compare-rules --min-spending 1000");
    ASSERT_EQ(r.exit, 0) << r.err;
    const Json j = Parse(r.out);
    const Json& rules = j["rules"];
    ASSERT_EQ(rules.size(), 8u);
    const char* names[] = {"constant", "percent", "floor-ceiling", "guardrails", "rule95", "vpw", "dynamic", "adaptive"};
    const double paths = j["paths"].num();
    const double constant = rules[0]["success"]["rate"].num();
    for (std::size_t i = 0; i < 8; ++i) {
      SCOPED_TRACE(names[i]);
      const Json& row = rules[i];
      EXPECT_EQ(row["rule"]["name"].str(), names[i]);
      EXPECT_TRUE(row.has("spending"));
      // The paired difference is the difference of the rates, counted path by path.
      const Json& d = row["difference"];
      EXPECT_NEAR(d["rate"].num(), row["success"]["rate"].num() - constant, 1e-12);
      // Paths on which both rules succeed or both fail cancel out. With 300 paths, 12 that only
      // this rule survives and 3 that only constant survives, the rate is (12 - 3) / 300 = 0.03.
      EXPECT_NEAR(d["rate"].num(), (d["only_this"].num() - d["only_constant"].num()) / paths, 1e-12);
      EXPECT_LE(d["low"].num(), d["rate"].num());
      EXPECT_GE(d["high"].num(), d["rate"].num());
    }
    // constant against itself: exactly 0, with no width.
    EXPECT_EQ(rules[0]["difference"]["rate"].num(), 0);
    EXPECT_EQ(rules[0]["difference"]["low"].num(), 0);
    EXPECT_EQ(rules[0]["difference"]["high"].num(), 0);
  }
  const auto csv = Simulate("--method historical --compare-rules --csv");
  ASSERT_EQ(csv.exit, 0) << csv.err;
  int lines = 0;
  // The comparison adds 1 for a newline and 0 for any other character.
  for (char c : csv.out) lines += c == '\n';
  // A header and eight rules, the last line ended by a newline too.
  EXPECT_EQ(lines, 9);
  // rfind from position 0 can match only at the start, so this tests the header's beginning.
  EXPECT_EQ(csv.out.rfind("rule,success,success_low,success_high,difference,", 0), 0u);
  EXPECT_NE(csv.out.find("\nconstant,"), std::string::npos);
  EXPECT_NE(csv.out.find("\nadaptive,"), std::string::npos);
}

TEST_F(SimulateRules, TwoRulesThatSpendAlikeDifferByExactlyZero) {
  // floor-ceiling with bounds no level reaches is percent on every path.
  const auto a = Simulate("--method lognormal --paths 300 --seed 4 --rule percent");
  // The same seed and path count give both runs the same paths; without them the exact comparisons
  // below would not hold.
  const auto b = Simulate("--method lognormal --paths 300 --seed 4 --rule floor-ceiling --rule-floor 0 --rule-ceiling 1000");
  ASSERT_EQ(a.exit, 0) << a.err;
  ASSERT_EQ(b.exit, 0) << b.err;
  const Json ja = Parse(a.out), jb = Parse(b.out);
  EXPECT_EQ(ja["success"]["rate"].num(), jb["success"]["rate"].num());
  EXPECT_EQ(ja["spending"]["total_median"].num(), jb["spending"]["total_median"].num());
}

}  // namespace
}  // namespace fundscape
