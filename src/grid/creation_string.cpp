// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/creation_string.h"

#include <algorithm>

#include "model/number_text.h"

namespace fundscape {

namespace {

// Turns a grid's creation string into a GridShape. ParseCreationString cuts the text at each "/",
// knows a part by its leading characters and gives comma lists to SplitAt. Numbers pass through
// Count, which holds them between 0 and kMaxGridCount, so a wrong string cannot ask for a negative
// or huge grid.
int Count(std::string_view text) {
  return std::clamp(TextToInt(text), 0, kMaxGridCount);
}

}  // namespace

std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    // A separator at the very end still yields a last empty piece ("a," gives "a" and ""), so
    // positions in a list hold.
    items.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return items;
}

GridShape ParseCreationString(std::string_view text) {
  GridShape shape;
  std::size_t start = 0;
  // Equality lets the empty part after a closing "/" through, which matches no switch.
  while (start <= text.size()) {
    const std::size_t slash = text.find('/', start);
    const std::string_view part =
        text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.size() >= 1 && part[0] == 'r') {
      shape.rows = Count(part.substr(1));
    } else if (part.size() >= 1 && part[0] == 'c') {
      shape.cols = Count(part.substr(1));
    } else if (part.size() >= 2 && part[0] == 'j' && part[1] == '1') {
      shape.headings = SplitAt(part.substr(2), ',');
    } else if (part.size() >= 2 && part[0] == 'm' && part[1] == '1') {
      shape.menuItems = SplitAt(part.substr(2), ',');
    } else if (part.size() >= 1 && part[0] == 'x') {
      shape.widths.clear();
      for (const std::string& w : SplitAt(part.substr(1), ',')) shape.widths.push_back(Count(w));
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return shape;
}

}  // namespace fundscape
