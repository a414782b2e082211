// SPDX-License-Identifier: GPL-3.0-or-later
// Advanced Plan lines between the record and the grid.
#pragma once

#include <cstdint>

#include "model/plan_cells.h"
#include "model/plan_records.h"

namespace fundscape {

// Reads grid rows 1..100 into Lines 1..100.
void GetAdvancedInputs(AdvancedPlanRecord& A, const GridCells& grid);
// Shows Lines 1..100 in the grid (record to grid).
void LoadAdvancedInputs(const AdvancedPlanRecord& A, GridCells& grid);

inline constexpr int kLineCount = 101;  // index 0 is never shown or sorted
using PlanLines = PlanLine[kLineCount];

// Special lines, by the description in lower case, exactly.
bool IsCurrentAgeLine(const PlanLine& L);  // "current age", "now", "today"
bool IsRetirementLine(const PlanLine& L);  // "retire", "retirement"

// The line's age as a number (commas are not removed).
double LineAgeNumber(const PlanLine& L);
// Sort key: the rounded age, with 0 (no age, not a number, or age 0) as 999.
int32_t LineSortKey(const PlanLine& L);

// Exchanges all 265 bytes of two lines.
void MySwap(PlanLine& a, PlanLine& b);

// The exchange procedure on keys alone: order[1..100] receives the original
// positions in the order the exchange sort leaves them (order[0] = 0).
void ExchangeOrder(const int32_t (&keys)[kLineCount], int (&order)[kLineCount]);

// Orders positions 1..100 by sort key with the exchange procedure's own tie
// order; position 0 is not touched.
void BubbleSort(PlanLines& lines);

// Refills the grid after the Sort command: lines without an age are not shown.
void LoadSorted(const AdvancedPlanRecord& A, GridCells& grid);

}  // namespace fundscape
