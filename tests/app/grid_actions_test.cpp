// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/grid_actions.h"

#include <gtest/gtest.h>

#include <memory>

#include "../model/plan_test_helpers.h"
#include "../platform/scripted_dialogs.h"
#include "grid/advanced_grid.h"
#include "grid/grid_help.h"
#include "model/advanced_calc.h"
#include "model/advanced_inputs.h"
#include "model/plan_defaults.h"
#include "app/plan_files.h"

namespace fundscape {
namespace {

namespace a = grid_action;

// A window that records what the row operations asked of it; its pipeline
// is the real one for the Advanced Plan.
class FakeHost : public PlanWindow {
 public:
  FakeHost(AppState& state, GridData& grid) : state_(state), grid_(grid) {}
  // The grid has to be read into the record before the calculation, which works on the record
  // alone. The counter lets a test tell an action that recomputes from one that only touches
  // cells.
  void RebuildAll() override {
    ++rebuilds;
    GetAdvancedInputs(state_.A, grid_);
    CalculateAdvanced(state_.A);
  }
  void SetStatus(const std::string& text) override { status = text; }
  void SetTitle(const std::string&) override {}
  void LoadBasicInputs() override {}
  // The window's tables and chart follow every recalculation.
  void Recalculated(const PlanRecalculated& what) override {
    // A notice without Advanced Plan results counts for the chart but not as a refill of the
    // results table.
    if (what.advanced != nullptr) ++resultFills;
    ++charts;
  }
  void CommitPendingEdits() override {}
  // A test sets this list in advance; the position of an age in it is the row number handed to
  // `SelectResultsRows`.
  std::vector<std::string> ResultsAgeTexts() const override { return resultAges; }
  // Logs whole calls, so an empty log means that no selection was asked for, which differs from
  // selecting an empty list of rows.
  void SelectResultsRows(const std::vector<int>& rows) override { selected.push_back(rows); }

  int rebuilds = 0, resultFills = 0, charts = 0;
  std::string status;
  std::vector<std::string> resultAges;
  std::vector<std::vector<int>> selected;

 private:
  AppState& state_;
  GridData& grid_;
};

class GridActions : public ::testing::Test {
 protected:
  void SetUp() override {
    // With 0 the Advanced Plan is the one on display, and edits of the grid run its calculation.
    state->settings.BasicCalc = 0;
    // Row r describes itself as "line r".
    for (int r = 1; r <= 100; ++r) {
      grid.PutCell(r, 1, "line " + std::to_string(r));
      // Ages run from 20 to 69 and then repeat: row 5 gets 25, row 49 gets 69, and rows 50 and 100
      // get 20.
      grid.PutCell(r, 2, std::to_string(20 + r % 50));
    }
    ColorColumns(grid, state->settings);
  }
  void At(int row, int col = 1) { grid.SetCurrentCell(row, col); }
  void Act(int action) { GridAction(*state, grid, host, action); }
  std::string Desc(int row) const { return grid.GetCell(row, 1); }

  std::unique_ptr<AppState> state = std::make_unique<AppState>();
  MemoryGrid grid;
  // Members are built in the order they are declared. The host keeps references to the state and
  // the grid, so it has to stand after both.
  FakeHost host{*state, grid};
};

TEST_F(GridActions, RowOperationsKeepHundredRowsAndTellTheRow) {
  struct Case {
    const char* what;
    int row, action;
    const char* row5, * row6, * row100;
    const char* status;
    int rebuilds;
  };
  const Case cases[] = {
      {"clear row", 5, a::kClearRow, "", "line 6", "line 100", "  Row cleared  5", 1},
      {"cut row", 5, a::kCutRow, "line 6", "line 7", "", "  Copied row  5", 1},
      {"copy row", 5, a::kCopyRow, "line 5", "line 6", "line 100", "  Copied row  5", 0},
      {"paste before a copy", 5, a::kPasteRow, "", "line 6", "line 100", "  Pasted into row  5", 1},
      {"delete row", 5, a::kDeleteRow, "line 6", "line 7", "", "", 1},
      {"insert row", 5, a::kInsertRow, "", "line 5", "line 99", "", 1},
      {"a separator", 5, 2, "line 5", "line 6", "line 100", "", 0},
      {"past the menu", 5, 16, "line 5", "line 6", "line 100", "", 0},
  };
  for (const Case& c : cases) {
    // Puts back the descriptions and ages that the previous case moved or cleared.
    SetUp();
    // `SetUp` does not touch the copy buffer. Without this line the case that pastes before a copy
    // would find the row cut or copied earlier.
    state->rowCopy = {};
    host.status.clear();
    host.rebuilds = 0;
    At(c.row);
    Act(c.action);
    EXPECT_EQ(grid.Rows(), 100) << c.what;
    EXPECT_EQ(Desc(5), c.row5) << c.what;
    EXPECT_EQ(Desc(6), c.row6) << c.what;
    EXPECT_EQ(Desc(100), c.row100) << c.what;
    EXPECT_EQ(host.status, c.status) << c.what;
    EXPECT_EQ(host.rebuilds, c.rebuilds) << c.what;
    // Every row keeps its group colours after the rows moved.
    EXPECT_EQ(grid.CellBackground(100, 7), state->settings.cInc) << c.what;
  }
}

TEST_F(GridActions, CutThenPasteMovesALine) {
  At(5);
  Act(a::kCutRow);
  // Cutting row 5 moves rows 6 to 100 up by one and leaves the last row empty.
  EXPECT_EQ(grid.GetCell(100, 1), "");
  At(9);
  Act(a::kPasteRow);
  EXPECT_EQ(Desc(9), "line 5");
  // The age 25 belongs to the original row 5 (20 + 5), so the values travel with the description.
  EXPECT_EQ(grid.GetCell(9, 2), "25");
  EXPECT_EQ(host.status, "  Pasted into row  9");
  At(10);
  Act(a::kPasteRow);  // the buffer keeps its line
  EXPECT_EQ(Desc(10), "line 5");
}

TEST_F(GridActions, CopyCutsLongTextsAtWholeCharacters) {
  std::string desc;
  // Each character takes two bytes. The 120 bytes exceed 99, yet the text stays whole, so the
  // limit counts characters and never splits one.
  for (int i = 0; i < 60; ++i) desc += "\xC3\xA9";  // 60 e-acute, 120 bytes
  grid.PutCell(3, 1, desc);
  grid.PutCell(3, 2, "123456789012345678");
  At(3);
  Act(a::kCopyRow);
  EXPECT_EQ(state->rowCopy.desc, desc);  // 60 characters fit
  // The first value is the age column. Its 18 digits are cut to 14.
  EXPECT_EQ(state->rowCopy.values[0], "12345678901234");
  grid.PutCell(3, 1, std::string(120, 'd'));
  Act(a::kCopyRow);
  // Of 120 one-byte characters, 99 are kept.
  EXPECT_EQ(state->rowCopy.desc, std::string(99, 'd'));
}

TEST_F(GridActions, InsertWithAFullLastRowLosesIt) {
  At(1);
  Act(a::kInsertRow);
  EXPECT_EQ(Desc(1), "");
  EXPECT_EQ(Desc(100), "line 99");
  // With the insert at row 1 every line moves down one, and the text pushed out of row 100 must
  // not turn up in another row.
  for (int r = 1; r <= 100; ++r) EXPECT_NE(Desc(r), "line 100");
}

TEST_F(GridActions, ClearCellChangesOnlyTheCellAndRecomputesNothing) {
  // Fills the record while the cell still holds 24 (20 + 4). The last check needs this to show
  // that clearing a cell leaves the record alone.
  GetAdvancedInputs(state->A, grid);
  At(4, 2);
  Act(a::kClearCell);
  EXPECT_EQ(grid.GetCell(4, 2), "");
  EXPECT_EQ(Desc(4), "line 4");
  EXPECT_EQ(host.rebuilds, 0);
  EXPECT_EQ(testing::GetLine(state->A.Lines[4])[1], "24");  // the record has not read it
}

TEST_F(GridActions, ClearAllEmptiesEveryCellAndKeepsTheColours) {
  Act(a::kClearAll);
  for (int r = 1; r <= 100; ++r)
    for (int c = 1; c <= 12; ++c) ASSERT_EQ(grid.GetCell(r, c), "");
  // Only the texts go; the background that `SetUp` gave the expense column stays.
  EXPECT_EQ(grid.CellBackground(50, 11), state->settings.cExp);
}

TEST_F(GridActions, GoToYearSelectsEveryMatchingResultsRow) {
  // The age 45 stands at positions 2 and 4, counted from 0, and both are expected in one single
  // selection call.
  host.resultAges = {"30", "31", "45", "46", "45"};
  struct Case {
    const char* age;
    std::vector<std::vector<int>> selected;
  };
  const Case cases[] = {
      {" 45", {{2, 4}}},
      {"45.4", {{2, 4}}},
      {"", {}},    // no age
      {" 0", {}},  // age 0 counts as none
      {"99", {}},  // outside the projection
  };
  for (const Case& c : cases) {
    host.selected.clear();
    grid.PutCell(7, 2, c.age);
    // The current cell is in column 5 on purpose: the age comes from column 2 of the current row,
    // whichever column is active.
    At(7, 5);
    Act(a::kGoToYear);
    EXPECT_EQ(host.selected, c.selected) << c.age;
  }
}

TEST_F(GridActions, SortShowsTheDatedLinesAndDropsTheOthersAtTheNextRead) {
  grid.ClearAll();
  grid.PutCell(3, 1, "late");
  grid.PutCell(3, 2, "70");
  // A line with a description but no age. Sorting has no place for it, so it must vanish from the
  // grid and then from the record.
  grid.PutCell(5, 1, "no age");
  grid.PutCell(7, 1, "early");
  grid.PutCell(7, 2, "45");
  grid.PutCell(7, 7, "1500");
  At(5);
  Act(a::kSort);
  EXPECT_EQ(Desc(1), "early");
  // The sorted lines are written back in the record's own format, so 45 gains a leading space and
  // 1500 becomes " 1,500".
  EXPECT_EQ(grid.GetCell(1, 2), " 45");
  EXPECT_EQ(grid.GetCell(1, 7), " 1,500");
  EXPECT_EQ(Desc(2), "late");
  for (int r = 3; r <= 100; ++r) EXPECT_EQ(Desc(r), "") << r;
  EXPECT_EQ(host.rebuilds, 0);  // no projection after a sort
  GetAdvancedInputs(state->A, grid);
  for (int r = 1; r <= 100; ++r) EXPECT_NE(testing::GetLine(state->A.Lines[r])[0], "no age");
}

TEST_F(GridActions, SortTakesACellClearedButNotYetRead) {
  grid.ClearAll();
  grid.PutCell(1, 1, "Now");
  grid.PutCell(1, 2, "30");
  grid.PutCell(1, 3, "5.0");
  // Puts 5.0 into the record before the cell is cleared. A sort that worked from this older record
  // would bring the 5.0 back; it has to read the grid first.
  GetAdvancedInputs(state->A, grid);
  At(1, 3);
  Act(a::kClearCell);
  Act(a::kSort);
  EXPECT_EQ(grid.GetCell(1, 3), "");
}

TEST_F(GridActions, AnExampleLoadsAsTheUnchangedPlan) {
  // Spoils the record first, so the check for an unchanged plan passes only if loading replaces
  // this byte too.
  state->A.Lines[1].Age[0] = '9';
  Act(a::kExample2);
  EXPECT_EQ(host.status, "  Advanced Plan Loaded ... Example 2");
  EXPECT_EQ(Desc(2), "Family Trip");
  EXPECT_EQ(grid.GetCell(2, 10), " 15,000");
  EXPECT_EQ(state->A.ZeroYear, 95);
  EXPECT_EQ(state->A.AgeNow, 30);
  EXPECT_EQ(host.resultFills, 1);
  EXPECT_EQ(host.charts, 1);
  // The change test reads the grid first; the example still counts as unchanged.
  GetAdvancedInputs(state->A, grid);
  // Compares the records byte for byte, so the texts read back from the formatted grid must
  // reproduce exactly what the example stored in both copies.
  EXPECT_EQ(std::memcmp(&state->A, &state->tempA, sizeof state->A), 0);

  Act(a::kExample1);
  EXPECT_EQ(host.status, "  Advanced Plan Loaded ... Example 1");
  // The second example replaces the first one completely; no line may be left over in row 3.
  EXPECT_EQ(Desc(3), "");
  EXPECT_EQ(state->A.ZeroYear, 89);
}

TEST_F(GridActions, AUserEditRunsTheAdvancedPipelineOnlyWhileItIsOnDisplay) {
  grid.ClearAll();
  grid.PutCell(1, 1, "Current Age");
  grid.PutCell(1, 2, "40");
  state->settings.BasicCalc = 1;
  // While the Basic Plan is on display the call returns false and the record keeps its old age.
  // The edit is taken in once the Advanced Plan is shown.
  EXPECT_FALSE(AdvancedCellChanged(*state, grid, host));
  EXPECT_EQ(host.resultFills, 0);
  EXPECT_NE(state->A.AgeNow, 40);
  state->settings.BasicCalc = 0;
  EXPECT_TRUE(AdvancedCellChanged(*state, grid, host));
  EXPECT_EQ(state->A.AgeNow, 40);
  EXPECT_EQ(host.resultFills, 1);
  EXPECT_EQ(host.charts, 1);
}

TEST(GridHelp, ShowsTheInstructionsInAnInformationBox) {
  ScriptedDialogs dialogs;
  ShowGridHelp(dialogs);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Advance Financial Plan Input Instructions");
  EXPECT_EQ(dialogs.messages[0].style, 8256);
  const std::string& t = dialogs.messages[0].text;
  EXPECT_EQ(t.rfind("The Advanced Financial Plan allows up to 100 lines of input, where each line consists of", 0), 0u);
  EXPECT_NE(t.find("become effective. \r\n\r\nThe input lines"), std::string::npos);
  EXPECT_NE(t.find("    Desc            Age  Int%\r\n Current Age   30    5.0\r\n Retirement     65    4.0\r\n\r\n"),
            std::string::npos);
  EXPECT_NE(t.find("specified by the Age on the input line. \r\n\r\nThere is"), std::string::npos);
  // Checks that the text ends with this sentence: the distance from its last occurrence to the end
  // must equal its own length. If it were missing, `rfind` would give `npos` and the difference
  // would wrap round to size + 1, which does not match.
  EXPECT_EQ(t.size() - t.rfind("retirement age of the Advanced Financial Plan."),
            std::string("retirement age of the Advanced Financial Plan.").size());
  EXPECT_NE(t.find("\r\n\r\nSetting are persistent"), std::string::npos);
  EXPECT_EQ(t.size(), 1361u);
}

}  // namespace
}  // namespace fundscape
