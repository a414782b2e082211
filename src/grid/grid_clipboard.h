// SPDX-License-Identifier: GPL-3.0-or-later
// A block of cells as spreadsheets exchange it: tab-separated lines with
// quoted cells, and an HTML table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "grid/grid_cells.h"

namespace fundscape {

using CellBlock = std::vector<std::vector<std::string>>;

// A cell as a spreadsheet writes it: in double quotes, inner quotes doubled,
// when it holds a tab, a line feed, a carriage return or a double quote;
// otherwise as it is.
std::string QuotedCell(std::string_view text);

// Rows first..last, columns first..last (clipped to the grid): quoted cells
// joined by tabs, each row ended by a line feed.
std::string BlockText(const GridData& grid, int firstRow, int firstCol, int lastRow, int lastCol);

// Lines split at line feeds (a carriage return before one is dropped, and so
// is the empty line after a final line feed), cells at tabs. A cell that
// begins with a double quote runs to the closing quote, tabs, line breaks and
// doubled quotes inside; text after the closing quote is kept as it is. An
// opening quote that is never closed is plain text.
CellBlock ParseBlockText(std::string_view text);

// The same rows and columns as an HTML table of UTF-8 text; line feeds are
// <br>, and tabs, carriage returns and the spaces HTML would fold are
// character references.
std::string BlockHtml(const GridData& grid, int firstRow, int firstCol, int lastRow, int lastCol);

// The cells of the HTML's table rows (<tr>, <td> and <th>, colspan as empty
// cells), read as a browser shows them: tags dropped, references decoded,
// <br> a line feed, runs of white space one blank and none at a cell's ends.
CellBlock ParseHtmlTable(std::string_view html);

// A cell that a paste of `block` at (row, col) changes, cut to the grid's edge.
struct PastedCell {
  int row;
  int col;
  std::string text;
};
std::vector<PastedCell> PasteCells(const GridData& grid, int row, int col, const CellBlock& block);
std::vector<PastedCell> PasteCells(const GridData& grid, int row, int col, std::string_view block);

}  // namespace fundscape
