// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/one_time_list.h"

#include <gtest/gtest.h>

#include "grid/grid_cells.h"
#include "wizard/wizard_answers.h"

namespace fundscape {
namespace {

// Checks the one-time list both ways between its text and a three-row grid held in memory:
// FillOneTimeGrid shows a list, OneTimeGridList writes the grid back, and OneTimeGridMenu clears
// rows. The text has a fixed length and is padded with blanks, which Trimmed removes before a
// comparison.
std::string Trimmed(std::string s) { return s.erase(s.find_last_not_of(' ') + 1); }

TEST(OneTimeListTest, GridShowsTheStartListWithAmountsGrouped) {
  MemoryGrid grid;
  FillOneTimeGrid(WizardAnswers().LumpIncome, grid);
  EXPECT_EQ(grid.GetCell(1, 1), "Inheritance");
  EXPECT_EQ(grid.GetCell(1, 2), "65");
  EXPECT_EQ(grid.GetCell(1, 3), "25,000");
  EXPECT_EQ(grid.GetCell(2, 1), "House Sale");
  EXPECT_EQ(grid.GetCell(2, 2), "70");
  EXPECT_EQ(grid.GetCell(2, 3), "150,000");
  for (int col = 1; col <= 3; ++col) EXPECT_EQ(grid.GetCell(3, col), "");
}

TEST(OneTimeListTest, GridRowsWriteBackAsThreeEntriesAtFixedLength) {
  MemoryGrid grid;
  grid.PutCell(1, 1, "Car, used");
  grid.PutCell(1, 2, "66");
  grid.PutCell(1, 3, "8,000");
  grid.PutCell(3, 1, "Boat");
  const std::string list = OneTimeGridList(grid);
  EXPECT_EQ(list.size(), kOneTimeListChars);
  EXPECT_EQ(Trimmed(list), "Car, used:::66:::8,000;;;::::::;;;Boat::::::;;;");

  // Shown again: commas gone, the empty row stays empty, rows keep their places.
  MemoryGrid again;
  // Row 2 is filled beforehand to show that an empty entry overwrites what the cell held.
  again.PutCell(2, 1, "stale");
  FillOneTimeGrid(list, again);
  EXPECT_EQ(again.GetCell(1, 1), "Car used");
  EXPECT_EQ(again.GetCell(1, 3), "8,000");
  EXPECT_EQ(again.GetCell(2, 1), "");
  EXPECT_EQ(again.GetCell(3, 1), "Boat");
  // Boat was stored without an amount. A row with a description shows that as "0", while a wholly
  // empty row stays blank.
  EXPECT_EQ(again.GetCell(3, 3), "0");
}

TEST(OneTimeListTest, ClearRowEmptiesOnlyTheCurrentRowAndClearAllEverything) {
  MemoryGrid grid;
  FillOneTimeGrid("a:::1:::1;;;b:::2:::2;;;c:::3:::3", grid);
  // The item comes first, 1 for Clear Row and 2 for Clear All, then the row.
  OneTimeGridMenu(1, 2, grid);
  EXPECT_EQ(Trimmed(OneTimeGridList(grid)), "a:::1:::1;;;::::::;;;c:::3:::3;;;");
  OneTimeGridMenu(2, 1, grid);
  EXPECT_EQ(Trimmed(OneTimeGridList(grid)), "::::::;;;::::::;;;::::::;;;");
}

// The cut goes by length alone, so the separators that would follow the 1200 characters are lost
// as well.
TEST(OneTimeListTest, ListTooLongIsCutAtItsFixedLength) {
  MemoryGrid grid;
  grid.PutCell(1, 1, std::string(1200, 'x'));
  const std::string list = OneTimeGridList(grid);
  EXPECT_EQ(list, std::string(1000, 'x'));
}

}  // namespace
}  // namespace fundscape
