// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed value lists of the Basic panel's combo boxes.
#pragma once

#include <string>
#include <vector>

namespace fundscape {

// The items of combo box `id` (534 to 544), in list order; empty for any other id.
const std::vector<std::string>& BasicPanelItems(int id);

// The wheel snap: the index of the item to select before the box's own wheel
// step, or -1 when no item qualifies. Forward (delta > 0) takes the first item
// whose value is at least that of `text`, backward the last one at most it.
int WheelSnapIndex(const std::vector<std::string>& items, const std::string& text, int delta);

}  // namespace fundscape
