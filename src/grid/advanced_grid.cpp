// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/advanced_grid.h"

#include <algorithm>
#include <array>
#include <cmath>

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

namespace {

constexpr std::size_t kDescBytes = 99;

// The longest start of `text` whose stored form (commas and leading blanks
// left out) has at most kDescBytes bytes, cut at a whole character.
std::string_view FittingDescription(std::string_view text) {
  std::size_t kept = 0;
  std::size_t i = 0;
  bool leading = true;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    len = std::min(len, text.size() - i);
    const bool counted = !(text[i] == ',' || (leading && text[i] == ' '));
    if (text[i] != ' ' && text[i] != ',') leading = false;
    if (counted) {
      if (kept + len > kDescBytes) return text.substr(0, i);
      kept += len;
    }
    i += len;
  }
  return text;
}

}  // namespace

CellCommit CheckAdvancedCell(int col, std::string_view text) {
  CellCommit commit;
  commit.text = std::string(text);
  if (col == 1) {
    commit.text = std::string(FittingDescription(text));
    return commit;
  }
  if (col < 2 || col > kGridCols) return commit;
  // The percent columns are read without removing commas, the others with.
  const bool percent = col >= kPercentGroup.firstCol && col <= kPercentGroup.lastCol;
  const double value = percent ? TextToNumber(text) : TextToNumber(MS(text));
  if (std::isfinite(value) && std::fabs(value) < kLargestCellValue) return commit;
  commit.accepted = false;
  commit.text.clear();
  std::string shown = Utf8Prefix(text, 24);
  for (char& ch : shown)
    if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
  commit.refusal = "  Value not accepted: " + shown +
                   " is not a number a plan can hold (at most 999,999,999,999,999)";
  return commit;
}

}  // namespace fundscape
