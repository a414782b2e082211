// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/advanced_grid.h"

#include <gtest/gtest.h>

#include "../model/plan_test_helpers.h"
#include "model/advanced_inputs.h"
#include "model/number_text.h"

#include <cstring>

namespace fundscape {
namespace {

// Checks how the advanced plan's grid steps, shows, colours and accepts values. Column 1 holds the
// description and columns 2 to 12 hold numbers, and the column decides the format, the step and
// the signs a value may carry. The commit tests follow typed text all the way: CheckAdvancedCell
// accepts or refuses it, the accepted text goes into a grid, GetAdvancedInputs copies the grid
// into a plan record, and the record's field is read back. That round trip ties what the cell
// shows to what the plan stores.
TEST(ChangeValue, StepsByColumnNeverBelowZeroInTheColumnsFormat) {
  struct Case {
    int col;
    const char* before;
    int step;
    const char* after;
  };
  // Age steps by 1, the percentages by 0.1, columns 6 and 10 by 1,000, and columns 8, 9, 11 and 12
  // by 100. So 1,500 less one step in column 6 is 500, while 50 in column 7 stops at 0. Empty or
  // unreadable text counts as 0, and results get a leading blank.
  const Case cases[] = {
      {2, "", +1, " 1"},          {3, "", +1, " 0.1"},        {6, "", +1, " 1,000"},
      {8, "", +1, " 100"},        {10, "", +1, " 1,000"},     {12, "", +1, " 100"},
      {2, "", -1, " 0"},          {3, "", -1, " 0.0"},        {2, " 0", -1, " 0"},
      {5, "0.05", -1, " 0.0"},    {7, " 50", -1, " 0"},       {6, " 1,500", -1, " 500"},
      {4, " 2.3", +1, " 2.4"},    {9, "1,234,567", +1, " 1,234,667"},
      {11, "abc", +1, " 100"},    {2, " 65", -1, " 64"},
  };
  for (const Case& c : cases) {
    MemoryGrid g;
    g.PutCell(7, c.col, c.before);
    // ChangeValue takes no position; it works on the current cell.
    g.SetCurrentCell(7, c.col);
    // True means the column can be stepped, even when the value stays at 0.
    EXPECT_TRUE(ChangeValue(g, c.step)) << c.col << " '" << c.before << "'";
    EXPECT_EQ(g.GetCell(7, c.col), c.after) << c.col << " '" << c.before << "' " << c.step;
  }
}

TEST(ChangeValue, LeavesTheDescriptionAlone) {
  MemoryGrid g;
  g.PutCell(1, 1, "Retirement");
  g.SetCurrentCell(1, 1);
  EXPECT_FALSE(ChangeValue(g, +1));
  EXPECT_FALSE(ChangeValue(g, -1));
  EXPECT_EQ(g.GetCell(1, 1), "Retirement");
}

TEST(AdvancedGrid, StoredValuesShowInTheirColumnsFormat) {
  const AdvancedPlanRecord A = testing::PlanWith({{"Trip", "45", "2.25", "", "", "1500"}});
  MemoryGrid g;
  LoadAdvancedInputs(A, g);
  // The plan stores plain digits; the grouping comma and the leading blank are added on loading.
  EXPECT_EQ(g.GetCell(1, 6), " 1,500");
  // 2.25 is exact in binary, so this fixes that a tie rounds up; rounding to even would show 2.2.
  EXPECT_EQ(g.GetCell(1, 3), " 2.3");
}

TEST(AdvancedGrid, EachGroupColourReachesExactlyItsColumns) {
  SettingsVars s;
  MemoryGrid g;
  ColorColumns(g, s);
  // First, middle and last row of the grid.
  for (int r : {1, 50, 100}) {
    for (int c = 1; c <= 12; ++c) {
      const int32_t want = c >= 3 && c <= 5    ? s.cPerCent
                           : c >= 6 && c <= 9  ? s.cInc
                           : c >= 10           ? s.cExp
                                               : RGB(255, 255, 255);
      EXPECT_EQ(g.CellBackground(r, c), want) << r << "," << c;
    }
  }
  // A new income colour: columns 6 to 9 show it, nothing else changes.
  const int32_t green = RGB(0, 200, 0);
  // Only the palette entry changes. The cells keep their marks, so the new colour appears without
  // marking them again.
  ColorGroup(g, kIncomeGroup.paletteIndex, green);
  for (int c = 1; c <= 12; ++c) {
    const bool income = c >= 6 && c <= 9;
    // Comparing with a bool checks both directions: income columns must be green and the others
    // must not.
    EXPECT_EQ(g.CellBackground(42, c) == green, income) << c;
  }
  EXPECT_EQ(g.CellBackground(42, 5), s.cPerCent);
  EXPECT_EQ(g.CellBackground(42, 10), s.cExp);
}

TEST(AdvancedGrid, FormatCellsMarksOneCellOrAWholeRectangle) {
  // A last row or column of 0 stands for an end that is not given. If either is 0, only the first
  // cell is marked.
  struct Case {
    int lastRow, lastCol;
    int marked;  // of the 3 x 3 cells from (1,1)
  };
  const Case cases[] = {{0, 0, 1}, {3, 3, 9}, {2, 3, 6}, {1, 3, 3}, {3, 1, 3}, {3, 0, 1}, {1, 1, 1}};
  for (const Case& c : cases) {
    // The 5 by 5 grid leaves a free border around the largest rectangle, so marks that spill over
    // are counted too.
    GridData g(5, 5);
    const int first = 2;  // from (2, 2)
    // Shifts the ends along with the start but keeps 0 as 0. The case {2, 3} becomes (2,2) to
    // (3,4), which is 2 by 3 or 6 cells.
    GridFormatCells(g, first, first, 4, c.lastRow == 0 ? 0 : c.lastRow + 1, c.lastCol == 0 ? 0 : c.lastCol + 1);
    int marked = 0;
    for (int r = 1; r <= 5; ++r)
      for (int col = 1; col <= 5; ++col) marked += g.CellColourIndex(r, col) == 4;
    EXPECT_EQ(marked, c.marked) << c.lastRow << "," << c.lastCol;
  }
}

// What a spreadsheet user types or pastes is read as the number it shows, or
// refused; never read as another number without a word.
TEST(AdvancedGrid, ACommittedValueIsTheNumberItShowsOrIsRefused) {
  struct Case {
    int col;
    const char* text;
    const char* kept;  // the cell's text; nullptr: refused
    double value;      // what the plan reads of it
  };
  // The dollar sign goes with money columns and the percent sign with columns 3 to 5. Commas must
  // separate groups of three digits. The limit of 14 characters leaves out commas but counts the
  // minus sign and the point: -9,999,999,999,999 is just 14, and one more digit is refused.
  const Case cases[] = {
      // as the grid shows its own values
      {6, " 25,000", " 25,000", 25000},        {6, "", "", 0},
      {12, "-3.5", "-3.5", -3.5},               {2, "45", "45", 45},
      {3, " 4.5", " 4.5", 4.5},                 {6, "1e5", "1e5", 100000},
      {6, ".5", ".5", 0.5},
      // as a spreadsheet copies them
      {6, "$100,000", "100,000", 100000},       {6, "(100000)", "-100000", -100000},
      {7, "($1,234.50)", "-1,234.50", -1234.5}, {8, "-$250", "-250", -250},
      {9, "$-250", "-250", -250},               {10, " $ 100 ", "100", 100},
      {3, "5.5%", "5.5", 5.5},                  {5, "(2%)", "-2", -2},
      // anything else
      {6, "100k", nullptr, 0},                  {6, "100 000", nullptr, 0},
      {6, "inf", nullptr, 0},                   {12, "nan", nullptr, 0},
      {2, "abc", nullptr, 0},                   {6, "abc", nullptr, 0},
      {6, "1,00", nullptr, 0},                  {6, "1,0000", nullptr, 0},
      {3, "1,5", nullptr, 0},                   {6, ",100", nullptr, 0},
      {6, "5%", nullptr, 0},                    {3, "$5", nullptr, 0},
      {2, "$45", nullptr, 0},                   {6, "-(5)", nullptr, 0},
      {6, "--5", nullptr, 0},                   {6, "1e", nullptr, 0},
      {6, ".", nullptr, 0},                     {6, "$", nullptr, 0},
      {6, "()", nullptr, 0},                    {6, "5-", nullptr, 0},
      // what the plan file cannot keep
      {6, "1e999", nullptr, 0},                 {6, "1e30", nullptr, 0},
      {6, "-1e15", nullptr, 0},                 {2, "1e20", nullptr, 0},
      {6, "999999999999999", nullptr, 0},       {6, "999,999,999,999,999", nullptr, 0},
      {6, "99,999,999,999,999", "99,999,999,999,999", 99999999999999},
      {6, "-9,999,999,999,999", "-9,999,999,999,999", -9999999999999},
      {6, "-99,999,999,999,999", nullptr, 0},   {4, "1.2345678901234", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + " " + c.text);
    const CellCommit commit = CheckAdvancedCell(c.col, c.text);
    ASSERT_EQ(commit.accepted, c.kept != nullptr);
    if (c.kept != nullptr) {
      EXPECT_EQ(commit.text, c.kept);
      // What a saved plan holds reads back as the same number.
      MemoryGrid g;
      g.PutCell(1, c.col, commit.text);
      static AdvancedPlanRecord A;
      GetAdvancedInputs(A, g);
      // Finds the field by its offset: the number fields follow Desc in column order, each as wide
      // as Age. Column 2 is the first, and column 6 lies four fields further. Reordering or
      // resizing PlanLine's fields breaks this.
      const char* field = reinterpret_cast<const char*>(&A.Lines[1]) + sizeof(PlanLine::Desc) +
                          static_cast<std::size_t>(c.col - 2) * sizeof(PlanLine::Age);
      // strnlen stops at the field's width, so a value that fills it without a terminator is not
      // read beyond its end.
      EXPECT_EQ(TextToNumber(std::string_view(field, ::strnlen(field, sizeof(PlanLine::Age)))), c.value);
    } else {
      // rfind with position 0 matches only at the start, so this is a test for the prefix.
      EXPECT_EQ(commit.refusal.rfind("  Value not accepted: ", 0), 0u);
      EXPECT_NE(commit.refusal.find(c.text), std::string::npos);
    }
  }
  // Fifteen digits get the message about length, while text that is no number gets the one about
  // the range.
  EXPECT_EQ(CheckAdvancedCell(6, "999999999999999").refusal,
            "  Value not accepted: 999999999999999 is longer than the 14 characters a plan keeps of a value");
  EXPECT_EQ(CheckAdvancedCell(2, "abc").refusal,
            "  Value not accepted: abc is not a number a plan can hold (at most 99,999,999,999,999)");
}

TEST(AdvancedGrid, ADescriptionIsCutToWhatAPlanKeeps) {
  struct Case {
    const char* what;
    std::string text;
    std::string shown;
  };
  std::string accented;
  for (int i = 0; i < 60; ++i) accented += "\xC3\xA9";  // 120 bytes
  // The limit is 99 bytes. In the comma case x and the 98 c's fill it, so the second comma still
  // fits and y is cut. The accented text takes two bytes a character, so the cut falls at 98,
  // after 49 whole characters.
  const Case cases[] = {
      {"fits", std::string(99, 'a'), std::string(99, 'a')},
      {"too long", std::string(150, 'b'), std::string(99, 'b')},
      {"commas are not kept, so they do not count", "x," + std::string(98, 'c') + ",y",
       "x," + std::string(98, 'c') + ","},
      {"leading blanks are not kept either", "   " + std::string(99, 'd') + "e", "   " + std::string(99, 'd')},
      {"cut at a whole character", accented, accented.substr(0, 98)},
  };
  for (const Case& c : cases) {
    const CellCommit commit = CheckAdvancedCell(1, c.text);
    // Unlike a number, a description that is too long is shortened, not refused.
    EXPECT_TRUE(commit.accepted) << c.what;
    EXPECT_EQ(commit.text, c.shown) << c.what;
    // What the plan stores of the cell is the cell without its commas and blanks.
    MemoryGrid g;
    g.PutCell(1, 1, commit.text);
    static AdvancedPlanRecord A;
    GetAdvancedInputs(A, g);
    // Rebuilds the stored form from the shown one: first the commas go, then the leading blanks.
    std::string kept = commit.text;
    std::erase(kept, ',');
    kept.erase(0, kept.find_first_not_of(' '));
    EXPECT_EQ(ReadText(A.Lines[1].Desc), kept) << c.what;
  }
}

}  // namespace
}  // namespace fundscape
