// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/results_table.h"

#include <gtest/gtest.h>

#include <limits>

#include "model/advanced_calc.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"
#include "plan_test_helpers.h"

namespace fundscape {
namespace {

// ResetBasic fills in the inputs only as a starting point; the result rows need CalculateBasic
// before they can be listed.
BasicPlanRecord DefaultBasic() {
  BasicPlanRecord B;
  ResetBasic(B);
  CalculateBasic(B);
  return B;
}

// The list ends with the first age whose net worth is 0, here 89, so ages 30 to 89 make 60 rows.
// In the first row, savings of 500 a month give 6,000, and 5% of 25,000 + 6,000 adds 1,550, for an
// income of 7,550. Draw% is that income over the starting net worth, 7,550 / 25,000 = 30.2%.
TEST(ResultsTable, DefaultBasicPlan) {
  const auto rows = BasicResultsRows(DefaultBasic(), {});
  ASSERT_EQ(rows.size(), 60u);
  EXPECT_EQ(rows.front().age, 30);
  EXPECT_EQ(rows.back().age, 89);
  const auto& first = rows.front().cells;
  ASSERT_EQ(first.size(), 17u);
  EXPECT_EQ(first[0], "30");
  EXPECT_EQ(first[1], "25,000");  // Start NW
  EXPECT_EQ(first[2], "7,550");   // Total Inc$
  EXPECT_EQ(first[4], "32,550");  // End NW
  EXPECT_EQ(first[5], "30.2");    // Draw%
  EXPECT_EQ(first[6], "500");
  EXPECT_EQ(first[8], "5.0");     // Int%
  EXPECT_EQ(first[13], "2.0");    // Inf%
  EXPECT_EQ(first[16], "");       // filler
  const auto& last = rows.back().cells;
  EXPECT_EQ(last[4], "0");
  EXPECT_EQ(last[5], "");  // far below -100
}

TEST(ResultsTable, DollarKDividesMoneyOnly) {
  // Percentages stay as they are, while 25,000 becomes 25 and the monthly 500 becomes 0.5 before
  // rounding.
  const auto rows = BasicResultsRows(DefaultBasic(), {.dollarK = true});
  EXPECT_EQ(rows[0].cells[1], "25");
  EXPECT_EQ(rows[0].cells[5], "30.2");
  EXPECT_EQ(rows[0].cells[8], "5.0");
  EXPECT_EQ(rows[0].cells[6], "1");  // 0.5 rounds away from zero
}

TEST(ResultsTable, ReverseOrderAndRowClasses) {
  const auto rows = BasicResultsRows(DefaultBasic(), {.reverse = true});
  ASSERT_EQ(rows.size(), 60u);
  EXPECT_EQ(rows.front().age, 89);
  EXPECT_EQ(rows.back().age, 30);
  // The class follows the row's age and not its position, so reversing the list must not change
  // it. The default retirement age of 65 already counts as retired.
  for (const auto& r : rows)
    EXPECT_EQ(r.rowClass, r.age >= 65 ? RowClass::FromRetirement : RowClass::BeforeRetirement) << r.age;
}

TEST(ResultsTable, PlanThatNeverRunsOutListsEveryAge) {
  BasicPlanRecord B;
  ResetBasic(B);
  B.RetExpenses = 0;
  CalculateBasic(B);
  for (bool reverse : {false, true}) {
    const auto rows = BasicResultsRows(B, {.reverse = reverse});
    // With no age at 0 the list runs to the end of the table: 100 - 30 + 1 = 71 rows.
    ASSERT_EQ(rows.size(), 71u);
    EXPECT_EQ(rows[reverse ? 0 : 70].age, 100);
  }
}

TEST(ResultsTable, DrawPercentThatIsNotFiniteShowsNothing) {
  BasicPlanRecord B = DefaultBasic();
  const double values[] = {std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), -100.0};
  // The limit is exclusive and applies to the value before rounding: -100.0 shows nothing, while
  // -99.96 passes and is then rounded to "-100.0". Year 30 is changed because it is the default
  // plan's first row.
  for (double v : values) {
    B.Years[30].DrawPct = v;
    EXPECT_EQ(BasicResultsRows(B, {})[0].cells[5], "") << v;
  }
  B.Years[30].DrawPct = -99.96;
  EXPECT_EQ(BasicResultsRows(B, {})[0].cells[5], "-100.0");

  // A plan that starts from nothing: no finite Draw% in its first row.
  AdvancedPlanRecord A = testing::PlanWith({{"now", "30"}});
  // The line gives only an age, so the starting net worth is 0 and dividing by it yields no finite
  // percentage.
  CalculateAdvanced(A);
  EXPECT_EQ(AdvancedResultsRows(A, {})[0].cells[5], "");
}

TEST(ResultsTable, HeadingsAndWidths) {
  const auto& basic = BasicResultsColumns();
  ASSERT_EQ(basic.size(), 17u);
  EXPECT_EQ(basic[0].heading, "Age");
  EXPECT_FALSE(basic[0].rightAligned);
  EXPECT_TRUE(basic[1].rightAligned);
  EXPECT_EQ(basic[6].heading, "Monthly Inc$");
  EXPECT_EQ(basic[6].width, 90);
  EXPECT_EQ(basic[16].width, 2000);

  const auto& small = AdvancedResultsColumns(true);
  const auto& full = AdvancedResultsColumns(false);
  ASSERT_EQ(small.size(), 39u);
  ASSERT_EQ(full.size(), 39u);
  EXPECT_EQ(small[2].heading, "tyTotInc$");
  EXPECT_EQ(small[28].heading, "nyTot$");
  EXPECT_EQ(small[37].heading, "nyTot$");
  EXPECT_EQ(full[2].heading, "Total Inc$ (Then Yearly)");
  EXPECT_EQ(full[7].heading, "Inf$");
  EXPECT_EQ(full[38].heading, "Total Exp$ (Then Yearly)");
  struct Width {
    int col, small, full;
  } widths[] = {{1, 50, 50}, {2, 80, 170}, {5, 80, 170}, {6, 60, 60}, {11, 60, 60},
                {12, 80, 170}, {37, 80, 170}, {38, 180, 180}, {39, 180, 180}};
  // The columns here count from 1 and the vectors from 0, hence the -1. The headings checked above
  // use vector indexes, so index 37 there is column 38 here.
  for (const auto& w : widths) {
    EXPECT_EQ(small[w.col - 1].width, w.small) << w.col;
    EXPECT_EQ(full[w.col - 1].width, w.full) << w.col;
    EXPECT_FALSE(full[w.col - 1].rightAligned);
  }
  EXPECT_EQ(AdvancedInitialWidth(12), 180);
}

TEST(ResultsTable, AdvancedRows) {
  AdvancedPlanRecord A;
  Example2(A);
  CalculateAdvanced(A);
  const auto rows = AdvancedResultsRows(A, {});
  // Ages 30 to 95, both included, make 66 rows.
  ASSERT_EQ(rows.size(), 95u - 30u + 1u);
  const auto& r30 = rows[0].cells;
  ASSERT_EQ(r30.size(), 39u);
  EXPECT_EQ(r30[0], "30");
  EXPECT_EQ(r30[1], "50,000");
  EXPECT_EQ(r30[6], "6.0");    // Int%
  EXPECT_EQ(r30[7], "4.0");    // Inf%
  EXPECT_EQ(r30[9], "1.00");   // Then
  EXPECT_EQ(r30[13], "500");   // Work, now monthly
  // Rows start at age 30 in rising order, so index 15 is age 45. Fifteen years at 4% give a factor
  // of about 1.8009, shown as 1.80, but the amount uses the full factor: 15,000 times 1.80 would
  // be 27,000.
  const auto& r45 = rows[15].cells;
  EXPECT_EQ(r45[15], "15,000");  // Lump Exp$, now
  EXPECT_EQ(r45[30], "27,014");  // Lump Exp$, then: 15000 * 1.04^15
  EXPECT_EQ(r45[9], "1.80");
  // Index 35 is age 65, the first retired year, and index 34 is the year before.
  EXPECT_EQ(rows[35].rowClass, RowClass::FromRetirement);
  EXPECT_EQ(rows[34].rowClass, RowClass::BeforeRetirement);

  // Reversed, age 30 comes last. Its 50,000 shrinks to 50, but the factor in column 10 is not
  // money and stays 1.00.
  const auto k = AdvancedResultsRows(A, {.dollarK = true, .reverse = true});
  EXPECT_EQ(k.front().age, 95);
  EXPECT_EQ(k.back().cells[1], "50");
  EXPECT_EQ(k.back().cells[9], "1.00");
}

// These records are filled by hand and never calculated, so the row functions must keep the ages
// within the table themselves. From -50 to 5000 only ages 0 to 100 remain, 101 rows; a start
// beyond 100 or an end below 0 leaves none.
TEST(ResultsTable, RecordsWithAgesOutsideTheTable) {
  AdvancedPlanRecord A{};
  A.AgeNow = -50;
  A.ZeroYear = 5000;
  EXPECT_EQ(AdvancedResultsRows(A, {}).size(), 101u);
  A.AgeNow = 1000;
  EXPECT_TRUE(AdvancedResultsRows(A, {.reverse = true}).empty());
  BasicPlanRecord B{};
  B.AgeNow = INT32_MIN;
  B.ZeroYear = INT32_MIN;
  EXPECT_TRUE(BasicResultsRows(B, {}).empty());
}

}  // namespace
}  // namespace fundscape
