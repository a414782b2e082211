// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/grid_actions.h"

#include "grid/advanced_grid.h"
#include "model/advanced_inputs.h"
#include "model/recalculation.h"
#include "model/number_text.h"
#include "model/plan_defaults.h"

namespace fundscape {

namespace {

constexpr std::size_t kDescChars = 99;
constexpr std::size_t kValueChars = 14;

void KeepGridAt100Rows(GridData& grid) {
  while (grid.Rows() < kGridRows) grid.GridAppendRows(1);
  if (grid.Rows() > kGridRows) grid.GridDeleteRows(kGridRows + 1, grid.Rows());
}

void GoToYear(GridData& grid, PlanWindow& host, int row) {
  const int age = RoundToInt(TextToNumber(MS(grid.CellText(row, 2))));
  if (age == 0) return;
  const std::vector<std::string> ages = host.ResultsAgeTexts();
  std::vector<int> matches;
  for (std::size_t i = 0; i < ages.size(); ++i)
    if (TextToNumber(MS(ages[i])) == age) matches.push_back(static_cast<int>(i));
  if (!matches.empty()) host.SelectResultsRows(matches);
}

void LoadExample(AppState& state, GridData& grid, PlanWindow& host, int which) {
  if (which == 1) {
    Example1(state.A);
  } else {
    Example2(state.A);
  }
  LoadAdvancedInputs(state.A, grid);
  ColorColumns(grid, state.settings);
  const AdvancedRecalculation advanced = RecalculateAdvanced(state.A, nullptr, ResultsOptionsOf(state.settings), TermsOf(state.ext));
  state.tempA = state.A;  // the example is the unchanged state of the Advanced Plan
  host.Recalculated({nullptr, &advanced, true, true});
  host.SetStatus(which == 1 ? "  Advanced Plan Loaded ... Example 1" : "  Advanced Plan Loaded ... Example 2");
}

}  // namespace

void ClearRow(GridData& grid, PlanWindow& host, int row) {
  if (row < 1 || row > grid.Rows()) return;
  for (int c = 1; c <= kGridCols; ++c) grid.PutCell(row, c, "");
  grid.GridRepaint();
  host.SetStatus("  Row cleared " + PlainNumberText(row));
}

void CopyRow(const GridData& grid, RowCopyBuffer& buffer, PlanWindow& host, int row) {
  if (row < 1 || row > grid.Rows()) return;
  buffer.desc = Utf8Prefix(grid.CellText(row, 1), kDescChars);
  for (int c = 2; c <= kGridCols; ++c)
    buffer.values[static_cast<std::size_t>(c - 2)] = Utf8Prefix(grid.CellText(row, c), kValueChars);
  host.SetStatus("  Copied row " + PlainNumberText(row));
}

void PasteRow(GridData& grid, const RowCopyBuffer& buffer, PlanWindow& host, int row) {
  if (row < 1 || row > grid.Rows()) return;
  grid.PutCell(row, 1, buffer.desc);
  for (int c = 2; c <= kGridCols; ++c) grid.PutCell(row, c, buffer.values[static_cast<std::size_t>(c - 2)]);
  grid.GridRepaint();
  host.SetStatus("  Pasted into row " + PlainNumberText(row));
}

void GridAction(AppState& state, GridData& grid, PlanWindow& host, int action) {
  namespace a = grid_action;
  const GridPos at = grid.GridCurrentCell();
  const int row = at.row;
  // Every action but clearing the grid and loading an example works on the current cell.
  const bool needsCell = action != a::kClearAll && action != a::kExample1 && action != a::kExample2;
  if (needsCell && row < 1) return;
  switch (action) {
    case a::kClearAll:
      grid.ClearAll();
      grid.GridRepaint();
      return;
    case a::kClearCell:
      // As the Delete key does: the results follow the cleared cell.
      grid.PutCell(row, at.col, "");
      host.RebuildAll();
      grid.GridRepaint();
      return;
    case a::kClearRow:
      ClearRow(grid, host, row);
      host.RebuildAll();
      grid.GridRepaint();
      return;
    case a::kCutRow:
      CopyRow(grid, state.rowCopy, host, row);
      grid.GridDeleteRows(row, row);
      KeepGridAt100Rows(grid);
      grid.SetCurrentCell(row, at.col);
      ColorColumns(grid, state.settings);
      host.RebuildAll();
      grid.GridRepaint();
      return;
    case a::kCopyRow:
      CopyRow(grid, state.rowCopy, host, row);
      return;
    case a::kPasteRow:
      PasteRow(grid, state.rowCopy, host, row);
      host.RebuildAll();
      grid.GridRepaint();
      return;
    case a::kDeleteRow:
      grid.GridDeleteRows(row, row);
      KeepGridAt100Rows(grid);
      grid.SetCurrentCell(row, at.col);
      host.RebuildAll();
      grid.GridRepaint();
      return;
    case a::kInsertRow:
      grid.GridInsertRows(1, row);
      KeepGridAt100Rows(grid);
      grid.SetCurrentCell(row, at.col);
      ColorColumns(grid, state.settings);
      host.RebuildAll();
      grid.GridRepaint();
      return;
    case a::kSort:
      // What the grid shows is the plan, also after a Clear Cell that nothing has read yet.
      GetAdvancedInputs(state.A, grid);
      BubbleSort(state.A.Lines);
      LoadSorted(state.A, grid);
      ColorColumns(grid, state.settings);
      grid.GridRepaint();
      return;
    case a::kGoToYear:
      GoToYear(grid, host, row);
      return;
    case a::kExample1:
    case a::kExample2:
      LoadExample(state, grid, host, action == a::kExample1 ? 1 : 2);
      return;
    default:
      return;  // separators and unknown numbers
  }
}

bool AdvancedCellChanged(AppState& state, GridData& grid, PlanWindow& host) {
  if (state.settings.BasicCalc == 1) return false;
  const AdvancedRecalculation advanced = RecalculateAdvanced(state.A, &grid, ResultsOptionsOf(state.settings), TermsOf(state.ext));
  host.Recalculated({nullptr, &advanced, true, false});
  return true;
}

}  // namespace fundscape
