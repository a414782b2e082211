// SPDX-License-Identifier: GPL-3.0-or-later
// The Advanced Plan grid: its creation string, shade, column groups with their
// colours, and stepping the current value up or down.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "grid/grid_cells.h"
#include "storage/settings_vars.h"

namespace fundscape {

// "r100/c12/w1/z1/j1Desc,.../m1Clear Cell,-,.../x30,150,..."
std::string AdvancedGridCreationString();
inline constexpr int32_t kGridShade = RGB(246, 247, 249);

// A colour group: its palette entry and columns.
struct ColumnGroup {
  int paletteIndex;
  int firstCol;
  int lastCol;
};
inline constexpr ColumnGroup kPercentGroup{3, 3, 5};
inline constexpr ColumnGroup kIncomeGroup{1, 6, 9};
inline constexpr ColumnGroup kExpenseGroup{2, 10, 12};

// GridSetCellColour for (row, col), then, when lastRow and lastCol are given
// and not smaller, for every cell of the rectangle.
void GridFormatCells(GridData& grid, int row, int col, int index, int lastRow = 0, int lastCol = 0);
// GridSetFormat with every field 0 but the seventh, white.
void GridFormatGrid(GridData& grid);

// Every cell of rows 1 to 100 in its group's colour; does not repaint.
void ColorColumns(GridData& grid, const SettingsVars& settings);
// A new colour for the group with this palette entry (3, 1 or 2): the entry is
// set and the group's columns marked again; others stay. Does not repaint.
void ColorGroup(GridData& grid, int paletteIndex, int32_t colour);

// What a cell of the Advanced Plan grid becomes when the user commits `text`
// (typed or pasted) into column `col`. A value is a number as a spreadsheet
// shows it: blanks around it, thousands commas, a fraction or an exponent, a
// leading "$" in a money column, parentheses for a negative value, a trailing
// "%" in a percent column; the last three are taken off. Any other text, and a
// number the plan file cannot keep (more than 14 characters without its
// commas), is refused: the cell keeps its text and `refusal` says why in the
// status bar. A description is cut so that
// what a plan keeps of it (99 bytes, commas and outer blanks left out) is what
// the cell shows, at a whole character.
struct CellCommit {
  bool accepted = true;
  std::string text;
  std::string refusal;
};
inline constexpr double kLargestCellValue = 1e15;
CellCommit CheckAdvancedCell(int col, std::string_view text);

// Raises (+1) or lowers (-1) the current cell's value by its column's step,
// never below 0, and shows it in the column's format. The description, or no
// current cell, changes nothing. True when a cell was put.
bool ChangeValue(GridData& grid, int step);

}  // namespace fundscape
