// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/advanced_inputs.h"

#include <gtest/gtest.h>

#include <random>

#include "grid/grid_cells.h"
#include "model/number_text.h"
#include "plan_test_helpers.h"

namespace fundscape {
namespace {

using testing::GetLine;
using testing::PlanWith;
using testing::SetLine;

// Case is ignored but spaces are not: one space before or after the word makes it an ordinary
// line.
TEST(AdvancedInputs, SpecialLines) {
  struct Case {
    const char* desc;
    bool current, retire;
  } cases[] = {
      {"Current Age", true, false}, {"NOW", true, false},         {"today", true, false},
      {"current age ", false, false}, {" now", false, false},     {"Retire", false, true},
      {"RETIREMENT", false, true},  {"My retirement", false, false}, {"", false, false},
  };
  for (const auto& c : cases) {
    PlanLine L{};
    StoreText(L.Desc, c.desc);
    EXPECT_EQ(IsCurrentAgeLine(L), c.current) << c.desc;
    EXPECT_EQ(IsRetirementLine(L), c.retire) << c.desc;
  }
  // Reading a text must stop at the end of its field, since no terminator will stop it here. A run
  // of x is no number, so the line sorts as one without an age.
  PlanLine full;
  std::memset(&full, 'x', sizeof full);  // no terminator anywhere
  EXPECT_FALSE(IsCurrentAgeLine(full));
  EXPECT_EQ(LineSortKey(full), 999);
}

// Lines without a usable age, "0" included, get 999 and sort behind ages 1 to 100. Halves round to
// the even neighbour, 44.5 to 44 and 45.5 to 46. A comma ends the number, so "1,000" is 1, and
// 1e10 is held at INT32_MAX instead of overflowing.
TEST(AdvancedInputs, SortKeys) {
  struct Case {
    const char* age;
    int32_t key;
  } cases[] = {{"", 999},   {"abc", 999}, {"0", 999},      {"45", 45},       {"45.5", 46},
               {"44.5", 44}, {"-5", -5},  {" 70", 70},     {"1e10", INT32_MAX}, {"1,000", 1}};
  for (const auto& c : cases) {
    PlanLine L{};
    StoreText(L.Age, c.age);
    EXPECT_EQ(LineSortKey(L), c.key) << c.age;
  }
}

TEST(AdvancedInputs, ExchangeSortTieOrder) {
  PlanLine lines[kLineCount]{};
  StoreText(lines[0].Desc, "untouched");
  StoreText(lines[0].Age, "1");
  SetLine(lines[1], {"A", "50"});
  SetLine(lines[2], {"B", "50"});
  SetLine(lines[3], {"C", "30"});
  SetLine(lines[4], {"no age"});
  BubbleSort(lines);
  EXPECT_EQ(ReadText(lines[0].Desc), "untouched");
  EXPECT_EQ(ReadText(lines[1].Desc), "C");
  EXPECT_EQ(ReadText(lines[2].Desc), "B");
  EXPECT_EQ(ReadText(lines[3].Desc), "A");
  EXPECT_EQ(ReadText(lines[4].Desc), "no age");
}

// The exchange procedure swapping whole lines, as a reference for the
// position sort.
void ReferenceSort(PlanLine (&lines)[kLineCount]) {
  for (int i = 1; i <= 99; ++i)
    for (int j = i; j <= 100; ++j)
      if (LineSortKey(lines[j]) < LineSortKey(lines[i])) MySwap(lines[i], lines[j]);
}

// The ages repeat often so that ties are common. All other bytes are random, so the comparison
// also shows whether the bytes behind a text's terminator moved with their line.
TEST(AdvancedInputs, BubbleSortMatchesTheExchangeProcedure) {
  std::mt19937 rng(7);
  const char* ages[] = {"", "0", "30", "30", "45", "45.5", "46", "65", "-5", "1e10", "x", "100"};
  for (int round = 0; round < 50; ++round) {
    PlanLine a[kLineCount], b[kLineCount];
    for (int i = 0; i < kLineCount; ++i) {
      for (std::size_t k = 0; k < sizeof(PlanLine); ++k)
        reinterpret_cast<unsigned char*>(&a[i])[k] = static_cast<unsigned char>(rng());
      StoreText(a[i].Age, ages[rng() % std::size(ages)]);
    }
    // The copy has to be made before BubbleSort rearranges a, so that both sorts start from the
    // same lines.
    std::memcpy(static_cast<void*>(b), a, sizeof a);
    BubbleSort(a);
    ReferenceSort(b);
    ASSERT_EQ(std::memcmp(a, b, sizeof a), 0) << "round " << round;
  }
}

TEST(AdvancedInputs, MySwapExchangesEveryByte) {
  PlanLine a, b;
  std::memset(&a, 1, sizeof a);
  std::memset(&b, 2, sizeof b);
  MySwap(a, b);
  // Byte 264 is the last one of a line: 100 for the description and eleven texts of 15 bytes each.
  EXPECT_EQ(reinterpret_cast<unsigned char*>(&a)[264], 2);
  EXPECT_EQ(reinterpret_cast<unsigned char*>(&b)[0], 1);
}

TEST(AdvancedInputs, GetAdvancedInputsStoresCellsAsShownWithoutCommasAndSpaces) {
  // The old age "25000" is longer than the new "45", so after storing, the field holds 45, a
  // terminator and the old 00, which the six-byte check below looks for.
  AdvancedPlanRecord A = PlanWith({{"old", "25000", "", "", "", "25000"}});
  SetLine(A.Lines[0], {"line 0"});
  MemoryGrid grid;
  grid.PutCell(1, 1, "Trip, Europe");
  grid.PutCell(1, 2, " 45 ");
  grid.PutCell(1, 6, "  25,000  ");
  grid.PutCell(1, 12, "\t5 ");
  grid.PutCell(2, 1, std::string(120, 'd'));
  grid.PutCell(2, 3, "123456789012345678");
  grid.PutCell(100, 12, "7");
  GetAdvancedInputs(A, grid);
  EXPECT_EQ(ReadText(A.Lines[0].Desc), "line 0");
  auto l1 = GetLine(A.Lines[1]);
  EXPECT_EQ(l1[0], "Trip Europe");
  EXPECT_EQ(l1[1], "45");
  EXPECT_EQ(l1[5], "25000");
  EXPECT_EQ(l1[11], "\t5");
  EXPECT_EQ(l1[2], "");
  // A shorter text keeps the old bytes after its terminator.
  EXPECT_EQ(std::string(A.Lines[1].Age, 6), std::string("45\0" "00\0", 6));
  EXPECT_EQ(ReadText(A.Lines[2].Desc), std::string(99, 'd'));
  EXPECT_EQ(ReadText(A.Lines[2].IntPct), "12345678901234");
  EXPECT_EQ(ReadText(A.Lines[100].AltExp), "7");
}

// The grid shows rounded values: 2.25 as 2.3, 25000.4 as 25,000, age 45.5 as 46. A percent is read
// up to its comma, so "1,5" shows as 1.0, while the amount "1,000" stays a thousand.
TEST(AdvancedInputs, LoadAdvancedInputsShowsValuesThroughTheGridPictures) {
  AdvancedPlanRecord A = PlanWith({
      {"Current Age", "30", "5", "2.25", "1,5", "25000.4", "", "1,000", "", "", "3000", "-500"},
      {"", "45.5"},
      {},
      {"desc only"},
  });
  MemoryGrid grid;
  // A cell that the plan has no text for must be emptied, not left showing an earlier plan.
  grid.PutCell(50, 3, "stale");
  LoadAdvancedInputs(A, grid);
  const std::vector<std::string> row1 = {"Current Age", " 30", " 5.0", " 2.3", " 1.0",
                                         " 25,000", "", " 1,000", "", "", " 3,000", " -500"};
  for (int c = 1; c <= 12; ++c) EXPECT_EQ(grid.GetCell(1, c), row1[c - 1]) << "column " << c;
  EXPECT_EQ(grid.GetCell(2, 2), " 46");
  EXPECT_EQ(grid.GetCell(4, 1), "desc only");
  EXPECT_EQ(grid.GetCell(50, 3), "");

  // Reading the grid back stores the shown values.
  GetAdvancedInputs(A, grid);
  // Loading and reading back is not neutral: the 2.25 in the record is now the 2.3 that was shown.
  const auto back = GetLine(A.Lines[1]);
  EXPECT_EQ(back[3], "2.3");
  EXPECT_EQ(back[5], "25000");
  EXPECT_EQ(back[11], "-500");
  EXPECT_EQ(ReadText(A.Lines[2].Age), "46");
}

// LoadSorted expects lines already sorted by BubbleSort and leaves out those without an age. The
// record itself loses them only when GetAdvancedInputs reads the emptied rows back.
TEST(AdvancedInputs, SortDropsLinesWithoutAnAge) {
  AdvancedPlanRecord A = PlanWith({{}, {}, {"late", "70", "", "", "", "", "", "1,200"}, {},
                                   {"description only"}, {}, {"early", "45"}});
  MemoryGrid grid;
  LoadAdvancedInputs(A, grid);
  BubbleSort(A.Lines);
  LoadSorted(A, grid);
  EXPECT_EQ(grid.GetCell(1, 1), "early");
  EXPECT_EQ(grid.GetCell(1, 2), " 45");
  EXPECT_EQ(grid.GetCell(2, 1), "late");
  EXPECT_EQ(grid.GetCell(2, 8), " 1,200");
  for (int r = 3; r <= 100; ++r)
    for (int c = 1; c <= 12; ++c) ASSERT_EQ(grid.GetCell(r, c), "") << r << "," << c;
  // The sorted record still has the line until the grid is read again.
  bool kept = false;
  for (int r = 3; r <= 100; ++r) kept = kept || ReadText(A.Lines[r].Desc) == "description only";
  EXPECT_TRUE(kept);
  GetAdvancedInputs(A, grid);
  for (int r = 3; r <= 100; ++r) ASSERT_EQ(ReadText(A.Lines[r].Desc), "") << r;
}

// Here "1,5" becomes 15.0, where LoadAdvancedInputs shows 1.0 for the same text. An age of nothing
// but spaces counts as no age, so that line is not shown.
TEST(AdvancedInputs, LoadSortedReadsAltInfWithoutCommas) {
  AdvancedPlanRecord A = PlanWith({{"x", " 30 ", "", "", "1,5"}, {"blank age", "   "}});
  MemoryGrid grid;
  LoadSorted(A, grid);
  EXPECT_EQ(grid.GetCell(1, 5), " 15.0");
  EXPECT_EQ(grid.GetCell(2, 1), "");
}

}  // namespace
}  // namespace fundscape
