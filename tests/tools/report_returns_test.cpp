// SPDX-License-Identifier: GPL-3.0-or-later
// fundscape-report --simulate with a returns file of the user's: the files it
// refuses and what it takes from the one it reads.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "report_harness.h"
#include "../storage/temp_folder.h"

namespace fundscape {
namespace {

using testing::Json;
using testing::JsonParser;
using testing::RunReport;
using testing::ShellQuote;
using testing::TempFolder;

constexpr const char* kHeader = "year,stocks,bonds,bills,inflation\n";

class ReportReturns : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(RunReport(dir_.path(), "--example 2 " + ShellQuote(plan_)).exit, 0); }
  std::string Returns(const std::string& text) {
    std::ofstream(returns_) << text;
    return returns_;
  }
  TempFolder dir_;
  const std::string plan_ = dir_ / "p.pln";
  const std::string returns_ = dir_ / "returns.csv";
};

TEST_F(ReportReturns, RefusesWhatCannotBeTheReturnsWithTheReason) {
  std::string percent = kHeader;  // every value below 10, yet 750 % a year
  for (int i = 0; i < 98; ++i) percent += std::to_string(1928 + i) + ",7.50,4.20,3.10,2.40\n";
  const struct {
    std::string returns;  // the option's value, quoted
    std::string says;
  } cases[] = {
      {"''", "--returns: the file name is empty"},
      {ShellQuote(Returns(percent)), "the stocks column averages 750 % a year, which compounds to nonsense"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.returns);
    const testing::ReportRun r = RunReport(dir_.path(), "--simulate --returns " + c.returns + " " + ShellQuote(plan_));
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out.substr(0, 200);
  }
  Returns(std::string(kHeader) + "1928,0.1,0.05,0.03,0.02\n1929,1e-400,0.05,0.03,0.02\n");
  const testing::ReportRun tiny = RunReport(dir_.path(), "--simulate --returns " + ShellQuote(returns_) + " " + ShellQuote(plan_));
  EXPECT_EQ(tiny.exit, 1);
  EXPECT_NE(tiny.err.find("line 3: the stocks value \"1e-400\" is too small"), std::string::npos) << tiny.err;
}

// A constant inflation column has no spread to draw from: the data's figures
// are 0, not the rounding noise of its mean.
TEST_F(ReportReturns, ConstantInflationHasNoSpreadNorCorrelation) {
  std::string text = kHeader;
  for (int i = 0; i < 98; ++i)
    text += std::to_string(1928 + i) + "," + (i % 3 ? "0.12" : "-0.07") + ",0.04,0.03,0.02\n";
  const testing::ReportRun r = RunReport(dir_.path(), "--simulate --method lognormal --paths 100 --vary-inflation --returns " +
                                                          ShellQuote(Returns(text)) + " " + ShellQuote(plan_));
  ASSERT_EQ(r.exit, 0) << r.err;
  Json j;
  ASSERT_TRUE(JsonParser(r.out).Parse(j)) << r.out.substr(0, 600);
  EXPECT_EQ(j["inflation"]["sd"].num(), 0);
  EXPECT_EQ(j["inflation"]["autocorrelation"].num(), 0);
  EXPECT_EQ(j["inflation"]["correlation"].num(), 0);
  EXPECT_GT(j["volatility"].num(), 1);
}

}  // namespace
}  // namespace fundscape
