// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of a grid: a table whose cells say their row,
// column and headings and offer their text, an empty one read as "blank".
#pragma once

namespace fundscape {

// Installs the grid's accessible interfaces; repeated calls do nothing more.
void InstallGridAccessible();

}  // namespace fundscape
