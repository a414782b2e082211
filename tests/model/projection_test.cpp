// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "model/advanced_calc.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"
#include "plan_test_helpers.h"

namespace fundscape {
namespace {

using testing::LineTexts;
using testing::PlanWith;

// GoogleTest accepts only letters, digits and underscores in the names of parameterized tests, so
// any other character becomes an underscore: "not-a-number rates" gives not_a_number_rates. Two
// cases whose names differ only in punctuation would collide.
template <class Info>
std::string CaseName(const Info& param) {
  std::string n;
  // std::isalnum is undefined for negative values other than EOF, which a plain char can hold,
  // hence the cast.
  for (const char c : std::string(param.param.name)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
}

// The edit is applied to a record fresh from ResetBasic, so a case states only what differs from
// the default plan.
struct BasicCase {
  const char* name;
  std::function<void(BasicPlanRecord&)> edit;
};

// The edge cases of the Basic projection, and records a file may hold.
const BasicCase kBasicCases[] = {
    {"defaults", [](BasicPlanRecord&) {}},
    {"fixed retirement net worth", [](BasicPlanRecord& B) { B.UseFixedNW = 1; }},
    {"UseFixedNW neither 0 nor 1", [](BasicPlanRecord& B) { B.UseFixedNW = 7; }},
    {"retires at once", [](BasicPlanRecord& B) { B.RetAge = B.AgeNow; }},
    {"retirement age below the current age", [](BasicPlanRecord& B) { B.RetAge = 20; }},
    {"fixed net worth and retirement below now", [](BasicPlanRecord& B) { B.RetAge = 20, B.UseFixedNW = 1; }},
    {"ages outside the table", [](BasicPlanRecord& B) { B.AgeNow = 0, B.RetAge = 250; }},
    {"current age 100", [](BasicPlanRecord& B) { B.AgeNow = 100, B.RetAge = 100; }},
    {"current age 1", [](BasicPlanRecord& B) { B.AgeNow = 1; }},
    {"money that never runs out", [](BasicPlanRecord& B) { B.RetExpenses = 0; }},
    {"negative amounts from a file", [](BasicPlanRecord& B) { B.CurrentNW = -5e5, B.PreSavings = -100; }},
    {"inflation overflowing", [](BasicPlanRecord& B) { B.PreInflation = 1e6, B.RetInflation = 1e7; }},
    {"not-a-number rates", [](BasicPlanRecord& B) { B.RetInterest = std::nan(""), B.PreInflation = NAN; }},
    {"zero start and income", [](BasicPlanRecord& B) { B.CurrentNW = 0, B.PreSavings = 0; }},
};

class BasicSeam : public ::testing::TestWithParam<BasicCase> {};

// Projects one prepared plan twice, into the record's rows and into plain arrays, and compares the
// two. Both runs take their inputs from the same P, so a difference comes from the projections and
// not from the preparation.
TEST_P(BasicSeam, OwnRatesAsAPathGiveTheRecordsNetWorth) {
  BasicPlanRecord B;
  ResetBasic(B);
  GetParam().edit(B);
  const PreparedBasic P = PrepareBasic(B);
  ProjectBasic(P, B);
  // Indexed by age and left uninitialized, so only ages from P.firstAge on may be read.
  double end[kAges], deflator[kAges];
  ProjectBasicPath(P, OwnRates(P), kLastAge, 1.0, {end, deflator});
  // Constant over the whole run: when it holds, no age of this case is compared, and the case only
  // shows that both projections run to the end.
  const bool retireAtOnceWithOtherRates =
      P.retAge <= P.ageNow && P.inflationPct[0] != P.inflationPct[kLastAge];
  for (int a = P.firstAge; a <= kLastAge; ++a) {
    const double want = B.Years[a].EndNW;
    // A NaN compares unequal even to itself, so a row that is NaN in the record could not pass the
    // check below.
    if (std::isnan(want)) continue;
    if (retireAtOnceWithOtherRates) continue;  // the path divides by the year's own rate (see the header)
    // The tolerance is relative to the expected value; the tiny constant keeps it above zero where
    // the net worth is held at 0.
    EXPECT_NEAR(end[a], want, 1e-12 * std::fabs(want) + 1e-300) << "age " << a;
  }
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, BasicSeam, ::testing::ValuesIn(kBasicCases),
                         CaseName<::testing::TestParamInfo<BasicCase>>);

struct AdvancedCase {
  const char* name;
  std::vector<LineTexts> lines;
};

// The lines need not be in age order, and the texts may be numbers no user would type. In the
// single-precision case 1e39 and 1e300 exceed the largest float, about 3.4e38, yet fit a double,
// so a value passed through a float on one side only would show up as a mismatch.
const AdvancedCase kAdvancedCases[] = {
    {"no lines", {}},
    {"Int% on the current-age line only", {{"Current Age", "30", "5", "", "", "1000", "", "", "", "", "", ""}}},
    {"retirement before the current age",
     {{"Retirement", "65", "4", "2", "2", "", "", "", "", "", "3000", ""},
      {"Current Age", "30", "5", "2", "3", "25000", "", "500", "", "", "", ""}}},
    {"a value at age 100", {{"Current Age", "30", "5", "2", "2", "9", "", "", "", "", "", ""},
                             {"End", "100", "9", "", "", "", "", "", "", "7", "100", ""}}},
    {"two lines of the same age",
     {{"Current Age", "30", "5", "2", "2", "9", "", "", "", "", "", ""},
      {"A", "40", "3", "", "", "100", "", "", "", "5", "", ""},
      {"B", "40", "4", "", "", "200", "", "", "", "6", "", ""}}},
    {"a line without an age",
     {{"Current Age", "30", "5", "2", "2", "9", "", "", "", "", "", ""}, {"X", "", "7", "", "", "", "", "1", "", "", "", ""}}},
    {"lump sums at the current age",
     {{"Current Age", "30", "5", "2", "2", "25000", "", "", "", "", "", ""},
      {"Gift", "30", "", "", "", "5000", "", "", "", "4000", "", ""},
      {"Old", "10", "", "", "", "", "", "", "", "999", "", ""}}},
    {"zero and lifted again",
     {{"Current Age", "30", "5", "2", "2", "1000", "", "", "", "", "2000", ""},
      {"House Sale", "50", "", "", "", "900000", "", "", "", "", "", ""}}},
    {"values beyond single precision",
     {{"Current Age", "1", "1e39", "-1e39", "1e300", "1e308", "1e39", "", "", "", "-1e39", ""},
      {"Late", "99", "", "400", "", "", "", "", "", "", "", "3.4028235e38"}}},
    {"ages outside the table",
     {{"Today", "0", "5", "2", "2", "9", "", "", "", "", "", ""},
      {"retire", "300", "", "", "", "", "", "", "", "", "", ""},
      {"Far", "-5", "1", "", "", "", "", "", "", "", "", ""},
      {"Far", "150", "1", "", "", "7", "", "", "", "", "", ""}}},
    {"now and today both", {{"now", "40", "", "", "", "5", "", "", "", "", "", ""},
                            {"Today", "30", "", "", "", "6", "", "", "", "", "", ""}}},
};

class AdvancedSeam : public ::testing::TestWithParam<AdvancedCase> {};

// Works on its own copy, so the caller's plan keeps its rows. An ASSERT that fails here ends this
// function only: the calling test goes on with its next plan or round.
void OwnRatesPathMatches(const AdvancedPlanRecord& plan) {
  AdvancedPlanRecord A = plan;
  const PreparedAdvanced P = PrepareAdvanced(A);
  ProjectAdvanced(P, A);
  double end[kAges], deflator[kAges];
  ProjectAdvancedPath(P, OwnRates(P), kLastAge, 1.0, {end, deflator});
  for (int a = P.ageNow; a <= kLastAge; ++a) {
    const double wantEnd = A.Years[a].EndNW, wantDeflator = A.Years[a].InfFactor;
    // Comparing bytes is stricter than ==, as it tells 0.0 from -0.0, and it also lets two NaNs
    // with the same bits match, so no row needs to be skipped as in the Basic test.
    ASSERT_EQ(std::memcmp(&end[a], &wantEnd, sizeof wantEnd), 0) << "age " << a;
    ASSERT_EQ(std::memcmp(&deflator[a], &wantDeflator, sizeof wantDeflator), 0) << "age " << a;
  }
}

TEST_P(AdvancedSeam, OwnRatesAsAPathGiveTheRecordsRowsBitForBit) { OwnRatesPathMatches(PlanWith(GetParam().lines)); }

INSTANTIATE_TEST_SUITE_P(EdgeCases, AdvancedSeam, ::testing::ValuesIn(kAdvancedCases),
                         CaseName<::testing::TestParamInfo<AdvancedCase>>);

TEST(Seam, ExamplePlansAsPathsGiveTheirRecords) {
  AdvancedPlanRecord A;
  Example2(A);
  OwnRatesPathMatches(A);
  ResetAdvanced(A);
  OwnRatesPathMatches(A);
}

// Records of random bytes: whatever a file holds, the path and the record agree.
TEST(Seam, RandomRecordsAsPathsGiveTheirRecords) {
  // The fixed seed makes a failing round repeatable. The values are taken straight from the
  // generator with %, because the results of the standard distributions may differ between
  // libraries.
  std::mt19937_64 dice(1234);
  for (int round = 0; round < 300; ++round) {
    BasicPlanRecord B;
    auto* b = reinterpret_cast<unsigned char*>(&B);
    // Random bytes give the double fields any bit pattern, NaN and infinity included.
    for (std::size_t i = 0; i < sizeof B; ++i) b[i] = static_cast<unsigned char>(dice());
    // Both ages run from -10 to 109, so values on either side of the table turn up, as does
    // retirement before the current age. UseFixedNW becomes 0, 1 or 2.
    B.AgeNow = static_cast<int32_t>(dice() % 120) - 10;
    B.RetAge = static_cast<int32_t>(dice() % 120) - 10;
    B.UseFixedNW = static_cast<int32_t>(dice() % 3);
    const PreparedBasic P = PrepareBasic(B);
    ProjectBasic(P, B);
    double end[kAges], deflator[kAges];
    ProjectBasicPath(P, OwnRates(P), kLastAge, 1.0, {end, deflator});
    // Plans that retire at once are left out for the reason given in the edge-case test; random
    // rates before and after retirement would hardly ever agree.
    if (P.retAge > P.ageNow) {
      for (int y = P.firstAge; y <= kLastAge; ++y) {
        const double want = B.Years[y].EndNW;
        // A relative tolerance means nothing for an infinite or NaN net worth, so those rows are
        // not compared.
        if (std::isfinite(want)) {
          ASSERT_NEAR(end[y], want, 1e-12 * std::fabs(want)) << "round " << round << " age " << y;
        }
      }
    }

    AdvancedPlanRecord A;
    auto* a = reinterpret_cast<unsigned char*>(&A);
    for (std::size_t i = 0; i < sizeof A; ++i) {
      // Digits, signs, points and commas mostly, so that the lines read as numbers.
      static constexpr char kChars[] = "0123456789012345678.,-e  \0\0";
      // The -1 drops only the terminator the compiler adds; the two written zero bytes stay in the
      // draw. Of the 27 characters 19 are digits, and about one byte in 14 is zero, so texts end
      // at random places and a short field may have no terminator at all.
      a[i] = static_cast<unsigned char>(kChars[dice() % (sizeof kChars - 1)]);
    }
    for (int w = 0; w <= 100; w += 1 + static_cast<int>(dice() % 20)) {
      static constexpr const char* kDesc[] = {"Current Age", "Retirement", "today", "retire", "x"};
      StoreText(A.Lines[w].Desc, kDesc[dice() % 5]);
    }
    OwnRatesPathMatches(A);
  }
}

// The unclamped net worth falls by the slope for each unit of the expense
// factor, and equals the net worth until that is first held at 0.
TEST(Seam, RawNetWorthIsAffineInTheExpenseFactor) {
  AdvancedPlanRecord A;
  Example2(A);
  BasicPlanRecord B;
  ResetBasic(B);
  const PreparedAdvanced PA = PrepareAdvanced(A);
  const PreparedBasic PB = PrepareBasic(B);
  double end[2][kAges], deflator[kAges], slope[2][kAges], raw[2][kAges];
  const double factors[2] = {1.0, 0.6};
  for (int plan = 0; plan < 2; ++plan) {
    for (int r = 0; r < 2; ++r) {
      // Each factor has its own end, slope and raw arrays. The deflator is shared and overwritten
      // by the second run, as nothing here reads it.
      const PathOutput out{end[r], deflator, slope[r], raw[r]};
      if (plan == 0)
        ProjectAdvancedPath(PA, OwnRates(PA), kLastAge, factors[r], out);
      else
        ProjectBasicPath(PB, OwnRates(PB), kLastAge, factors[r], out);
    }
    const int first = plan == 0 ? PA.ageNow : PB.firstAge;
    bool clamped = false;
    for (int a = first; a <= kLastAge; ++a) {
      // 0.4 is the step from factor 1.0 down to 0.6. With a raw net worth of -1,000 and a slope of
      // 10,000 at some age, the run at 0.6 must give 3,000. The tolerance includes the slope
      // because a raw value near 0 can be the difference of two large amounts.
      EXPECT_NEAR(raw[1][a], raw[0][a] + 0.4 * slope[0][a], 1e-9 * (std::fabs(raw[0][a]) + slope[0][a])) << a;
      // The slope must not depend on the factor it was computed with, or one run could not predict
      // another.
      EXPECT_DOUBLE_EQ(slope[1][a], slope[0][a]);
      // Stays true once set: after the first 0 the held net worth goes on from 0 while the raw one
      // carries its shortfall along, so the two may differ for good, even if the money comes back.
      clamped = clamped || end[0][a] == 0;
      if (!clamped) {
        EXPECT_EQ(raw[0][a], end[0][a]) << a;
      }
    }
    // Without a year held at 0, the test would say nothing about raw values beyond that point.
    EXPECT_TRUE(clamped);  // both plans run out at factor 1
  }
}

}  // namespace
}  // namespace fundscape
