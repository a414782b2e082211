// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/grid_clipboard.h"

#include <gtest/gtest.h>

namespace fundscape {
namespace {

using Block = std::vector<std::vector<std::string>>;

TEST(GridClipboard, ABlockIsTabSeparatedLines) {
  GridData g(3, 3);
  g.PutCell(1, 1, "Trip");
  g.PutCell(1, 2, " 45");
  g.PutCell(2, 3, " 1,500");
  EXPECT_EQ(BlockText(g, 1, 1, 2, 3), "Trip\t 45\t\n\t\t 1,500\n");
  EXPECT_EQ(BlockText(g, 2, 3, 9, 9), " 1,500\n\n");  // clipped to the grid
}

TEST(GridClipboard, LinesFromASpreadsheetOrAnEditor) {
  struct Case {
    const char* text;
    Block block;
  };
  const Case cases[] = {
      {"a\tb\nc\td\n", {{"a", "b"}, {"c", "d"}}},
      {"a\tb\r\nc\r\n", {{"a", "b"}, {"c"}}},
      {"one", {{"one"}}},
      {"a\t\tb", {{"a", "", "b"}}},
      {"a\n\nb", {{"a"}, {""}, {"b"}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseBlockText(c.text), c.block) << c.text;
}

TEST(GridClipboard, APasteIsCutAtTheGridsEdgeAndSkipsUnchangedCells) {
  GridData g(3, 3);
  g.PutCell(2, 2, "same");
  const auto cells = PasteCells(g, 2, 2, "same\tx\ty\nz\tw\nlost\n");
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].row, 2);
  EXPECT_EQ(cells[0].col, 3);
  EXPECT_EQ(cells[0].text, "x");
  EXPECT_EQ(cells[1].row, 3);
  EXPECT_EQ(cells[1].col, 2);
  EXPECT_EQ(cells[2].text, "w");
  EXPECT_TRUE(PasteCells(g, 0, 1, "a").empty());
}

}  // namespace
}  // namespace fundscape
