// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/one_time_list.h"

#include <vector>

#include "grid/grid_cells.h"
#include "model/number_text.h"
#include "wizard/text_fields.h"
#include "wizard/wizard_answers.h"

namespace fundscape {

// Carries one-time entries between list text and the rows of a grid. OneTimeEntries splits the
// text into entries and parts, FillOneTimeGrid writes them to the cells, and OneTimeGridList joins
// the cells into a list again. The split parts are views into `plain`, so that copy must live
// until they are stored; entries past the third are dropped.
std::array<OneTimeEntry, kOneTimeRows> OneTimeEntries(std::string_view list) {
  const std::string plain = MS(list);
  const std::vector<std::string_view> entries = SplitAt(plain, kEntrySeparator);
  std::array<OneTimeEntry, kOneTimeRows> out;
  for (std::size_t r = 0; r < out.size() && r < entries.size(); ++r) {
    const std::vector<std::string_view> parts = SplitAt(entries[r], kPartSeparator);
    out[r].description = parts[0];
    if (parts.size() > 1) out[r].age = parts[1];
    if (parts.size() > 2) out[r].amount = parts[2];
  }
  return out;
}

void FillOneTimeGrid(std::string_view list, GridCells& grid) {
  const auto entries = OneTimeEntries(list);
  for (int row = 1; row <= kOneTimeRows; ++row) {
    const OneTimeEntry& e = entries[static_cast<std::size_t>(row - 1)];
    // A row without a description also hides its age and amount, so a list read back from the grid
    // no longer has them.
    const bool shown = !e.description.empty();
    grid.PutCell(row, 1, shown ? e.description : std::string());
    grid.PutCell(row, 2, shown ? e.age : std::string());
    grid.PutCell(row, 3, shown ? FormatPicture(TextToNumber(e.amount), "###,###,##0") : std::string());
  }
}

std::string OneTimeGridList(const GridCells& grid) {
  std::string list;
  for (int row = 1; row <= kOneTimeRows; ++row) {
    list += grid.GetCell(row, 1);
    list += kPartSeparator;
    list += grid.GetCell(row, 2);
    list += kPartSeparator;
    // The amount goes back with any grouping commas; OneTimeEntries takes them out when it reads
    // the list.
    list += grid.GetCell(row, 3);
    list += kEntrySeparator;
  }
  return FixedOneTimeList(list);
}

void OneTimeGridMenu(int item, int currentRow, GridCells& grid) {
  if (item == 1) {
    for (int col = 1; col <= 3; ++col) grid.PutCell(currentRow, col, "");
  } else if (item == 2) {
    grid.ClearAll();
  }
}

}  // namespace fundscape
