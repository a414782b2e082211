// SPDX-License-Identifier: GPL-3.0-or-later
// A grid's creation string: switches joined with "/" ("r100/c12/j1Desc,Age/
// m1Clear Cell,-,Sort/x30,150,40").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fundscape {

struct GridShape {
  int rows = 0;
  int cols = 0;
  std::vector<std::string> headings;   // of columns 1 on
  std::vector<std::string> menuItems;  // the context menu by position; "-" a separator
  std::vector<int> widths;             // the row-number column first
};

// Unknown switches (w1, z1, d3) are passed over; a count that is not a number
// reads as 0, and one above kMaxGridCount as that limit.
inline constexpr int kMaxGridCount = 10000;
GridShape ParseCreationString(std::string_view text);

// The pieces between separators; an empty text is one empty piece.
std::vector<std::string> SplitAt(std::string_view text, char separator);

inline bool IsMenuSeparator(std::string_view item) { return item == "-"; }

}  // namespace fundscape
