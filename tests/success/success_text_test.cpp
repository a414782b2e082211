// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_text.h"

#include <gtest/gtest.h>

namespace fundscape {
namespace {

// Pins the wording of the success lines by comparing whole strings, so a change in rounding,
// separators, plurals or dashes fails a test. Each test hands plain figures to a text function and
// runs no simulation. The cases are chosen where the wording turns: a count or an interval, one
// rate or two, a figure or none.
TEST(SuccessText, TheLinesReadAsTheWindowShowsThem) {
  struct Case {
    SuccessFigures figures;
    const char* want;
  };
  const Case cases[] = {
      // Rolling windows overlap: history shows the count, not an interval.
      {{0.9091, 0.7643, 0.9686, 33, true, 30}, "Success 91% \u00B7 30 of 33 windows lasted"},
      {{1.0, 0.8, 1.0, 1, true, 1}, "Success 100% \u00B7 1 of 1 window lasted"},
      {{0.8123, 0.8046, 0.8198, 10000, false}, "Success 81% (80\u201382%) \u00B7 10,000 paths"},
      // An interval that rounds to the rate itself is not repeated.
      {{0.2301, 0.2252, 0.2349, 1000000, false}, "Success 23% \u00B7 1,000,000 paths"},
      {{0.0, 0.0, 0.1, 1, false}, "Success 0% (0\u201310%) \u00B7 1 path"},
      // Nearly all or nearly none is never shown as all or none.
      {{0.9996, 0.9991, 0.9999, 1000000, false}, "Success 99% (99\u2013100%) \u00B7 1,000,000 paths"},
      {{0.0004, 0.0001, 0.0009, 10000, false}, "Success 1% (0\u20131%) \u00B7 10,000 paths"},
  };
  // The last two cases show the interval giving way to the rate: 0.9991 would round to 100 but is
  // written as 99, so that the range still holds the 99% shown. An exact 1.0 or 0.0 may read 100%
  // or 0%.
  for (const Case& c : cases) EXPECT_EQ(SuccessLineText(c.figures), c.want);
}

TEST(SuccessText, WhatTheRateAssumes) {
  SuccessAssumptions a;
  // Two equal plan rates are written once, and 8.34 is cut to one decimal.
  a.firstYear = 1928, a.lastYear = 2025, a.dataMeanPct = 8.34, a.planRatePct = 5, a.planRateInRetirementPct = 5;
  EXPECT_EQ(AssumptionLineText(a), "to age 95; history 1928\u20132025, 60% stocks: 8.3% a year; your plan: 5.0%");
  // The same object is changed from step to step, so what is not set here carries over. Once the
  // value in retirement differs, both are written with a slash, as in 60%/40%.
  a.kind = SuccessAssumptions::Kind::Bootstrap, a.stocksInRetirementPct = 40, a.planRateInRetirementPct = 4;
  a.todayDollars = true;
  EXPECT_EQ(AssumptionLineText(a),
            "to age 95; resampled history 1928\u20132025, 60%/40% stocks: 8.3% a year; your plan: 5.0%/4.0%; "
            "today's dollars");
  // A first year of 0 means the calendar years are unknown: the text gives the number of years and
  // drops the mean, although dataMeanPct is still set.
  a.firstYear = 0, a.dataYears = 50, a.todayDollars = false;  // a returns file
  EXPECT_EQ(AssumptionLineText(a), "to age 95; resampled history of 50 years, 60%/40% stocks; your plan: 5.0%/4.0%");
  // The lognormal text leaves out the history and the stock shares still held in the object.
  a.kind = SuccessAssumptions::Kind::Lognormal, a.volatilityPct = 12, a.successAge = 90;
  EXPECT_EQ(AssumptionLineText(a), "to age 90; lognormal around your plan's 5.0%/4.0% a year, volatility 12.0%");
}

TEST(SuccessText, SpendingAndWhyNot) {
  EXPECT_EQ(AdvancedSpendingLineText(90, 0.834, 65),
            "Spending at 90%: 83% of every expense from age 65, lump sums too");
  // With no value to show, the age of 65 is not mentioned either.
  EXPECT_EQ(AdvancedSpendingLineText(90, std::nullopt, 65), "Spending at 90%: not reached even with no spending");
  EXPECT_EQ(SpendingLineText(90, 3120.0), "Spending at 90%: $3,120/mo today");
  // The percentage keeps its decimal only when it has one, while the amount is rounded to whole
  // dollars.
  EXPECT_EQ(SpendingLineText(92.5, 12345.6), "Spending at 92.5%: $12,346/mo today");
  EXPECT_EQ(SpendingLineText(90, std::nullopt), "Spending at 90%: not reached even with no spending");
  EXPECT_EQ(NotComputableLineText("the data covers 98 years, the plan needs 101"),
            "Success: the data covers 98 years, the plan needs 101");
}

}  // namespace
}  // namespace fundscape
