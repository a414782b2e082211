// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/basic_inputs.h"

#include <gtest/gtest.h>

#include "model/basic_calc.h"
#include "model/plan_defaults.h"

namespace fundscape {
namespace {

// The texts of an untouched default plan, the starting point for the edits in Corrections.
BasicPanelTexts DefaultPanel() {
  BasicPlanRecord B;
  ResetBasic(B);
  return LoadBasicInputs(B);
}

// Amounts get commas and rates at least one decimal, so a rate of 0 shows as "0.0" and not as an
// empty box.
TEST(BasicInputs, LoadShowsTheRecordThroughThePanelPictures) {
  BasicPlanRecord B;
  ResetBasic(B);
  B.PreInterest = 0.5;
  B.RetInflation = 0;
  B.CurrentNW = 1234567.5;
  B.UseFixedNW = 1;
  const BasicPanelTexts t = LoadBasicInputs(B);
  EXPECT_EQ(t.AgeNow, "30");
  EXPECT_EQ(t.RetAge, "65");
  EXPECT_EQ(t.CurrentNW, "1,234,567.5");  // more decimals only where the picture would lose the value
  EXPECT_EQ(t.PreSavings, "500");
  EXPECT_EQ(t.PreInterest, "0.5");
  EXPECT_EQ(t.PreInflation, "2.0");
  EXPECT_TRUE(t.UseFixedNW);
  EXPECT_EQ(t.RetFixedNW, "1,000,000");
  EXPECT_EQ(t.RetIncome, "1,000");
  EXPECT_EQ(t.RetExpenses, "3,000");
  EXPECT_EQ(t.RetInterest, "4.0");
  EXPECT_EQ(t.RetInflation, "0.0");
}

// A picture with fixed decimals would change 0.25 or 1/3 each time the panel is shown and read. So
// the text gets as many digits as it takes to read back the identical double, which is why the
// comparison is exact and not within a tolerance.
TEST(BasicInputs, ShowingAndReadingBackKeepsEveryStoredValue) {
  struct Case {
    double rate;
    const char* rateShown;
    double money;
    const char* moneyShown;
  } const cases[] = {
      {0.25, "0.25", 500.5, "500.5"},
      {0.75, "0.75", 500, "500"},
      {5.0, "5.0", 0.0123, "0.0123"},
      {0.1, "0.1", 1234567.25, "1,234,567.25"},
      {1.0 / 3.0, "0.3333333333333333", 1.0 / 3.0, "0.3333333333333333"},
      {1.0 / 300, "0.0033333333333333335", 1.0 / 300, "0.0033333333333333335"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    BasicPlanRecord B;
    ResetBasic(B);
    // Each value goes through a box of both halves of the panel, before and after retirement.
    B.PreInterest = c.rate;
    B.RetInterest = c.rate;
    B.PreSavings = c.money;
    B.RetIncome = c.money;
    BasicPanelTexts t = LoadBasicInputs(B);
    EXPECT_EQ(t.PreInterest, c.rateShown);
    EXPECT_EQ(t.PreSavings, c.moneyShown);
    BasicPlanRecord read = B;
    GetBasicInputs(read, t);
    EXPECT_EQ(static_cast<double>(read.PreInterest), c.rate);
    EXPECT_EQ(static_cast<double>(read.RetInterest), c.rate);
    EXPECT_EQ(static_cast<double>(read.PreSavings), c.money);
    EXPECT_EQ(static_cast<double>(read.RetIncome), c.money);
  }
}

TEST(BasicInputs, ReadingTheShownDefaultsGivesTheDefaultRecord) {
  BasicPlanRecord want;
  ResetBasic(want);
  BasicPlanRecord B;
  ResetBasic(B);
  // Makes the record differ from the texts, so that the age has to come from the panel for the
  // comparison to hold.
  B.AgeNow = 99;
  BasicPanelTexts t = DefaultPanel();
  // The result is a set of bits, one for each box whose text was rewritten; 0 means the texts were
  // taken as they stood.
  EXPECT_EQ(GetBasicInputs(B, t), 0u);
  EXPECT_TRUE(SameBytes(B, want));
}

// GetBasicInputs corrects in two ways. Some boxes are rewritten and reported by their bit, so the
// user sees the change; for others only the record gets the corrected value and the text stays as
// typed. Each case changes the default texts, names the bits it expects and then looks at both
// record and texts.
TEST(BasicInputs, Corrections) {
  struct Case {
    const char* what;
    void (*edit)(BasicPanelTexts&);
    uint32_t rewritten;
    void (*check)(const BasicPlanRecord&, const BasicPanelTexts&);
  } cases[] = {
      {"age 0", [](BasicPanelTexts& t) { t.AgeNow = "0"; }, kBoxAgeNow,
       [](const BasicPlanRecord& B, const BasicPanelTexts& t) {
         EXPECT_EQ(+B.AgeNow, 1);
         // A rewritten box has a leading space from its picture, unlike the texts LoadBasicInputs
         // gives.
         EXPECT_EQ(t.AgeNow, " 1");
       }},
      {"retirement below current age", [](BasicPanelTexts& t) { t.RetAge = "25"; }, kBoxRetAge,
       [](const BasicPlanRecord& B, const BasicPanelTexts& t) {
         // Retirement is raised to the current age, 30 in the default plan, not to a fixed lower
         // limit.
         EXPECT_EQ(+B.RetAge, 30);
         EXPECT_EQ(t.RetAge, " 30");
       }},
      {"ages above 100",
       [](BasicPanelTexts& t) {
         t.AgeNow = "150";
         t.RetAge = "1e10";
       },
       kBoxAgeNow | kBoxRetAge,
       [](const BasicPlanRecord& B, const BasicPanelTexts& t) {
         EXPECT_EQ(+B.AgeNow, 100);
         EXPECT_EQ(+B.RetAge, 100);
         EXPECT_EQ(t.AgeNow, " 100");
         EXPECT_EQ(t.RetAge, " 100");
       }},
      {"half ages go to the even neighbour",
       [](BasicPanelTexts& t) {
         t.AgeNow = "44.5";
         t.RetAge = "64.5";
       },
       0,
       [](const BasicPlanRecord& B, const BasicPanelTexts& t) {
         // Rounding alone is no correction: 44.5 is stored as 44, but the box keeps its text and
         // no bit is set.
         EXPECT_EQ(+B.AgeNow, 44);
         EXPECT_EQ(+B.RetAge, 64);
         EXPECT_EQ(t.AgeNow, "44.5");
       }},
      {"negative savings", [](BasicPanelTexts& t) { t.PreSavings = "-500"; }, kBoxPreSavings,
       [](const BasicPlanRecord& B, const BasicPanelTexts& t) {
         EXPECT_EQ(+B.PreSavings, 0);
         EXPECT_EQ(t.PreSavings, " 0");
       }},
      {"negative income is taken as 0 silently", [](BasicPanelTexts& t) { t.RetIncome = "-500"; }, 0,
       [](const BasicPlanRecord& B, const BasicPanelTexts& t) {
         EXPECT_EQ(+B.RetIncome, 0);
         // Unlike negative savings, a negative income sets no bit, so the box and the record
         // differ after reading.
         EXPECT_EQ(t.RetIncome, "-500");
       }},
      {"commas and junk",
       [](BasicPanelTexts& t) {
         t.CurrentNW = "1,000,000";
         t.RetFixedNW = "lots";
         t.PreInterest = " .5";
         t.UseFixedNW = true;
       },
       0,
       [](const BasicPlanRecord& B, const BasicPanelTexts&) {
         EXPECT_EQ(+B.CurrentNW, 1000000);
         // A text that is no number reads as 0 and is not reported.
         EXPECT_EQ(+B.RetFixedNW, 0);
         EXPECT_EQ(+B.PreInterest, 0.5);
         EXPECT_EQ(+B.UseFixedNW, 1);
       }},
      {"every negative rate and amount",
       [](BasicPanelTexts& t) {
         t.CurrentNW = t.PreInterest = t.PreInflation = t.RetFixedNW = "-1";
         // -1e400 is beyond the range of double and must still end as 0. These three boxes are
         // corrected silently, so the expected bits name only the four boxes set to -1.
         t.RetExpenses = t.RetInterest = t.RetInflation = "-1e400";
       },
       kBoxCurrentNW | kBoxPreInterest | kBoxPreInflation | kBoxRetFixedNW,
       [](const BasicPlanRecord& B, const BasicPanelTexts& t) {
         EXPECT_EQ(+B.CurrentNW, 0);
         EXPECT_EQ(+B.RetInflation, 0);
         EXPECT_EQ(t.RetFixedNW, " 0");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BasicPlanRecord B;
    ResetBasic(B);
    BasicPanelTexts t = DefaultPanel();
    c.edit(t);
    EXPECT_EQ(GetBasicInputs(B, t), c.rewritten);
    c.check(B, t);
    // Holds after every case, whatever was typed: 1 <= AgeNow <= RetAge <= 100. CalculateBasic
    // does not restore the order of the two ages, so this is the place that keeps it.
    EXPECT_GE(+B.AgeNow, 1);
    EXPECT_LE(+B.RetAge, 100);
    EXPECT_GE(+B.RetAge, +B.AgeNow);
  }
}

TEST(BasicInputs, ThenLabels) {
  BasicPlanRecord B;
  ResetBasic(B);
  // The labels show amounts that CalculateBasic stores in the record; after the reset alone they
  // would still be missing.
  CalculateBasic(B);
  const BasicThenTexts t = GetBasicThenTexts(B);
  // 1000 * 1.02 to the power of 34 is about 1960.7, and 3000 times the same factor about 5882.0;
  // both are shown in whole numbers.
  EXPECT_EQ(t.RetIncomeThen, "1,961");
  EXPECT_EQ(t.RetExpensesThen, "5,882");
}

}  // namespace
}  // namespace fundscape
