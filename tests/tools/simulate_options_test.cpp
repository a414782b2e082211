// SPDX-License-Identifier: GPL-3.0-or-later
// fundscape-report --simulate's options: the ranges of the one table of
// success-rate values, options that do not apply, and what is capped.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "model/plan_defaults.h"
#include "model/plan_records.h"

namespace fundscape {
namespace {

namespace fs = std::filesystem;

// Simulate fills these by position, so their order must stay exit, out, err.
struct Result {
  int exit = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Gives each test its own folder with a plan file that holds the default Basic and Advanced Plans;
// the tests vary nothing but the options.
class SimulateOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests running in parallel apart.
    dir_ = fs::temp_directory_path() / ("fundscape_simopt_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    BasicPlanRecord B;
    AdvancedPlanRecord A;
    ResetBasic(B);
    ResetAdvanced(A);
    std::ofstream(dir_ / "plan.pln", std::ios::binary) << RecordImage(B, A);
  }
  // Runs after a failed assertion as well, so no folder stays behind.
  void TearDown() override { fs::remove_all(dir_); }

  // args is left unquoted so that the shell splits it into separate options; the plan path is
  // quoted and comes last. Each call overwrites out and err, which is why their contents are
  // returned as strings.
  Result Simulate(const std::string& args) {
    const fs::path out = dir_ / "out", err = dir_ / "err";
    // A run stopped by timeout exits with 124, which matches none of the codes expected here.
    const std::string cmd = "timeout 50 '" + std::string(FUNDSCAPE_REPORT_EXE) + "' --simulate " + args + " '" +
                            (dir_ / "plan.pln").string() + "' >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
  }

  fs::path dir_;
};

// The command line refuses what the dialog refuses and the settings file
// clamps, and says the value as it was typed.
TEST_F(SimulateOptions, RefusesWhatTheTableRefuses) {
  // says is a part of the message, not the whole. The last case gives no autocorrelation of its
  // own, so its text stops just where the figure would follow; it also ends with 1, where the
  // others end with 2.
  const struct {
    const char* args;
    int exit;
    const char* says;
  } cases[] = {
      {"--method lognormal --paths 50", 2, "the number of paths must be a whole number between 100 and 1000000, not 50"},
      {"--method lognormal --volatility 150", 2, "the volatility must be between 0 and 100 %, not 150"},
      {"--stocks 100.0000001", 2, "the stock share must be between 0 and 100 %, not 100.0000001"},
      {"--target 0.5", 2, "the target must be between 1 and 100 %, not 0.5"},
      {"--method lognormal --vary-inflation --inflation-sd 50", 2,
       "the inflation standard deviation must be between 0 and 30 %, not 50"},
      {"--method lognormal --vary-inflation --inflation-autocorrelation 1", 2,
       "the inflation autocorrelation must be strictly between -1 and 1, not 1"},
      {"--success-age 96.5", 2, "--success-age: not a whole number"},
      // An AR(1) inflation cannot hold more correlation than sqrt(1 - 0.9^2) = 0.4359 past its first year.
      {"--method lognormal --vary-inflation --inflation-autocorrelation 0.9 --inflation-correlation -0.6", 2,
       "sqrt(1 - 0.9^2) = +-0.43589"},
      {"--method lognormal --vary-inflation --inflation-correlation -0.99", 1, "must lie within +-sqrt(1 - "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = Simulate(c.args);
    EXPECT_EQ(r.exit, c.exit);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // A refusal writes to standard error alone, so a program reading the output never gets half a
    // result.
    EXPECT_TRUE(r.out.empty());
  }
}

TEST_F(SimulateOptions, MethodNamesInAnyCase) {
  const Result r = Simulate("--method Historical");
  ASSERT_EQ(r.exit, 0) << r.err;
  // The output gives the name in lower case, however it was typed.
  EXPECT_NE(r.out.find("\"method\": \"historical\""), std::string::npos);
  EXPECT_EQ(Simulate("--method LOGNORMAL --paths 100").exit, 0);
}

// The run goes on, and standard error names each option it did not read.
TEST_F(SimulateOptions, NamesTheOptionsTheMethodIgnores) {
  const struct {
    const char* args;
    const char* plain;  // the same run without the ignored options
    std::vector<const char*> named;
  } cases[] = {
      {"--method historical --volatility 12 --block 3 --paths 500", "--method historical",
       {"--volatility 12 does not apply to the historical method: ignored",
        "--block 3 does not apply to the historical method: ignored",
        "--paths 500 does not apply to the historical method: ignored"}},
      {"--method lognormal --paths 200 --inflation-sd 3 --inflation-correlation 0.1", "--method lognormal --paths 200",
       {"--inflation-sd 3 applies only with --vary-inflation: ignored",
        "--inflation-correlation 0.1 applies only with --vary-inflation: ignored"}},
      {"--method bootstrap --paths 200 --volatility 9", "--method bootstrap --paths 200",
       {"--volatility 9 does not apply to the bootstrap method: ignored"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = Simulate(c.args);
    EXPECT_EQ(r.exit, 0) << r.err;
    for (const char* line : c.named) EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    const Result plain = Simulate(c.plain);
    // The plain run must be silent, which shows that the messages above come from the ignored
    // options.
    EXPECT_TRUE(plain.err.empty()) << plain.err;
    // An ignored option may not move a single byte. The bootstrap and lognormal cases give no
    // --seed, so this also relies on the default seed being the same in both runs.
    EXPECT_EQ(r.out, plain.out);
  }
}

TEST_F(SimulateOptions, CapsTheThreadsAtTheMachines) {
  const unsigned machine = std::thread::hardware_concurrency();
  // hardware_concurrency returns 0 when the count is unknown, and with 1024 threads or more there
  // is nothing to cap. On a machine of 8, the message must end with "runs 8 at once; using 8".
  if (machine == 0 || machine >= 1024) GTEST_SKIP() << "a machine of " << machine << " threads";
  const Result r = Simulate("--method lognormal --paths 200 --threads 1024");
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_NE(r.err.find("--threads 1024: this machine runs " + std::to_string(machine) + " at once; using " +
                       std::to_string(machine)),
            std::string::npos)
      << r.err;
  // The thread count may change the speed but not the figures: the capped run has to equal one
  // without --threads.
  EXPECT_EQ(r.out, Simulate("--method lognormal --paths 200").out);
}

}  // namespace
}  // namespace fundscape
