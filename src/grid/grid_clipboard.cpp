// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/grid_clipboard.h"

#include <algorithm>

#include "grid/creation_string.h"

namespace fundscape {

std::string BlockText(const GridData& grid, int firstRow, int firstCol, int lastRow, int lastCol) {
  firstRow = std::max(firstRow, 1);
  firstCol = std::max(firstCol, 1);
  lastRow = std::min(lastRow, grid.Rows());
  lastCol = std::min(lastCol, grid.Cols());
  std::string text;
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstCol; c <= lastCol; ++c) {
      if (c > firstCol) text += '\t';
      text += grid.CellText(r, c);
    }
    if (firstCol <= lastCol) text += '\n';
  }
  return text;
}

std::vector<std::vector<std::string>> ParseBlockText(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    rows.push_back(SplitAt(line, '\t'));
    start = end + 1;
  }
  return rows;
}

std::vector<PastedCell> PasteCells(const GridData& grid, int row, int col, std::string_view block) {
  std::vector<PastedCell> changed;
  if (!grid.InRange(row, col)) return changed;
  const auto rows = ParseBlockText(block);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int r = row + static_cast<int>(i);
    if (r > grid.Rows()) break;
    for (std::size_t j = 0; j < rows[i].size(); ++j) {
      const int c = col + static_cast<int>(j);
      if (c > grid.Cols()) break;
      if (grid.CellText(r, c) != rows[i][j]) changed.push_back({r, c, rows[i][j]});
    }
  }
  return changed;
}

}  // namespace fundscape
