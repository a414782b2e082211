// SPDX-License-Identifier: GPL-3.0-or-later
// A block of cells as tab-separated lines, the form spreadsheets exchange.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "grid/grid_cells.h"

namespace fundscape {

// Rows first..last, columns first..last (clipped to the grid): cells joined by
// tabs, each row ended by a line feed.
std::string BlockText(const GridData& grid, int firstRow, int firstCol, int lastRow, int lastCol);

// Lines split at line feeds (a carriage return before one is dropped, and so
// is the empty line after a final line feed), cells at tabs.
std::vector<std::vector<std::string>> ParseBlockText(std::string_view text);

// A cell that a paste of `block` at (row, col) changes, cut to the grid's edge.
struct PastedCell {
  int row;
  int col;
  std::string text;
};
std::vector<PastedCell> PasteCells(const GridData& grid, int row, int col, std::string_view block);

}  // namespace fundscape
