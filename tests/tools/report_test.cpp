// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real fundscape-report executable.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <variant>

#include "model/advanced_calc.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"
#include "report_harness.h"
#include "storage/plan_file.h"

namespace fundscape {
namespace {

namespace fs = std::filesystem;

using testing::Json;
using testing::JsonParser;

// Drives the built report program through the shell and checks its exit status, standard output
// and standard error. The fixture gives each test its own folder. A test puts a plan file there,
// either by asking the tool for an example or by writing a record image itself, then calls Run and
// inspects the Result. JSON output goes through the harness parser, while CSV and error text are
// compared as strings. Where exact figures matter, some tests run the same calculation code in
// this process and expect equal values or bytes. An exit of -1 means that no normal exit status
// was obtained.
struct Result {
  int exit = -1;
  std::string out, err;
};

// Makes one shell word out of a string. Nothing is special inside single quotes except the quote
// itself, so a quote closes the word, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'. Names with spaces, double quotes or a newline therefore reach the tool unchanged.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Reads in binary so that plan files can be compared byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Report : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time in separate
    // processes out of each other's files.
    dir_ = fs::temp_directory_path() /
           ("fundscape_report_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed run never reaches TearDown, and process ids come round again, so leftovers under
    // the same name are cleared before the folder is made.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the tool with a time limit, so that a tool that waits on a pipe fails
  // the test instead of hanging it.
  Result Run(const std::string& args, const std::string& redirect = "") {
    // Both files are reused by later calls in the same test. When a redirect is passed, this run
    // does not write the stdout file, so r.out then holds what an earlier run left there, or
    // nothing.
    const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
    // The redirect is pasted in as shell text, not quoted, and must bring its own leading space
    // and operator. On a time-out the timeout command exits with 124, which matches none of the
    // statuses 0, 1 and 2 that tests ask for.
    const std::string cmd = "timeout 20 " + Quote(FUNDSCAPE_REPORT_EXE) + " " + args +
                            (redirect.empty() ? " >" + Quote(out.string()) : redirect) + " 2>" +
                            Quote(err.string());
    const int status = std::system(cmd.c_str());
    Result r;
    // system() returns a wait status, not the exit code, so the code has to be unpacked. A shell
    // ended by a signal has none and gives -1.
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Uses EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
  // function that returns one. After a failure the test is marked failed but goes on with whatever
  // the parser left in j.
  Json JsonOf(const std::string& plan) {
    const Result r = Run("--json " + Quote(plan));
    EXPECT_EQ(r.exit, 0) << r.err;
    Json j;
    EXPECT_TRUE(JsonParser(r.out).Parse(j)) << r.out.substr(0, 300);
    return j;
  }

  // Writes the two records as a plan file without running a calculation first, so a test can hand
  // the tool inputs that no example contains. The stream is a temporary: it is flushed and closed
  // at the end of the statement, before the tool is run on the file.
  void WritePlan(const std::string& name, const BasicPlanRecord& B, const AdvancedPlanRecord& A) {
    std::ofstream(dir_ / name, std::ios::binary) << RecordImage(B, A);
  }

  // The error contract: a failing status, nothing on standard output, and exactly one line of
  // message that contains the fragment.
  void ExpectOneLineError(const Result& r, const std::string& fragment) {
    EXPECT_NE(r.exit, 0);
    EXPECT_TRUE(r.out.empty()) << r.out.substr(0, 200);
    // Must come before the newline check. With an empty string, size() - 1 wraps round to npos,
    // which is also what find returns, so that check would pass without any message.
    ASSERT_FALSE(r.err.empty());
    // The first newline has to be the last character, which rules out both a second line and a
    // missing line end.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(fragment), std::string::npos) << r.err;
  }

  fs::path dir_;
};

TEST_F(Report, ExamplesGiveTheirZeroAges) {
  struct Case {
    const char* example;
    // Example 2 differs in the advanced plan alone. Its basic plan stays at the defaults, hence 89
    // next to 95.
    double basicZero, advancedZero;
  } cases[] = {{"default", 89, 89}, {"1", 89, 89}, {"2", 89, 95}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.example);
    const std::string plan = Path(std::string("example_") + c.example + ".pln");
    const Result made = Run(std::string("--example ") + c.example + " " + Quote(plan));
    ASSERT_EQ(made.exit, 0) << made.err;
    // The size of the bare image of both records, and the length that the tool names when it
    // rejects a short file.
    EXPECT_EQ(fs::file_size(plan), 68585u);
    const Json j = JsonOf(plan);
    EXPECT_EQ(j["basic"]["ZeroYear"].num(), c.basicZero);
    EXPECT_EQ(j["advanced"]["ZeroYear"].num(), c.advancedZero);
  }
}

TEST_F(Report, ExampleFileHoldsTheProjectedRecords) {
  const std::string plan = Path("two.pln");
  ASSERT_EQ(Run("--example 2 " + Quote(plan)).exit, 0);
  BasicPlanRecord B;
  AdvancedPlanRecord A;
  ResetBasic(B);
  Example2(A);
  // The saved file holds projected years as well as inputs, so both calculations have to run
  // before the image is taken. The comparison covers all bytes, so even a difference in the last
  // bit of a result would show.
  CalculateBasic(B);
  CalculateAdvanced(A);
  EXPECT_EQ(Slurp(plan), RecordImage(B, A));
}

TEST_F(Report, JsonHasEveryFieldAndRow) {
  const std::string plan = Path("p.pln");
  ASSERT_EQ(Run("--example 2 " + Quote(plan)).exit, 0);
  const Json j = JsonOf(plan);
  const Json& basic = j["basic"];
  for (const char* k : {"AgeNow", "RetAge", "CurrentNW", "RetIncomeThen", "RetExpensesThen",
                        "ZeroYear", "PreIncomeTotal", "PreInterestTotal", "Principal", "Interest"})
    EXPECT_NO_THROW(basic[k]) << k;
  ASSERT_EQ(basic["Years"].size(), 101u);
  // Rows are indexed by age. At 30 the plan starts with 25,000 and adds 6,000 of income; 5 % on
  // those 31,000 is 1,550, which gives 32,550 at the end of the year.
  EXPECT_EQ(basic["Years"][30]["StartNW"].num(), 25000);
  EXPECT_EQ(basic["Years"][30]["EndNW"].num(), 32550);
  const Json& adv = j["advanced"];
  EXPECT_EQ(adv["CurrentNW"].num(), 50000);
  ASSERT_EQ(adv["Years"].size(), 101u);
  for (std::size_t k = 0; k <= 100; ++k) {
    ASSERT_EQ(adv["Years"][k].size(), 37u);
    ASSERT_EQ(adv["Years"][k]["Age"].num(), static_cast<double>(k));
  }
  // Round-trip precision.
  AdvancedPlanRecord A;
  Example2(A);
  CalculateAdvanced(A);
  // Compared exactly, so the tool has to print enough digits for a double to read back unchanged.
  // The unary plus makes a plain value of the field, and EXPECT_EQ then binds its reference to
  // that instead of to the record's member.
  EXPECT_EQ(adv["Years"][45]["tyLmpE"].num(), +A.Years[45].tyLmpE);
  EXPECT_EQ(adv["Principal"].num(), +A.Principal);
}

TEST_F(Report, NonFiniteValuesAreStrings) {
  BasicPlanRecord B;
  ResetBasic(B);
  // Value-initialised instead of reset to the defaults, so that the plan has no money at age 30
  // and the draw percentage there divides zero by zero.
  AdvancedPlanRecord A{};
  StoreText(A.Lines[1].Desc, "now");
  StoreText(A.Lines[1].Age, "30");
  StoreText(A.Lines[2].Desc, "big");
  StoreText(A.Lines[2].Age, "40");
  // Still a finite double, as the largest is about 1.8e308, but doubling it already overflows. The
  // yearly expense becomes infinite, and since JSON has no number for that or for NaN, both are
  // expected as strings.
  StoreText(A.Lines[2].Exp, "1e308");
  WritePlan("nan.pln", B, A);
  const Json j = JsonOf(Path("nan.pln"));
  EXPECT_EQ(j["advanced"]["Years"][30]["DrawPct"].str(), "nan");  // 0 * 100 / 0
  EXPECT_EQ(j["advanced"]["Years"][50]["tyExp"].str(), "inf");
}

TEST_F(Report, HostileFileStillGivesValidOutput) {
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937_64 rng(3);
  // Exactly the size of a plan file, so the noise gets past the length check and reaches the code
  // that interprets the fields.
  std::string bytes(68585, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  std::ofstream(dir_ / "noise.pln", std::ios::binary) << bytes;
  const Json j = JsonOf(Path("noise.pln"));
  // Random bytes can hold any age, so these bounds check that the tool brings the ages into the
  // table's range before it uses them.
  EXPECT_GE(j["basic"]["AgeNow"].num(), 1);
  EXPECT_LE(j["advanced"]["AgeNow"].num(), 100);
  for (const char* table : {"basic", "advanced"}) {
    const Result r = Run(std::string("--csv ") + table + " --dollar-k --reverse " + Quote(Path("noise.pln")));
    EXPECT_EQ(r.exit, 0) << r.err;
  }
}

TEST_F(Report, CsvOfTheBasicTable) {
  const std::string plan = Path("p.pln");
  ASSERT_EQ(Run("--example default " + Quote(plan)).exit, 0);
  const Result r = Run("--csv basic " + Quote(plan));
  ASSERT_EQ(r.exit, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) all.push_back(line);
  // One header and 60 rows, for the ages 30 to 89. The table stops at the age where the money runs
  // out, not at 100.
  ASSERT_EQ(all.size(), 61u);
  EXPECT_EQ(all[0],
            "Age,Start NW,Total Inc$,Total Exp$,End NW,Draw%,Monthly Inc$,Yearly Inc$,Int%,Int$,"
            "Total Inc$,Monthly Exp$,Yearly Exp$,Inf%,Inf$,Total Exp$");
  EXPECT_EQ(all[1], "30,\"25,000\",\"7,550\",0,\"32,550\",30.2,500,\"6,000\",5.0,\"1,550\",\"7,550\",0,0,2.0,0,0");
  EXPECT_EQ(all[60].substr(0, 3), "89,");
  EXPECT_EQ(r.out.find('\r'), std::string::npos);

  const Result k = Run("--csv basic --reverse --dollar-k " + Quote(plan));
  ASSERT_EQ(k.exit, 0) << k.err;
  // Picks out the last line: the search starts at size - 2 to step over the final newline and
  // finds the one before it. In reverse order that line is age 30, and in thousands 25,000 prints
  // as 25 and 7,550 as 8.
  EXPECT_EQ(k.out.substr(k.out.rfind('\n', k.out.size() - 2) + 1, 9), "30,25,8,0");
}

TEST_F(Report, CsvOfTheAdvancedTable) {
  const std::string plan = Path("p.pln");
  ASSERT_EQ(Run("--example 2 " + Quote(plan)).exit, 0);
  const Result small = Run("--csv advanced --small-headers " + Quote(plan));
  ASSERT_EQ(small.exit, 0) << small.err;
  EXPECT_EQ(small.out.substr(0, small.out.find('\n')).substr(0, 40), "Age,Start NW$,tyTotInc$,tyTotExp$,End NW");
  const Result full = Run("--csv advanced " + Quote(plan));
  const std::string head = full.out.substr(0, full.out.find('\n'));
  EXPECT_EQ(head.substr(0, 40), "Age,Start NW$,Total Inc$ (Then Yearly),T");
  // 38 commas make 39 columns. Counting them works for the header because its names contain no
  // commas, unlike the quoted amounts in the rows.
  EXPECT_EQ(std::count(head.begin(), head.end(), ','), 38);
  // The header and the ages 30 to 95, which is 66 rows.
  EXPECT_EQ(std::count(full.out.begin(), full.out.end(), '\n'), 1 + 66);
}

TEST_F(Report, BadInput) {
  std::ofstream(dir_ / "short.pln") << "hello";
  fs::create_directories(dir_ / "folder.pln");
  // Opening a pipe for reading waits until someone writes to it, and nobody does here. The tool
  // has to look at the kind of file first, or the time limit ends it and the expected message is
  // missing.
  ASSERT_EQ(::mkfifo(Path("pipe.pln").c_str(), 0600), 0);
  // The arguments are shell text, so paths in them are quoted one by one. The case with a newline
  // in the file name checks that the message still fits on one line, which a name echoed as it
  // stands would break.
  struct Case {
    std::string args;
    std::string fragment;
  } cases[] = {
      {"", "usage"},
      {"--frobnicate x.pln", "unknown option: --frobnicate"},
      {"--json --pretty " + Quote(Path("short.pln")), "unknown option: --pretty"},
      {"--csv basic --wide " + Quote(Path("short.pln")), "unknown option: --wide"},
      {"--csv monthly " + Quote(Path("short.pln")), "unknown table"},
      {"--json", "usage"},
      {"--json " + Quote(Path("missing.pln")), "No such file"},
      {"--json " + Quote(Path("short.pln")), "not a plan file: 5 bytes, expected 68585"},
      {"--json " + Quote(Path("folder.pln")), "not a regular file"},
      {"--json " + Quote(Path("pipe.pln")), "not a regular file"},
      {"--csv advanced /dev/null", "not a regular file"},
      {"--example 3 " + Quote(Path("x.pln")), "unknown example"},
      {"--example 2 " + Quote(Path("no/such/folder/x.pln")), "cannot write"},
      {"--json " + Quote(Path("bad\nname.pln")), "No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    ExpectOneLineError(Run(c.args), c.fragment);
  }
  // The refused example number must be noticed before the output file is created.
  EXPECT_FALSE(fs::exists(dir_ / "x.pln"));
}

TEST_F(Report, NeverWritesIntoThePlanItReads) {
  const std::string plan = Path("p.pln");
  ASSERT_EQ(Run("--example default " + Quote(plan)).exit, 0);
  const std::string before = Slurp(plan);
  // Appending is essential to this test. The shell opens the file before the tool starts, and a
  // plain > would empty the plan before the tool had a chance to refuse.
  const Result r = Run("--json " + Quote(plan), " >>" + Quote(plan));
  EXPECT_NE(r.exit, 0);
  EXPECT_NE(r.err.find("refusing"), std::string::npos) << r.err;
  EXPECT_EQ(Slurp(plan), before);
}

// The success rate from the command line: the JSON shape, the options echoed,
// and the reasons for refusing.
// A plan's own values: --json prints them, --simulate takes them unless the
// command line gives one; a plan at the defaults prints as before.
TEST_F(Report, APlansExtensionIsPrintedAndSimulated) {
  const std::string plain = Path("plain.pln"), own = Path("own.pln");
  ASSERT_EQ(Run("--example 2 " + Quote(plain)).exit, 0);
  auto B = std::make_unique<BasicPlanRecord>();
  auto A = std::make_unique<AdvancedPlanRecord>();
  ASSERT_EQ(ReadPlanFile(plain, *B, *A), PlanReadResult::Ok);
  PlanExtension ext;
  // Pairs of age and stock percentage, with the ages between them interpolated. Age 50 is halfway
  // from 30 to 70, so its share is 90 - 60 * 20 / 40 = 60, as checked below.
  ext.allocation = {{30, 90}, {70, 30}};
  ext.feePct = 1;
  ext.work = {IncomePace::Fixed, 0};
  ext.successAge = 90;
  ext.floor = 5000;
  ext.targetPct = 80;
  // A member that this program does not know has to survive being written and read, and is printed
  // beside the known ones.
  ext.unknownJson = R"({"later":[1]})";
  ASSERT_TRUE(WritePlanFile(own, *B, *A, ext));

  const Result plainJson = Run("--json " + Quote(plain));
  ASSERT_EQ(plainJson.exit, 0) << plainJson.err;
  EXPECT_EQ(plainJson.out.find("extension"), std::string::npos);
  Json j = JsonOf(own);
  EXPECT_EQ(j["extension"]["fee"].num(), 1);
  EXPECT_EQ(j["extension"]["allocation"][1]["stocks"].num(), 30);
  EXPECT_EQ(j["extension"]["income"]["work"]["pace"].str(), "fixed");
  EXPECT_EQ(j["extension"]["later"][0].num(), 1);
  // The fee comes off the plan's own rate in the projection.
  Json p = JsonOf(plain);
  EXPECT_EQ(j["advanced"]["Years"][40]["IntPct"].num(), p["advanced"]["Years"][40]["IntPct"].num() - 1);

  const Result r = Run("--simulate --plan advanced " + Quote(own));
  ASSERT_EQ(r.exit, 0) << r.err;
  ASSERT_TRUE(JsonParser(r.out).Parse(j)) << r.out.substr(0, 400);
  EXPECT_EQ(j["success_age"].num(), 90);
  EXPECT_EQ(j["floor"].num(), 5000);
  EXPECT_EQ(j["fee"].num(), 1);
  ASSERT_EQ(j["stocks_by_age"].size(), 101u);
  EXPECT_EQ(j["stocks_by_age"][50].num(), 60);
  EXPECT_EQ(j["ages"].size(), 61u);  // 30 to 90

  // Each of these options overrides a value stored in the plan. The zeros matter: a floor or fee
  // of 0 given here must count as given and not fall back to the plan's 5000 and 1.
  const Result given = Run("--simulate --plan advanced --success-age 95 --floor 0 --fee 0 --stocks 50 " + Quote(own));
  ASSERT_EQ(given.exit, 0) << given.err;
  ASSERT_TRUE(JsonParser(given.out).Parse(j));
  EXPECT_EQ(j["success_age"].num(), 95);
  EXPECT_EQ(j["floor"].num(), 0);
  // Alternative 5 of the parsed value is the object, and count asks for a key without looking up
  // its value. A fee of 0 leaves its key out, whereas a floor of 0 is still printed. As j is
  // reused, this also relies on Parse replacing the earlier contents.
  EXPECT_EQ(std::get<5>(j.v)->count("fee"), 0u);
  EXPECT_EQ(std::get<5>(j.v)->count("stocks_by_age"), 0u) << "shares given replace the plan's allocation";
  EXPECT_EQ(j["stocks_in_retirement"].num(), 50);
}

TEST_F(Report, SimulateGivesTheSuccessRateAsJson) {
  const std::string plan = Path("ex2.pln");
  ASSERT_EQ(Run("--example 2 " + Quote(plan)).exit, 0);
  const Result r = Run("--simulate --plan advanced --solve " + Quote(plan));
  ASSERT_EQ(r.exit, 0) << r.err;
  Json j;
  ASSERT_TRUE(JsonParser(r.out).Parse(j)) << r.out.substr(0, 400);
  EXPECT_EQ(j["plan"].str(), "advanced");
  EXPECT_EQ(j["method"].str(), "historical");
  EXPECT_EQ(j["paths"].num(), 33);  // 66 years from 30 to 95 in 98 years of data
  EXPECT_EQ(j["seed"].num(), 1);
  EXPECT_EQ(j["success_age"].num(), 95);
  EXPECT_EQ(j["floor"].num(), 0);
  EXPECT_EQ(j["stocks"].num(), 60);
  EXPECT_EQ(j["stocks_in_retirement"].num(), 60);
  const double rate = j["success"]["rate"].num();
  EXPECT_LE(j["success"]["low"].num(), rate);
  EXPECT_GE(j["success"]["high"].num(), rate);
  EXPECT_EQ(j["windows"]["first_start"].num(), 1928);
  // Windows do not wrap round the end of the data: 98 - 66 + 1 = 33 starts, from 1928 to 1960, and
  // the last window ends in 2025.
  EXPECT_EQ(j["windows"]["last_start"].num(), 1960);
  const double failed = static_cast<double>(j["windows"]["failed_starts"].size());
  // Each historical window is one path with equal weight, so the rate must follow from the list of
  // failed starts. The tolerance only allows for rounding in the division.
  EXPECT_NEAR(rate, (33 - failed) / 33, 1e-12);
  ASSERT_EQ(j["ages"].size(), 66u);
  const Json& first = j["ages"][0];
  EXPECT_EQ(first["age"].num(), 30);
  for (const char* p : {"p5", "p10", "p25", "p50", "p75", "p90", "p95"}) {
    EXPECT_GE(first["then"][p].num(), 0) << p;
    EXPECT_GE(first["today"][p].num(), 0) << p;
  }
  EXPECT_LE(first["then"]["p5"].num(), first["then"]["p95"].num());
  // A failed path is counted at one age only, so the counts over all ages add up to the number of
  // failed starts.
  double failures = 0;
  for (const auto& [age, count] : *std::get<5>(j["failure_ages"].v)) failures += count.num();
  EXPECT_EQ(failures, failed);
  EXPECT_EQ(j["solve"]["target"].num(), 0.9);
  EXPECT_GT(j["solve"]["factor"].num(), 0);
  EXPECT_GT(j["solve"]["monthly_spending_today"].num(), 0);
  EXPECT_EQ(std::get<5>(j["solve"].v)->count("earliest_retirement_age"), 0u);  // Basic Plan only

  const Result basic = Run("--simulate --method lognormal --paths 500 --seed 9 --stocks 40 --solve " + Quote(plan));
  ASSERT_EQ(basic.exit, 0) << basic.err;
  ASSERT_TRUE(JsonParser(basic.out).Parse(j));
  EXPECT_EQ(j["plan"].str(), "basic");
  EXPECT_EQ(j["paths"].num(), 500);
  EXPECT_EQ(j["stocks_in_retirement"].num(), 40);  // follows --stocks
  EXPECT_EQ(std::get<5>(j.v)->count("windows"), 0u);
  EXPECT_EQ(std::get<5>(j["solve"].v)->count("earliest_retirement_age"), 1u);
  // The same seed gives the same output.
  EXPECT_EQ(Run("--simulate --method lognormal --paths 500 --seed 9 --stocks 40 --solve --threads 3 " + Quote(plan)).out,
            basic.out);

  const Result csv = Run("--simulate --csv --plan advanced " + Quote(plan));
  ASSERT_EQ(csv.exit, 0) << csv.err;
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
            "age,solvent,then_p5,then_p10,then_p25,then_p50,then_p75,then_p90,then_p95,"
            "today_p5,today_p10,today_p25,today_p50,today_p75,today_p90,today_p95");
  EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 67);
}

// Plans kept apart, compared on the same paths: a copy differs by exactly
// nothing, a plan that spends more never has the higher rate.
TEST_F(Report, SimulateComparesPlansOnTheSamePaths) {
  const std::string a = Path("a.pln"), same = Path("same.pln"), more = Path("more.pln");
  ASSERT_EQ(Run("--example 2 " + Quote(a)).exit, 0);
  ASSERT_EQ(Run("--example 2 " + Quote(same)).exit, 0);
  {
    auto B = std::make_unique<BasicPlanRecord>();
    auto A = std::make_unique<AdvancedPlanRecord>();
    ASSERT_EQ(ReadPlanFile(a, *B, *A), PlanReadResult::Ok);
    // Spending is raised by 30 % in both records, because the loop below compares the basic plans
    // as well as the advanced ones.
    B->RetExpenses *= 1.3;
    for (PlanLine& line : A->Lines) {
      const std::string exp = ReadText(line.Exp);
      // Empty expense cells are skipped, since std::stod throws when there is no number to read.
      // The others go from text to number and back, so 1000 would become 1300.000000.
      if (!exp.empty()) StoreText(line.Exp, std::to_string(std::stod(exp) * 1.3));
    }
    ASSERT_TRUE(WritePlanFile(more, *B, *A));
  }
  for (const char* plan : {"basic", "advanced"}) {
    SCOPED_TRACE(plan);
    const Result r = Run(std::string("--simulate --method lognormal --paths 2000 --plan ") + plan + " --compare " +
                         Quote(a) + " " + Quote(more) + " " + Quote(same));
    ASSERT_EQ(r.exit, 0) << r.err;
    Json j;
    ASSERT_TRUE(JsonParser(r.out).Parse(j)) << r.out.substr(0, 400);
    ASSERT_EQ(j["plans"].size(), 3u);
    const Json& first = j["plans"][0];
    EXPECT_EQ(first["file"].str(), a);
    EXPECT_EQ(std::get<5>(first.v)->count("difference"), 0u) << "the first is what the others are compared with";
    EXPECT_EQ(first["paths"].num(), 2000);
    EXPECT_EQ(first["spending_rule"].str(), "constant");
    const Json& copy = j["plans"][2];
    // Zero is expected exactly, for the bounds too. That holds only if the plans are simulated on
    // identical paths; separate draws would leave sampling noise between two equal plans.
    EXPECT_EQ(copy["difference"]["rate"].num(), 0);
    EXPECT_EQ(copy["difference"]["low"].num(), 0);
    EXPECT_EQ(copy["difference"]["high"].num(), 0);
    EXPECT_EQ(copy["success"]["rate"].num(), first["success"]["rate"].num());
    const Json& costlier = j["plans"][1];
    EXPECT_LT(costlier["success"]["rate"].num(), first["success"]["rate"].num());
    EXPECT_LT(costlier["difference"]["rate"].num(), 0);
    EXPECT_LE(costlier["difference"]["low"].num(), costlier["difference"]["rate"].num());
    EXPECT_GE(costlier["difference"]["high"].num(), costlier["difference"]["rate"].num());
    EXPECT_GT(costlier["monthly_spending_today"].num(), first["monthly_spending_today"].num());
  }
  const Result csv = Run("--simulate --csv --compare " + Quote(a) + " " + Quote(more));
  ASSERT_EQ(csv.exit, 0) << csv.err;
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')), "," + a + "," + more);
  // The header, whose first cell is empty, and 11 rows of figures. The plan that the others are
  // measured against shows a dash in the comparison row.
  EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 12) << csv.out;
  EXPECT_NE(csv.out.find("\nSuccess vs. " + a + ",-,"), std::string::npos) << csv.out;

  // A plan's variants are named in --json, not printed whole.
  {
    auto B = std::make_unique<BasicPlanRecord>();
    auto A = std::make_unique<AdvancedPlanRecord>();
    ASSERT_EQ(ReadPlanFile(a, *B, *A), PlanReadResult::Ok);
    PlanExtension ext;
    ext.variants.push_back({"Retire \"early\"", RecordImage(*B, *A), PlanExtension{}});
    ASSERT_TRUE(WritePlanFile(Path("kept.pln"), *B, *A, ext));
    const Result json = Run("--json " + Quote(Path("kept.pln")));
    ASSERT_EQ(json.exit, 0) << json.err;
    Json j;
    ASSERT_TRUE(JsonParser(json.out).Parse(j)) << json.out.substr(0, 400);
    ASSERT_EQ(j["extension"]["variants"].size(), 1u);
    EXPECT_EQ(j["extension"]["variants"][0].str(), "Retire \"early\"");
    // An image of 68,585 bytes takes 91,448 characters in base64. That would leave about 8,500 for
    // the rest, far too few for 101 advanced rows of 37 named values, so a variant printed whole
    // would break this limit.
    EXPECT_LT(json.out.size(), 100000u) << "no records in base64";
  }

  EXPECT_EQ(Run("--simulate --compare " + Quote(a)).exit, 2) << "a comparison needs two plans";
  const Result missing = Run("--simulate --compare " + Quote(a) + " " + Quote(Path("none.pln")));
  EXPECT_EQ(missing.exit, 1);
  EXPECT_NE(missing.err.find("none.pln"), std::string::npos) << missing.err;
}

TEST_F(Report, SimulateRefusesWhatItCannotDo) {
  const std::string plan = Path("ex2.pln");
  ASSERT_EQ(Run("--example 2 " + Quote(plan)).exit, 0);
  // Status 2 stands for a command line that cannot be understood or has a value out of range, and
  // 1 for a sound command whose file or data cannot be used.
  const struct {
    const char* args;
    int exit;
    const char* says;
  } cases[] = {
      {"--paths -5", 2, "number of paths"},
      {"--paths many", 2, "--paths: not a whole number"},
      {"--stocks 500", 2, "stock share must be between 0 and 100"},
      {"--success-age 0", 2, "success age"},
      {"--method montecarlo", 2, "unknown method: montecarlo"},
      {"--plan both", 2, "unknown plan"},
      {"--wobble 3", 2, "unknown option: --wobble"},
      {"--returns /nonexistent/returns.csv", 1, "/nonexistent/returns.csv"},
  };
  for (const auto& c : cases) {
    const Result r = Run(std::string("--simulate ") + c.args + " " + Quote(plan));
    EXPECT_EQ(r.exit, c.exit) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.args;
  }
  // The option stands last, after the plan, so there is no argument left that could be taken for
  // its value.
  const Result last = Run("--simulate " + Quote(plan) + " --volatility");
  EXPECT_EQ(last.exit, 2);
  EXPECT_NE(last.err.find("--volatility needs a value"), std::string::npos) << last.err;
  // A plan whose years do not fit in the data.
  BasicPlanRecord B;
  AdvancedPlanRecord A;
  ResetBasic(B);
  ResetAdvanced(A);
  // From age 1 to 100 the plan needs 100 consecutive years, two more than the built-in data has,
  // so not a single window fits.
  B.AgeNow = 1;
  const std::string young = Path("young.pln");
  std::ofstream(young, std::ios::binary) << RecordImage(B, A);
  const Result r = Run("--simulate --success-age 100 " + Quote(young));
  EXPECT_EQ(r.exit, 1);
  EXPECT_NE(r.err.find("not computable: the data covers 98 years, the plan needs 100"), std::string::npos) << r.err;
}

TEST_F(Report, SimulateRefusesAMalformedReturnsFileWholly) {
  const std::string plan = Path("ex2.pln");
  ASSERT_EQ(Run("--example 2 " + Quote(plan)).exit, 0);
  const std::string returns = Path("returns.csv");
  std::ofstream(returns) << "year,stocks,bonds,bills,inflation\n1990,0.1,0.05,0.03,0.02\n1991,0.1,oops,0.03,0.02\n";
  const Result bad = Run("--simulate --returns " + Quote(returns) + " " + Quote(plan));
  EXPECT_EQ(bad.exit, 1);
  EXPECT_NE(bad.err.find("line 3"), std::string::npos) << bad.err;
  EXPECT_TRUE(bad.out.empty());

  // A good file of a few years: windows of 3 years from 93 to 95.
  std::ofstream(returns) << "year,stocks,bonds,bills,inflation\n1990,0.1,0.05,0.03,0.02\n1991,-0.3,0.05,0.03,0.02\n"
                            "1992,0.2,0.01,0.03,0.01\n1993,0.05,0.02,0.03,0.03\n";
  BasicPlanRecord B;
  AdvancedPlanRecord A;
  ResetBasic(B);
  ResetAdvanced(A);
  // Starting at 93 with the default success age of 95 keeps the plan to 3 years. Four years of
  // data then give 4 - 3 + 1 = 2 windows, starting in 1990 and 1991.
  B.AgeNow = B.RetAge = 93;
  const std::string old = Path("old.pln");
  std::ofstream(old, std::ios::binary) << RecordImage(B, A);
  const Result good = Run("--simulate --returns " + Quote(returns) + " " + Quote(old));
  ASSERT_EQ(good.exit, 0) << good.err;
  Json j;
  ASSERT_TRUE(JsonParser(good.out).Parse(j));
  EXPECT_EQ(j["paths"].num(), 2);
  EXPECT_EQ(j["windows"]["first_start"].num(), 1990);
  EXPECT_EQ(j["windows"]["last_start"].num(), 1991);
  EXPECT_EQ(j["returns"].str(), returns);
}

}  // namespace
}  // namespace fundscape
