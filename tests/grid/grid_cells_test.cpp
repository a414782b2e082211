// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/grid_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fundscape {
namespace {

// Row r holds "r" in column 1 and is marked with palette entry r % 3 in column 2.
GridData Numbered(int rows) {
  GridData g(rows, 2);
  for (int r = 1; r <= rows; ++r) {
    g.PutCell(r, 1, std::to_string(r));
    // Rows 1 to 4 get the marks 1, 2, 0 and 1, so neighbouring rows always differ and a moved mark
    // can be noticed.
    g.GridSetCellColour(r, 2, r % 3);
  }
  return g;
}

std::string Column1(const GridData& g) {
  std::string s;
  // An empty cell prints as "_", so a blank row stays visible, and each entry ends in a blank, as
  // in "1 _ 2 ".
  for (int r = 1; r <= g.Rows(); ++r) s += (g.CellText(r, 1).empty() ? "_" : g.CellText(r, 1)) + " ";
  return s;
}

TEST(GridData, RowsAreInsertedAppendedAndDeletedInPlace) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*op)(GridData&);
    const char* rows;
  };
  // Insertion takes a count and the row to insert before. With 4 rows, 5 means after the last and
  // 6 is ignored. Deletion takes the first and last row, both included; an end past the grid is
  // clipped, and a first row after the last deletes nothing.
  const Case cases[] = {
      {"insert 2 at 2", [](GridData& g) { g.GridInsertRows(2, 2); }, "1 _ _ 2 3 4 "},
      {"insert after the last", [](GridData& g) { g.GridInsertRows(1, 5); }, "1 2 3 4 _ "},
      {"insert out of range", [](GridData& g) { g.GridInsertRows(1, 6); }, "1 2 3 4 "},
      {"append", [](GridData& g) { g.GridAppendRows(1); }, "1 2 3 4 _ "},
      {"delete 2 to 3", [](GridData& g) { g.GridDeleteRows(2, 3); }, "1 4 "},
      {"delete clipped", [](GridData& g) { g.GridDeleteRows(4, 9); }, "1 2 3 "},
      {"delete nothing", [](GridData& g) { g.GridDeleteRows(3, 2); }, "1 2 3 4 "},
  };
  for (const Case& c : cases) {
    GridData g = Numbered(4);
    c.op(g);
    EXPECT_EQ(Column1(g), c.rows) << c.what;
  }
}

TEST(GridData, NewRowsTakeTheColourMarksOfTheRowBeside) {
  GridData g = Numbered(4);
  g.GridInsertRows(1, 2);                   // beside row 2 (marked 2)
  EXPECT_EQ(g.CellColourIndex(2, 2), 2);
  // The grid has 5 rows by now, so the appended one is row 6, and the row beside it is the old row
  // 4.
  g.GridAppendRows(1);                      // beside the last row, 4 (marked 1)
  EXPECT_EQ(g.CellColourIndex(6, 2), 1);
  EXPECT_EQ(g.CellColourIndex(3, 2), 2);  // the old row 2 moved down with its mark
}

TEST(GridData, ClearingKeepsColoursAndOutsideCellsAreEmpty) {
  GridData g = Numbered(3);
  g.ClearAll();
  EXPECT_EQ(Column1(g), "_ _ _ ");
  // Only the text is cleared; the mark from Numbered stays.
  EXPECT_EQ(g.CellColourIndex(2, 2), 2);
  EXPECT_EQ(g.GetCell(0, 1), "");
  EXPECT_EQ(g.GetCell(4, 1), "");
  g.PutCell(4, 1, "x");  // ignored
  EXPECT_EQ(g.Rows(), 3);
}

TEST(GridData, ACellIsDrawnInItsPaletteEntryElseInTheFormatsBackground) {
  GridData g(2, 2);
  EXPECT_EQ(g.CellBackground(1, 1), 0xFFFFFF);
  g.GridSetPalette(1, 0x123456);
  g.GridSetCellColour(1, 1, 1);
  // The braces set all the fields to zero, so only the background is given a value.
  std::array<int32_t, kFormatFields> f{};
  f[kFormatBackground] = 0x00FF00;
  g.GridSetFormat(f);
  EXPECT_EQ(g.CellBackground(1, 1), 0x123456);
  // This cell was never marked, so it falls back to the format's background.
  EXPECT_EQ(g.CellBackground(2, 2), 0x00FF00);
  g.GridSetPalette(1, 0x654321);  // a new colour reaches every cell marked with the entry
  EXPECT_EQ(g.CellBackground(1, 1), 0x654321);
}

TEST(GridData, AStampChangesWithEveryPutSoAViewNoticesStaleText) {
  GridData g(2, 1);
  const uint64_t before = g.CellStamp(1, 1);
  g.PutCell(1, 1, "a");
  const uint64_t afterPut = g.CellStamp(1, 1);
  EXPECT_NE(before, afterPut);
  g.PutCell(2, 1, "b");
  g.GridDeleteRows(1, 1);  // "b" moves up with its own stamp
  // Both cells were written once, so a counter kept per cell would give equal stamps here. Stamps
  // must differ between cells for a view to notice that another cell has moved into this position.
  EXPECT_NE(g.CellStamp(1, 1), afterPut);
  EXPECT_EQ(g.CellText(1, 1), "b");
}

TEST(GridData, TheCurrentCellStaysInsideTheGrid) {
  GridData g(3, 2);
  EXPECT_EQ(g.GridCurrentCell(), (GridPos{1, 1}));
  g.SetCurrentCell(2, 2);
  // The current cell is a position, not tied to its content: row 2's old text moves to row 3.
  g.GridInsertRows(1, 1);  // the cell stays on row 2, the new empty row
  EXPECT_EQ(g.GridCurrentCell(), (GridPos{2, 2}));
  g.SetCurrentCell(4, 2);
  // One of four rows is left, so the current row 4 is pulled back to row 1 and the column stays.
  g.GridDeleteRows(2, 4);
  EXPECT_EQ(g.GridCurrentCell(), (GridPos{1, 2}));
  g.SetCurrentCell(9, 9);
  // A position outside the grid leaves a default GridPos, not the nearest cell.
  EXPECT_EQ(g.GridCurrentCell(), (GridPos{}));
}

// Tells what the observer heard, in order.
class Recorder : public GridObserver {
 public:
  std::vector<std::string> heard;
  void CellsChanged(int r1, int c1, int r2, int c2) override {
    heard.push_back("cells " + std::to_string(r1) + "," + std::to_string(c1) + "-" + std::to_string(r2) + "," +
                    std::to_string(c2));
  }
  void BeforeRowsInserted(int f, int l) override { heard.push_back("ins " + std::to_string(f) + "-" + std::to_string(l)); }
  void AfterRowsInserted() override { heard.push_back("inserted"); }
  void BeforeRowsRemoved(int f, int l) override { heard.push_back("del " + std::to_string(f) + "-" + std::to_string(l)); }
  void AfterRowsRemoved() override { heard.push_back("deleted"); }
};

TEST(GridData, AViewHearsOfRedrawsAndRowChangesButNotOfQuietPuts) {
  GridData g(3, 2);
  Recorder r;
  g.SetObserver(&r);
  g.PutCell(1, 1, "quiet");
  // The third argument asks for the observer to be told; without it, as above, a put is silent.
  g.PutCell(2, 2, "loud", true);
  // Reported as one change over the whole grid, 1,1 to 3,2.
  g.GridRepaint();
  g.GridInsertRows(1, 2);
  g.GridDeleteRows(4, 4);
  // Every row change is heard as a pair, before and after, with nothing in between. The deletion
  // names row 4, which exists only because of the insertion before it.
  EXPECT_EQ(r.heard, (std::vector<std::string>{"cells 2,2-2,2", "cells 1,1-3,2", "ins 2-2", "inserted", "del 4-4",
                                               "deleted"}));
}

}  // namespace
}  // namespace fundscape
