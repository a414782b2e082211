// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON of fundscape-report under values at the ends of a double's range:
// it must stay JSON that a strict reader takes, and read back to the values.
#include <gtest/gtest.h>

#include <cfloat>
#include <fstream>
#include <limits>
#include <string>

#include "model/plan_defaults.h"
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

// A year of returns whose inflation never changes: its deviations from the
// mean are rounding noise alone.
std::string ConstantInflationReturns(int years) {
  std::string text = "year,stocks,bonds,bills,inflation\n";
  for (int i = 0; i < years; ++i)
    text += std::to_string(1900 + i) + ",0.0" + std::to_string(1 + i % 9) + ",0.03,0.02,0.02\n";
  return text;
}

Json StrictJson(const testing::ReportRun& r) {
  Json j;
  JsonParser parser(r.out);
  EXPECT_TRUE(parser.Parse(j)) << "stops at byte " << parser.Where() << ": "
                               << r.out.substr(parser.Where() > 40 ? parser.Where() - 40 : 0, 80);
  return j;
}

TEST(ReportJson, SimulationStaysStrictJsonAtTheEndsOfTheRange) {
  TempFolder dir;
  const std::string plan = dir / "p.pln";
  ASSERT_EQ(RunReport(dir.path(), "--example 2 " + ShellQuote(plan)).exit, 0);
  const std::string flat = dir / "flat.csv";
  std::ofstream(flat) << ConstantInflationReturns(98);

  struct Case {
    std::string args;
    const char* key;  // an echoed option that must read back exactly
    double value;
  };
  const Case cases[] = {
      {"--stocks 1.2345678901234567e-17", "stocks", 1.2345678901234567e-17},
      {"--method lognormal --paths 100 --stocks 1.2345678901234567e-17", "stocks", 1.2345678901234567e-17},
      {"--stocks 4.9406564584124654e-324", "stocks", 4.9406564584124654e-324},
      {"--stocks 99.999999999999986", "stocks", 99.999999999999986},
      {"--stocks 0.00001", "stocks", 0.00001},
      {"--stocks 0.0000099999999999999991", "stocks", 0.0000099999999999999991},
      {"--floor 999999999.99999988", "floor", 999999999.99999988},
      {"--floor 123456789.01234567", "floor", 123456789.01234567},
      {"--floor 2.2250738585072014e-308", "floor", 2.2250738585072014e-308},
      {"--method lognormal --paths 100 --volatility 1e-300", "volatility", 1e-300},
      {"--method lognormal --paths 100 --volatility 99.999999999999986", "volatility", 99.999999999999986},
      // The data's inflation statistics of a constant column: values near 0 and near 1.
      {"--method lognormal --paths 100 --vary-inflation --returns " + ShellQuote(flat), "stocks", 60},
      {"--method lognormal --paths 100 --vary-inflation --stocks 3e-17 --returns " + ShellQuote(flat), "stocks", 3e-17},
  };
  for (const Case& c : cases) {
    for (const char* kind : {"basic", "advanced"}) {
      SCOPED_TRACE(c.args + " --plan " + kind);
      const testing::ReportRun r = RunReport(dir.path(), "--simulate --plan " + std::string(kind) + " " + c.args +
                                                             " " + ShellQuote(plan));
      ASSERT_EQ(r.exit, 0) << r.err;
      const Json j = StrictJson(r);
      ASSERT_EQ(j.v.index(), 5u);
      EXPECT_EQ(j[c.key].num(), c.value);
      EXPECT_EQ(j["ages"].size(), j["success_age"].num() - j["ages"][0]["age"].num() + 1);
    }
  }
}

// A plan whose amounts are at the ends of the range: the percentiles are
// numbers or null, never text that is neither.
TEST(ReportJson, ExtremeAmountsGiveNumbersOrNull) {
  TempFolder dir;
  struct Case {
    const char* what;
    double currentNW;
    double savings;
    bool finite;  // the first year's net worth stays within a double
  };
  const Case cases[] = {
      {"largest", DBL_MAX, 0, false},
      {"near overflow", 5e306, 1e306, true},
      {"beyond cents", 98765432109876543.0, 1, true},
      {"tiny", 1e-310, 3e-320, true},
      {"cent fractions", 0.004999999999999999, 0.005, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BasicPlanRecord B;
    AdvancedPlanRecord A;
    ResetBasic(B);
    ResetAdvanced(A);
    B.CurrentNW = c.currentNW;
    B.PreSavings = c.savings;
    B.RetExpenses = 0;
    const std::string plan = dir / "x.pln";
    std::ofstream(plan, std::ios::binary) << RecordImage(B, A);
    for (const char* mode : {"--simulate", "--simulate --method lognormal --paths 100", "--json"}) {
      SCOPED_TRACE(mode);
      const testing::ReportRun r = RunReport(dir.path(), std::string(mode) + " " + ShellQuote(plan));
      ASSERT_EQ(r.exit, 0) << r.err;
      const Json j = StrictJson(r);
      if (std::string(mode) == "--json") {
        EXPECT_EQ(j["basic"]["CurrentNW"].num(), c.currentNW);
        continue;
      }
      // The first year's median, then dollars: the start, its savings and their interest.
      const Json& p50 = j["ages"][0]["then"]["p50"];
      if (c.finite) {
        ASSERT_EQ(p50.v.index(), 2u) << "a finite amount written as something else";
        if (c.currentNW >= 1) {  // amounts below a cent print as 0
          EXPECT_GE(p50.num(), c.currentNW / 2);
        }
      } else {
        EXPECT_TRUE(p50.v.index() == 0 || p50.v.index() == 2) << "neither a number nor null";
      }
    }
  }
}

}  // namespace
}  // namespace fundscape
