// SPDX-License-Identifier: GPL-3.0-or-later
// The Advanced Plan grid's row operations and its answer to a user's edit.
#pragma once

#include <string>
#include <vector>

#include "grid/grid_cells.h"
#include "app/app_state.h"
#include "app/plan_window.h"

namespace fundscape {

// The actions, by their position in the grid's context menu; 0 clears the grid.
namespace grid_action {
inline constexpr int kClearAll = 0;
inline constexpr int kClearCell = 1;
inline constexpr int kClearRow = 3;
inline constexpr int kCutRow = 4;
inline constexpr int kCopyRow = 5;
inline constexpr int kPasteRow = 6;
inline constexpr int kDeleteRow = 8;
inline constexpr int kInsertRow = 9;
inline constexpr int kSort = 11;
inline constexpr int kGoToYear = 12;
inline constexpr int kExample1 = 14;
inline constexpr int kExample2 = 15;
}  // namespace grid_action

// Rows are 1 to the grid's row count; others do nothing.
void ClearRow(GridData& grid, PlanWindow& host, int row);
void CopyRow(const GridData& grid, RowCopyBuffer& buffer, PlanWindow& host, int row);
void PasteRow(GridData& grid, const RowCopyBuffer& buffer, PlanWindow& host, int row);

// One action on the current cell's row; any other number does nothing.
void GridAction(AppState& state, GridData& grid, PlanWindow& host, int action);

// A user changed a cell: with the Advanced Plan on display, the grid into the
// record, the projection, the results table and the chart; nothing otherwise.
// True when it ran.
bool AdvancedCellChanged(AppState& state, GridData& grid, PlanWindow& host);

}  // namespace fundscape
