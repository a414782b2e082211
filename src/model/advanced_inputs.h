// Advanced Plan lines between the record and the grid.
#pragma once

#include "grid/grid_cells.h"
#include "model/plan_records.h"

namespace fundscape {

// Reads grid rows 1..100 into Lines 1..100.
void GetAdvancedInputs(AdvancedPlanRecord& A, const GridCells& grid);
// Shows Lines 1..100 in the grid (record to grid).
void LoadAdvancedInputs(const AdvancedPlanRecord& A, GridCells& grid);

}  // namespace fundscape
