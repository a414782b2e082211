// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/plan_history.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/grid_actions.h"
#include "app/plan_files.h"
#include "app/plan_window.h"
#include "grid/advanced_grid.h"
#include "model/advanced_calc.h"
#include "model/advanced_inputs.h"
#include "model/basic_calc.h"
#include "model/basic_inputs.h"
#include "model/plan_defaults.h"
#include "ui/command_ids.h"
#include "wizard/wizard_transfer.h"

namespace fundscape {
namespace {

// The row operations' window: its pipeline is the real one for the Advanced Plan.
class PipelineHost final : public PlanWindow {
 public:
  // Only the reference is kept, so the AppState has to outlive the host; the fixture declares
  // state ahead of host for that.
  explicit PipelineHost(AppState& state) : state_(state) {}
  void RebuildAll() override {
    // The grid is read into the record first, because the calculation works on the record alone.
    // state_.grid has to be the grid the row operation edited, or the record would be filled from
    // other cells.
    GetAdvancedInputs(state_.A, *state_.grid);
    CalculateAdvanced(state_.A);
  }
  void SetStatus(const std::string&) override {}
  void SetTitle(const std::string&) override {}
  void LoadBasicInputs() override {}
  void Recalculated(const PlanRecalculated&) override {}
  void CommitPendingEdits() override {}
  std::vector<std::string> ResultsAgeTexts() const override { return {}; }
  void SelectResultsRows(const std::vector<int>&) override {}

 private:
  AppState& state_;
};

// Both records as a plan file holds them, and what the user sees of the plan.
struct PlanPicture {
  // Raw bytes of B followed by those of A, calculated values included, so a leftover byte behind a
  // text's terminator counts as a difference too.
  std::vector<unsigned char> file;
  // Row by row, so the text of row r, column c is at (r - 1) * kGridCols + (c - 1).
  std::vector<std::string> cells;
  BasicPanelTexts panel;
};

// Compares field by field through BasicFieldText and stops at the first difference.
bool SameTexts(const BasicPanelTexts& a, const BasicPanelTexts& b) {
  for (int i = 0; i < kBasicFieldCount; ++i)
    if (BasicFieldText(a, static_cast<BasicField>(i)) != BasicFieldText(b, static_cast<BasicField>(i))) return false;
  return true;
}

// Example 2 with the family trip moved to 85, so that sorting moves a line;
// the Basic Plan at its defaults, read from its boxes.
class PlanHistoryTest : public ::testing::Test {
 public:
  // The order matters: records are filled, shown in grid and panel, edited, then read back and
  // calculated. Only then are the saved copies taken, so a fresh fixture counts as unchanged.
  PlanHistoryTest() {
    ResetBasic(state.B);
    Example2(state.A);
    LoadAdvancedInputs(state.A, state.memoryGrid);
    state.memoryGrid.PutCell(2, 2, "85");
    ReadAdvanced();
    panel = LoadBasicInputs(state.B);
    ReadBasic();
    // Copied after both calculations, since the saved copies are compared byte for byte with
    // records that hold results as well.
    state.tempB = state.B;
    state.tempA = state.A;
    state.memoryGrid.SetCurrentCell(3, 8);
    // The tracker was built with the members, before this body filled the plan. Without the reset,
    // the first Take would report the whole setup as a change.
    tracker.Reset();
  }

  // The pipeline's reading of each plan, as the window runs it after a change.
  void ReadAdvanced() {
    // Same order as the host's RebuildAll: calculating first would leave results that belong to
    // the previous cell texts.
    GetAdvancedInputs(state.A, state.memoryGrid);
    CalculateAdvanced(state.A);
  }
  void ReadBasic() {
    GetBasicInputs(state.B, panel);
    CalculateBasic(state.B);
  }
  // An undo or redo: the step back in, then the projections from the records.
  void Put(const PlanStep& step, StepSide side) {
    // Restore puts the inputs back, and both projections are then worked out from the records. The
    // grid and panel are not read again here, so the restored bytes are compared as Restore left
    // them.
    tracker.Restore(step, side);
    CalculateBasic(state.B);
    CalculateAdvanced(state.A);
  }

  PlanPicture Picture() const {
    PlanPicture p;
    // Viewing an object through unsigned char is allowed by the language, and it takes in bytes
    // that a comparison by member would miss.
    const auto* b = reinterpret_cast<const unsigned char*>(&state.B);
    const auto* a = reinterpret_cast<const unsigned char*>(&state.A);
    p.file.assign(b, b + sizeof(state.B));
    p.file.insert(p.file.end(), a, a + sizeof(state.A));
    for (int r = 1; r <= kGridRows; ++r)
      for (int c = 1; c <= kGridCols; ++c) p.cells.push_back(state.memoryGrid.GetCell(r, c));
    p.panel = panel;
    return p;
  }
  // Takes a new picture and checks it in three parts, so a failure tells whether the records, the
  // grid texts or the Basic boxes went wrong. The checks are not fatal, so all three are reported.
  void ExpectPicture(const PlanPicture& want, const char* when) const {
    const PlanPicture now = Picture();
    EXPECT_TRUE(now.file == want.file) << when << ": the plan file's bytes differ";
    EXPECT_EQ(now.cells, want.cells) << when;
    EXPECT_TRUE(SameTexts(now.panel, want.panel)) << when;
  }

  // Runs a row operation on the memory grid with the real pipeline behind it, so no ReadAdvanced
  // call is needed afterwards.
  void Act(int action) { GridAction(state, state.memoryGrid, host, action); }

  AppState state;
  BasicPanelTexts panel;
  PipelineHost host{state};
  // Bound to the live plan, not to a copy: Take and Restore are handed no records, grid or panel.
  // The members it refers to are declared above it and so are constructed first and destroyed
  // last.
  PlanTracker tracker{{state.B, state.A, state.memoryGrid, panel, &state.tempA}};
};

// One row of the change table: how to change the plan, and the name, page and cell the resulting
// step must carry.
struct ChangeCase {
  const char* name;
  std::function<void(PlanHistoryTest&)> act;
  std::optional<PlanChange> kind;  // as the window names it; none: named by what changed
  const char* text;
  // 1 for the Basic Plan, 2 for the Advanced Plan.
  int page;
  GridPos cell;  // where an undo puts the current cell
};

// Drives one table row through record, undo, redo and a second undo, comparing the whole plan
// after each move.
class ChangeTableTest : public PlanHistoryTest {
 public:
  void Run(const ChangeCase& c) {
    SCOPED_TRACE(c.name);
    // The Basic Plan cases leave the current cell alone and expect {3, 8} in their step, so it is
    // set again before each case.
    state.memoryGrid.SetCurrentCell(3, 8);
    const PlanPicture first = Picture();
    c.act(*this);
    const PlanPicture after = Picture();
    // The current cell is read after the change, so a case has to leave it where the undo should
    // return. An edit without a kind reports the changed cell instead: the first case expects {3,
    // 11} although the current cell is still {3, 8}.
    std::optional<PlanStep> step = tracker.Take(c.kind, state.memoryGrid.GridCurrentCell());
    // A fatal assertion in a helper leaves only the helper, and the loop in the test goes on.
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->Text(), c.text);
    EXPECT_EQ(step->page, c.page);
    EXPECT_EQ(step->cell, c.cell);
    // Taking a step also moves the tracker's comparison point up to the present plan.
    EXPECT_FALSE(tracker.HasChanges());
    Put(*step, StepSide::Before);
    ExpectPicture(first, "undone");
    // Restore moves the comparison point too; otherwise the undo itself would be recorded as a new
    // change.
    EXPECT_FALSE(tracker.HasChanges());
    Put(*step, StepSide::After);
    ExpectPicture(after, "redone");
    // The second undo shows that a step is not used up and works again after a redo.
    Put(*step, StepSide::Before);
    ExpectPicture(first, "undone again");
  }
};

TEST_F(ChangeTableTest, EachChangeRecordsAndRestoresThePlanByteForByte) {
  namespace a = grid_action;
  // Row and column are captured by value, because the returned function runs long after this call
  // has ended.
  const auto at = [](int row, int col) {
    return [row, col](PlanHistoryTest& t) { t.state.memoryGrid.SetCurrentCell(row, col); };
  };
  // Sets the cell first, since the row operation takes its row and column from the grid's current
  // cell, then runs the action.
  const auto act = [at](int row, int col, int action) {
    return [=](PlanHistoryTest& t) {
      at(row, col)(t);
      t.Act(action);
    };
  };
  const ChangeCase cases[] = {
      // A longer text over a shorter one: the old bytes behind the terminator come back too.
      {"committed cell", [](PlanHistoryTest& t) { t.state.memoryGrid.PutCell(3, 11, "350000"); t.ReadAdvanced(); },
       std::nullopt, "Edit Exp in Row 3", 2, {3, 11}},
      {"committed cell shorter", [](PlanHistoryTest& t) { t.state.memoryGrid.PutCell(1, 6, "5"); t.ReadAdvanced(); },
       std::nullopt, "Edit Lump Sum Income in Row 1", 2, {1, 6}},
      {"Delete key over cells",
       [](PlanHistoryTest& t) {
         t.state.memoryGrid.SetCurrentCell(3, 7);
         // Three cells are emptied before the single read, so they end up in one step named by its
         // kind and not by a cell.
         for (int c = 7; c <= 9; ++c) t.state.memoryGrid.PutCell(3, c, "");
         t.ReadAdvanced();
       },
       PlanChange::ClearCells, "Clear Cells", 2, {3, 7}},
      {"pasted block",
       [](PlanHistoryTest& t) {
         t.state.memoryGrid.SetCurrentCell(9, 1);
         t.state.memoryGrid.PutCell(9, 1, "Car");
         t.state.memoryGrid.PutCell(9, 2, "72");
         t.state.memoryGrid.PutCell(9, 10, "30000");
         t.ReadAdvanced();
       },
       PlanChange::PasteCells, "Paste into Row 9", 2, {9, 1}},
      {"Clear Cell", act(6, 10, a::kClearCell), PlanChange::ClearCell, "Clear Lump Sum Expense in Row 6", 2, {6, 10}},
      {"Clear Row", act(5, 1, a::kClearRow), PlanChange::ClearRow, "Clear Row 5", 2, {5, 1}},
      {"Cut Row", act(5, 3, a::kCutRow), PlanChange::CutRow, "Cut Row 5", 2, {5, 3}},
      {"Paste Row",
       [act](PlanHistoryTest& t) {
         // Copying changes nothing in the plan, so the step holds only the paste: row 2 goes into
         // row 9.
         act(2, 1, a::kCopyRow)(t);
         act(9, 1, a::kPasteRow)(t);
       },
       PlanChange::PasteRow, "Paste Row 9", 2, {9, 1}},
      {"Delete Row", act(1, 2, a::kDeleteRow), PlanChange::DeleteRow, "Delete Row 1", 2, {1, 2}},
      {"Insert Row", act(3, 1, a::kInsertRow), PlanChange::InsertRow, "Insert Row 3", 2, {3, 1}},
      {"Sort", act(4, 4, a::kSort), PlanChange::Sort, "Sort Advanced Plan", 2, {4, 4}},
      {"Clear All", act(1, 1, a::kClearAll), PlanChange::ClearAll, "Clear All Rows", 2, {1, 1}},
      {"Load Example 1", act(2, 2, a::kExample1), PlanChange::LoadExample1, "Load Example 1", 2, {2, 2}},
      {"Load Example 2 over an edited plan", act(2, 2, a::kExample2), PlanChange::LoadExample2, "Load Example 2", 2,
       {2, 2}},
      {"Raise",
       [at](PlanHistoryTest& t) {
         at(3, 8)(t);
         // ChangeValue is given no row or column and works on the current cell, which is why the
         // cell is set first.
         ChangeValue(t.state.memoryGrid, +1);
         t.ReadAdvanced();
       },
       PlanChange::Raise, "Raise Work in Row 3", 2, {3, 8}},
      {"Lower an empty cell",
       [at](PlanHistoryTest& t) {
         at(20, 2)(t);
         ChangeValue(t.state.memoryGrid, -1);
         t.ReadAdvanced();
       },
       PlanChange::Lower, "Lower Age in Row 20", 2, {20, 2}},
      {"Basic box left", [](PlanHistoryTest& t) { t.panel.PreSavings = "600"; t.ReadBasic(); }, std::nullopt,
       "Edit Monthly Savings", 1, {3, 8}},
      // The retirement age follows the corrected current age: both in one step.
      {"Basic box corrected", [](PlanHistoryTest& t) { t.panel.AgeNow = "70"; t.ReadBasic(); }, std::nullopt,
       "Edit Current Age", 1, {3, 8}},
      {"Fixed NW check box", [](PlanHistoryTest& t) { t.panel.UseFixedNW = true; t.ReadBasic(); }, std::nullopt,
       "Check Fixed Retirement NW", 1, {3, 8}},
      {"Basic wizard",
       [](PlanHistoryTest& t) {
         TransferBasic(t.state.wizard, t.state.riskSettings, t.panel);
         // Changed before the panel is read, so it belongs to the same step as the wizard's own
         // values.
         t.panel.UseFixedNW = false;
         t.ReadBasic();
       },
       PlanChange::BasicWizard, "Basic Plan Wizard", 1, {3, 8}},
      {"Advanced wizard",
       [](PlanHistoryTest& t) {
         TransferAdvanced(t.state.wizard, t.state.riskSettings, t.state.memoryGrid);
         t.ReadAdvanced();
       },
       PlanChange::AdvancedWizard, "Advanced Plan Wizard", 2, {3, 8}},
  };
  for (const ChangeCase& c : cases) {
    Run(c);
    // Each case starts from the same plan: the undone one, and the steps taken so far.
    ASSERT_FALSE(tracker.HasChanges());
  }
}

TEST_F(PlanHistoryTest, WhatChangesNothingMakesNoStep) {
  namespace a = grid_action;
  state.memoryGrid.SetCurrentCell(2, 1);
  GridAction(state, state.memoryGrid, host, a::kCopyRow);
  GridAction(state, state.memoryGrid, host, a::kGoToYear);
  state.memoryGrid.PutCell(3, 8, state.memoryGrid.GetCell(3, 8));  // committed as it was
  ReadAdvanced();
  // Stands for a box that was left without a new text.
  panel.PreSavings = panel.PreSavings;
  ReadBasic();
  EXPECT_FALSE(tracker.Take().has_value());
  // Raising the description changes nothing either.
  state.memoryGrid.SetCurrentCell(3, 1);
  ChangeValue(state.memoryGrid, +1);
  ReadAdvanced();
  // Naming a kind does not force a step: without a difference in the plan, Take still returns
  // nothing.
  EXPECT_FALSE(tracker.Take(PlanChange::Raise, {3, 1}).has_value());
}

// Typed over and typed back before the step is taken: the plan is as it was.
TEST_F(PlanHistoryTest, ACellTypedOverAndBackLeavesNothingToUndo) {
  const std::string was = state.memoryGrid.GetCell(3, 8);
  state.memoryGrid.PutCell(3, 8, "700");
  ReadAdvanced();
  state.memoryGrid.PutCell(3, 8, was);
  ReadAdvanced();
  // Changes are found by comparing the plan with the last recorded one, not by counting writes to
  // the grid.
  EXPECT_FALSE(tracker.HasChanges());
  EXPECT_FALSE(tracker.Take().has_value());
}

TEST_F(PlanHistoryTest, AStepInWhichTwoCellsChangedIsNamedEditCells) {
  struct Case {
    const char* what;
    // The third member, the text before, stays empty in the table because the loop uses only row,
    // column and after.
    std::vector<CellChange> typed;  // row, column and the text typed
    const char* text;
  };
  const Case cases[] = {
      {"one cell", {{3, 8, "", "700"}}, "Edit Work in Row 3"},
      {"two cells of a row", {{3, 8, "", "700"}, {3, 11, "", "900"}}, "Edit Cells"},
      {"two rows", {{3, 8, "", "700"}, {5, 11, "", "900"}}, "Edit Cells"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const CellChange& t : c.typed) state.memoryGrid.PutCell(t.row, t.col, t.after);
    ReadAdvanced();
    // No kind is passed, so the step's name has to come from the number of changed cells.
    const std::optional<PlanStep> step = tracker.Take();
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->cells.size(), c.typed.size());
    EXPECT_EQ(step->Text(), c.text);
    // Undone so that the next case again starts from the fixture's plan.
    Put(*step, StepSide::Before);
    ASSERT_FALSE(tracker.HasChanges());
  }
}

TEST_F(PlanHistoryTest, ARunOfRaiseAndLowerOnOneCellIsOneStep) {
  const PlanPicture first = Picture();
  auto press = [this](int row, int col, int step) {
    state.memoryGrid.SetCurrentCell(row, col);
    ChangeValue(state.memoryGrid, step);
    ReadAdvanced();
    // The optional is dereferenced unchecked, so each press must really change the cell's text.
    return *tracker.Take(step > 0 ? PlanChange::Raise : PlanChange::Lower, {row, col});
  };
  PlanStep run = press(3, 8, +1);
  // With the first press this makes four raises, merged one after the other into run.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(run.MergeWith(press(3, 8, +1)));
  EXPECT_EQ(run.Text(), "Raise Work in Row 3");
  ASSERT_TRUE(run.MergeWith(press(3, 8, -1)));
  EXPECT_EQ(run.Text(), "Raise/Lower Work in Row 3");
  ASSERT_EQ(run.cells.size(), 1u);
  // The merged step keeps the first text before and the last text after: four raises and one lower
  // are three up in all, from 300 to 600.
  EXPECT_EQ(run.cells.front().before, " 300");
  EXPECT_EQ(run.cells.front().after, " 600");

  // Another cell, or another kind of change, starts a step of its own.
  PlanStep other = press(3, 9, +1);
  EXPECT_FALSE(run.MergeWith(other));
  state.memoryGrid.PutCell(3, 8, "700");
  ReadAdvanced();
  // The same cell as the run, but typed and not raised, so the kind alone keeps the two apart.
  EXPECT_FALSE(run.MergeWith(*tracker.Take()));

  // Undone in reverse order, back to the first plan.
  PlanStep edit = run;  // the cell edit was taken after the run
  // The typed edit was taken as a temporary above, so its cell change is written out by hand: 600
  // before, 700 after.
  edit.cells = {{3, 8, " 600", "700"}};
  Put(edit, StepSide::Before);
  Put(other, StepSide::Before);
  // This single undo takes the cell from 600 to 300, past all five presses. It also shows that the
  // two refused merges left run as it was.
  Put(run, StepSide::Before);
  ExpectPicture(first, "the run undone");
}

TEST_F(PlanHistoryTest, RaiseThenLowerBackLeavesAnEmptyStep) {
  state.memoryGrid.SetCurrentCell(3, 3);
  ChangeValue(state.memoryGrid, +1);
  ReadAdvanced();
  PlanStep run = *tracker.Take(PlanChange::Raise, {3, 3});
  EXPECT_EQ(run.cells.front().after, " 6.1");
  ChangeValue(state.memoryGrid, -1);
  ReadAdvanced();
  // The lower is a real change against the recorded 6.1, so Take returns a step. Only the merge
  // brings before and after together and leaves nothing to undo.
  ASSERT_TRUE(run.MergeWith(*tracker.Take(PlanChange::Lower, {3, 3})));
  EXPECT_TRUE(run.Empty());
}

// The plan counts as changed by the byte test against the saved copies; the
// steps put the bytes back exactly, so the changed state follows the history.
TEST_F(PlanHistoryTest, ChangedStateFollowsTheHistoryAcrossASavedPoint) {
  state.grid = &state.memoryGrid;
  EXPECT_FALSE(PlanChanged(state));

  state.memoryGrid.PutCell(3, 11, "4000");
  ReadAdvanced();
  const PlanStep edit = *tracker.Take();
  panel.RetIncome = "1,500";
  ReadBasic();
  const PlanStep box = *tracker.Take();
  EXPECT_TRUE(PlanChanged(state));

  Put(box, StepSide::Before);
  // The Basic box is back, but the edit in the Advanced Plan still differs from its saved copy.
  EXPECT_TRUE(PlanChanged(state));
  Put(edit, StepSide::Before);
  EXPECT_FALSE(PlanChanged(state)) << "undone back to the saved plan";
  Put(edit, StepSide::After);
  EXPECT_TRUE(PlanChanged(state)) << "redone away from it";

  // A save here moves the saved point: the states on both sides now count as changed.
  state.tempB = state.B;
  // At this point the edit is redone and the box is undone, so the saved plan holds the 4000 but
  // not the 1,500.
  state.tempA = state.A;
  EXPECT_FALSE(PlanChanged(state));
  Put(edit, StepSide::Before);
  EXPECT_TRUE(PlanChanged(state));
  Put(edit, StepSide::After);
  Put(box, StepSide::After);
  EXPECT_TRUE(PlanChanged(state));
  // Edit in, box out is exactly the plan saved above, so the history meets the saved point again.
  Put(box, StepSide::Before);
  EXPECT_FALSE(PlanChanged(state));
}

// An example counts as the unchanged Advanced Plan (its saved copy is
// retaken); undone, the saved copy from before comes back with the lines,
// unless a save took a newer one in between.
TEST_F(PlanHistoryTest, AnExampleTakesItsSavedCopyAlongUntilASave) {
  state.grid = &state.memoryGrid;
  // Copied before the example is loaded, because loading retakes tempA.
  const AdvancedPlanRecord saved = state.tempA;
  state.memoryGrid.SetCurrentCell(1, 1);
  Act(grid_action::kExample1);
  // The third argument hands the earlier saved copy to the step, which is what lets an undo put it
  // back into tempA.
  const PlanStep example = *tracker.Take(PlanChange::LoadExample1, {1, 1}, &saved);
  ASSERT_NE(example.savedA, nullptr);
  EXPECT_FALSE(PlanChanged(state));
  Put(example, StepSide::Before);
  EXPECT_TRUE(SameBytes(state.tempA, saved));
  EXPECT_FALSE(PlanChanged(state)) << "back at the plan as saved";
  // Redo has to replace tempA as well as the lines, or the example would be compared with the
  // older saved copy and count as changed.
  Put(example, StepSide::After);
  EXPECT_FALSE(PlanChanged(state)) << "the example counts as unchanged again";

  state.memoryGrid.PutCell(2, 11, "2500");
  ReadAdvanced();
  const PlanStep edit = *tracker.Take();
  state.tempA = state.A;  // saved here
  Put(edit, StepSide::Before);
  Put(example, StepSide::Before);
  EXPECT_FALSE(SameBytes(state.tempA, saved)) << "the newer save stays the saved copy";
  // The plan is back before the example while the saved copy holds the example with its 2500, so
  // the two differ.
  EXPECT_TRUE(PlanChanged(state));
}

TEST_F(PlanHistoryTest, ResetStartsFromThePlanAsItStands) {
  ResetAdvanced(state.A);
  // Here the record fills the grid, the opposite way to ReadAdvanced, so that both agree before
  // the tracker looks at them.
  LoadAdvancedInputs(state.A, state.memoryGrid);
  CalculateAdvanced(state.A);
  EXPECT_TRUE(tracker.HasChanges());
  // Reset accepts the present plan as the comparison point without making a step, so this change
  // cannot be undone through the tracker.
  tracker.Reset();
  EXPECT_FALSE(tracker.HasChanges());
  EXPECT_FALSE(tracker.Take().has_value());
}

TEST_F(PlanHistoryTest, ChangesOfBothPlansAtOnceAreOneStepOnTheAdvancedPage) {
  panel.RetInterest = "5.0";
  ReadBasic();
  state.memoryGrid.PutCell(1, 1, "Now");
  ReadAdvanced();
  // One Take after both edits gathers them into a single step; a Take in between would have made
  // two.
  const PlanStep step = *tracker.Take();
  EXPECT_EQ(step.kind, PlanChange::EditPlan);
  EXPECT_EQ(step.page, 2);
  EXPECT_EQ(step.Text(), "Edit Plan");
}

}  // namespace
}  // namespace fundscape

namespace fundscape {
namespace {

TEST(PlanChangeOfTest, OnlyCommandsThatChangeThePlanNameAChange) {
  EXPECT_EQ(ChangeOfCommand(cmd::kCutRow, false), PlanChange::CutRow);
  EXPECT_EQ(ChangeOfCommand(cmd::kClearPlan, false), PlanChange::ClearAll);
  // For the wizard command the second argument picks the plan: true gives the Basic wizard, false
  // the Advanced one.
  EXPECT_EQ(ChangeOfCommand(cmd::kWizard, true), PlanChange::BasicWizard);
  EXPECT_EQ(ChangeOfCommand(cmd::kWizard, false), PlanChange::AdvancedWizard);
  // These commands must give no kind, so that running one does not lend its name to a step.
  for (int id : {cmd::kCopyRow, cmd::kGoTo, cmd::kGridInfo, cmd::kSave, cmd::kStd, cmd::kAdv})
    EXPECT_EQ(ChangeOfCommand(id, false), std::nullopt) << id;
  EXPECT_EQ(ChangeOfGridMenu(grid_action::kClearCell), PlanChange::ClearCell);
  EXPECT_EQ(ChangeOfGridMenu(grid_action::kExample2), PlanChange::LoadExample2);
  // The bare numbers are menu positions that name no change either.
  for (int position : {grid_action::kCopyRow, grid_action::kGoToYear, 2, 7, 16})
    EXPECT_EQ(ChangeOfGridMenu(position), std::nullopt) << position;
}

}  // namespace
}  // namespace fundscape
