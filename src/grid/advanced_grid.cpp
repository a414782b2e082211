// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/advanced_grid.h"

#include <algorithm>
#include <array>

#include "model/number_text.h"

namespace fundscape {

std::string AdvancedGridCreationString() {
  return "r" + std::to_string(kGridRows) + "/c" + std::to_string(kGridCols) +
         "/w1/z1/j1Desc,Age,Int%,Inf%,Alt Inf%,Lump Sum,SocSec,Work,Other,Lump Sum,Exp,Alt Exp"
         "/m1Clear Cell,-,Clear Row,Cut Row,Copy Row,Paste Row,-,Delete Row,Insert Row,-,"
         "Sort Advanced Plan,GoTo Year in Results,-,Load Example 1, Load Example 2"
         "/x30,150,40,40,40,60,80,60,55,55,80,55,60";
}

void GridFormatCells(GridData& grid, int row, int col, int index, int lastRow, int lastCol) {
  grid.GridSetCellColour(row, col, index);
  if (lastRow == 0 || lastCol == 0 || lastRow < row || lastCol < col) return;
  for (int r = row; r <= lastRow; ++r)
    for (int c = col; c <= lastCol; ++c) grid.GridSetCellColour(r, c, index);
}

void GridFormatGrid(GridData& grid) {
  std::array<int32_t, kFormatFields> fields{};
  fields[kFormatBackground] = RGB(255, 255, 255);
  grid.GridSetFormat(fields);
}

namespace {

void MarkGroup(GridData& grid, const ColumnGroup& g, int32_t colour) {
  grid.GridSetPalette(g.paletteIndex, colour);
  GridFormatCells(grid, 1, g.firstCol, g.paletteIndex, kGridRows, g.lastCol);
}

}  // namespace

void ColorColumns(GridData& grid, const SettingsVars& s) {
  MarkGroup(grid, kPercentGroup, s.cPerCent);
  MarkGroup(grid, kIncomeGroup, s.cInc);
  MarkGroup(grid, kExpenseGroup, s.cExp);
  GridFormatGrid(grid);
}

void ColorGroup(GridData& grid, int paletteIndex, int32_t colour) {
  for (const ColumnGroup& g : {kPercentGroup, kIncomeGroup, kExpenseGroup})
    if (g.paletteIndex == paletteIndex) MarkGroup(grid, g, colour);
}

bool ChangeValue(GridData& grid, int step) {
  const GridPos at = grid.GridCurrentCell();
  if (at.row < 1 || at.col < 2 || at.col > kGridCols) return false;
  float v = static_cast<float>(TextToNumber(MS(grid.CellText(at.row, at.col))));
  const bool percent = at.col >= 3 && at.col <= 5;
  float by = 100.0f;
  if (at.col == 2) by = 1.0f;
  if (percent) by = 0.1f;
  if (at.col == 6 || at.col == 10) by = 1000.0f;
  v = std::max(0.0f, v + by * static_cast<float>(step));
  static const Picture kWhole = ParsePicture(" ###,###,##0");
  static const Picture kTenths = ParsePicture(" ###,###,##0.0");
  grid.PutCell(at.row, at.col, FormatPicture(v, percent ? kTenths : kWhole), true);
  return true;
}

}  // namespace fundscape
