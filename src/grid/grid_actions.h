// SPDX-License-Identifier: GPL-3.0-or-later
// The Advanced Plan grid's row operations and its answer to a user's edit.
#pragma once

#include <string>
#include <vector>

#include "grid/grid_cells.h"
#include "app/app_state.h"

namespace fundscape {

// What the row operations need of the window around the grid.
class GridActionHost {
 public:
  virtual ~GridActionHost() = default;
  virtual void RebuildAll() = 0;  // the recalculation pipeline
  virtual void SetStatus(const std::string& text) = 0;
  virtual void LoadAdvancedResults() = 0;
  virtual void DrawChart() = 0;
  // The texts of the Advanced results table's first column ("Age"), by row.
  virtual std::vector<std::string> ResultsAgeTexts() const = 0;
  // Gives the results table the focus and selects these rows (0-based) in
  // addition to any selected before, each scrolled into view.
  virtual void SelectResultsRows(const std::vector<int>& rows) = 0;
};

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
void ClearRow(GridData& grid, GridActionHost& host, int row);
void CopyRow(const GridData& grid, RowCopyBuffer& buffer, GridActionHost& host, int row);
void PasteRow(GridData& grid, const RowCopyBuffer& buffer, GridActionHost& host, int row);

// One action on the current cell's row; any other number does nothing.
void GridAction(AppState& state, GridData& grid, GridActionHost& host, int action);

// A user changed a cell: with the Advanced Plan on display, the grid into the
// record, the projection, the results table and the chart; nothing otherwise.
// True when it ran.
bool AdvancedCellChanged(AppState& state, GridData& grid, GridActionHost& host);

}  // namespace fundscape
