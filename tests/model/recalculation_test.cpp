// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/recalculation.h"

#include <gtest/gtest.h>

#include <cstring>

#include "grid/grid_cells.h"
#include "model/advanced_calc.h"
#include "model/advanced_inputs.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"

namespace fundscape {
namespace {

// The default retirement age is below 100, so capping the current age at 100 pushes it up as well
// and both boxes are reported. The exact match also shows that the valid "900" is not reported as
// corrected.
TEST(Recalculation, ThePanelIsReadAndCorrectedOnlyWhenGiven) {
  BasicPlanRecord B;
  ResetBasic(B);
  BasicPanelTexts panel = LoadBasicInputs(B);
  panel.AgeNow = "250";      // corrected to 100, and the retirement age with it
  panel.PreSavings = "900";
  const BasicRecalculation read = RecalculateBasic(B, &panel, {});
  EXPECT_EQ(read.corrected, kBoxAgeNow | kBoxRetAge);
  EXPECT_EQ(panel.AgeNow, " 100");
  EXPECT_EQ(B.AgeNow, 100);

  // Without a panel the record's own inputs stand; the result is the same as
  // the steps run one by one.
  BasicPlanRecord alone = B;
  // The copy is taken first, so both calculations start from the same inputs and the whole records
  // can be compared byte by byte.
  const BasicRecalculation again = RecalculateBasic(B, nullptr, {true, true});
  CalculateBasic(alone);
  EXPECT_EQ(again.corrected, 0u);
  EXPECT_EQ(std::memcmp(&B, &alone, sizeof B), 0);
  EXPECT_EQ(again.rows.size(), BasicResultsRows(alone, {true, true}).size());
  EXPECT_EQ(again.then.RetIncomeThen, GetBasicThenTexts(alone).RetIncomeThen);
}

TEST(Recalculation, TheGridIsReadOnlyWhenGiven) {
  AdvancedPlanRecord A;
  Example2(A);
  MemoryGrid grid;
  LoadAdvancedInputs(A, grid);
  // Row 1, column 2 is the age of the current-age line. The edit lives in the grid alone, so
  // AgeNow stays 30 until the grid is passed in.
  grid.PutCell(1, 2, "40");
  AdvancedPlanRecord kept = A;
  const AdvancedRecalculation unread = RecalculateAdvanced(A, nullptr, {});
  CalculateAdvanced(kept);
  EXPECT_EQ(std::memcmp(&A, &kept, sizeof A), 0);
  EXPECT_EQ(A.AgeNow, 30);
  ASSERT_FALSE(unread.rows.empty());
  EXPECT_EQ(unread.rows.front().age, 30);

  // The second option reverses the rows, which puts the new starting age of 40 last.
  const AdvancedRecalculation read = RecalculateAdvanced(A, &grid, {false, true});
  EXPECT_EQ(A.AgeNow, 40);
  ASSERT_FALSE(read.rows.empty());
  EXPECT_GT(read.rows.front().age, read.rows.back().age);  // reversed
  EXPECT_EQ(read.rows.back().age, 40);
}

}  // namespace
}  // namespace fundscape
