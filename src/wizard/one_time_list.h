// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's one-time incomes and expenses: their ";;;" / ":::" lists and
// the three-row grids that edit them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace fundscape {

class GridCells;

inline constexpr int kOneTimeRows = 3;

struct OneTimeEntry {
  std::string description;
  std::string age;
  std::string amount;
};

// The first three entries of a list with its commas removed; a missing entry
// or part is empty.
std::array<OneTimeEntry, kOneTimeRows> OneTimeEntries(std::string_view list);

// Rows 1 to 3 of a wizard grid from a list: description, age as written and
// the amount in "###,###,##0"; an entry without a description leaves its row empty.
void FillOneTimeGrid(std::string_view list, GridCells& grid);

// The list of rows 1 to 3 as the cells stand, every entry ended by ";;;", at
// its fixed length.
std::string OneTimeGridList(const GridCells& grid);

// The wizard grid's context menu: "Clear Row" (1) empties the current row,
// "Clear All" (2) every cell.
void OneTimeGridMenu(int item, int currentRow, GridCells& grid);

}  // namespace fundscape
