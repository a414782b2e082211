// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/creation_string.h"

#include <gtest/gtest.h>

#include "grid/advanced_grid.h"

namespace fundscape {
namespace {

using Strings = std::vector<std::string>;

// A creation string and the shape it must parse to.
struct SpecCase {
  const char* text;
  int rows, cols;
  Strings headings, menu;
  std::vector<int> widths;
};

TEST(GridShape, ParsesEverySwitchAndPassesOverTheOthers) {
  // Switches are separated by slashes and may be absent, which leaves 0 or an empty list. Counts
  // that are not positive numbers give 0, and 99999 is cut to kMaxGridCount. In "j1,Two," the
  // items start right after the 1, so the first and last headings are empty.
  const SpecCase cases[] = {
      {"r3/c2", 3, 2, {}, {}, {}},
      // The wizard's form: a leading switch nothing relies on.
      {"d3/r3/c3/w1/z1/j1Desc,Age,Income$/m1Clear Row,Clear All/x15,120,40,75", 3, 3,
       {"Desc", "Age", "Income$"}, {"Clear Row", "Clear All"}, {15, 120, 40, 75}},
      // Blanks inside items are kept, separators are items of their own.
      {"r1/c1/m1A,-, B/x7", 1, 1, {}, {"A", "-", " B"}, {7}},
      // A menu needs its "1"; a second width list replaces the first.
      {"r1/c1/mA,B/x7/x8,9", 1, 1, {}, {}, {8, 9}},
      {"j1,Two,", 0, 0, {"", "Two", ""}, {}, {}},
      {"rx/c-4", 0, 0, {}, {}, {}},
      {"r99999/c12", kMaxGridCount, 12, {}, {}, {}},
      {"", 0, 0, {}, {}, {}},
  };
  for (const SpecCase& c : cases) {
    const GridShape s = ParseCreationString(c.text);
    EXPECT_EQ(s.rows, c.rows) << c.text;
    EXPECT_EQ(s.cols, c.cols) << c.text;
    EXPECT_EQ(s.headings, c.headings) << c.text;
    EXPECT_EQ(s.menuItems, c.menu) << c.text;
    EXPECT_EQ(s.widths, c.widths) << c.text;
  }
}

TEST(GridShape, TheAdvancedGridHasItsColumnsAndItsMenuByPosition) {
  const GridShape s = ParseCreationString(AdvancedGridCreationString());
  EXPECT_EQ(s.rows, 100);
  EXPECT_EQ(s.cols, 12);
  EXPECT_EQ(s.headings, (Strings{"Desc", "Age", "Int%", "Inf%", "Alt Inf%", "Lump Sum", "SocSec", "Work", "Other",
                                 "Lump Sum", "Exp", "Alt Exp"}));
  // There are 13 widths for 12 columns: as in the wizard's form above, the list has one more entry
  // than the grid has columns.
  EXPECT_EQ(s.widths, (std::vector<int>{30, 150, 40, 40, 40, 60, 80, 60, 55, 55, 80, 55, 60}));
  // Has to stop the test on a wrong count, since the lines below index up to 14.
  ASSERT_EQ(s.menuItems.size(), 15u);
  EXPECT_EQ(s.menuItems[0], "Clear Cell");
  EXPECT_TRUE(IsMenuSeparator(s.menuItems[1]));
  EXPECT_EQ(s.menuItems[11], "GoTo Year in Results");
  // The leading blank belongs to the item's text and must survive parsing.
  EXPECT_EQ(s.menuItems[14], " Load Example 2");
}

}  // namespace
}  // namespace fundscape
