// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_text.h"

#include <gtest/gtest.h>

namespace fundscape {
namespace {

TEST(SuccessText, TheLinesReadAsTheWindowShowsThem) {
  struct Case {
    SuccessFigures figures;
    const char* want;
  };
  const Case cases[] = {
      {{0.9091, 0.7643, 0.9686, 33, true}, "Success 91% (76\u201397%) \u00B7 33 historical windows"},
      {{0.8123, 0.8046, 0.8198, 10000, false}, "Success 81% (80\u201382%) \u00B7 10,000 paths"},
      {{1.0, 0.8, 1.0, 1, true}, "Success 100% (80\u2013100%) \u00B7 1 historical window"},
      {{0.0, 0.0, 0.1, 1, false}, "Success 0% (0\u201310%) \u00B7 1 path"},
      // Nearly all or nearly none is never shown as all or none.
      {{0.9996, 0.9991, 0.9999, 1000000, false}, "Success 99% (99\u2013100%) \u00B7 1,000,000 paths"},
      {{0.0004, 0.0001, 0.0009, 10000, false}, "Success 1% (0\u20131%) \u00B7 10,000 paths"},
  };
  for (const Case& c : cases) EXPECT_EQ(SuccessLineText(c.figures), c.want);
}

TEST(SuccessText, SpendingAndWhyNot) {
  EXPECT_EQ(SpendingLineText(90, 3120.0), "Spending at 90%: $3,120/mo today");
  EXPECT_EQ(SpendingLineText(92.5, 12345.6), "Spending at 92.5%: $12,346/mo today");
  EXPECT_EQ(SpendingLineText(90, std::nullopt), "Spending at 90%: not reached even with no spending");
  EXPECT_EQ(NotComputableLineText("the data covers 98 years, the plan needs 101"),
            "Success: the data covers 98 years, the plan needs 101");
}

}  // namespace
}  // namespace fundscape
