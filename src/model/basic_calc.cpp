// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/basic_calc.h"

#include "model/projection.h"

namespace fundscape {

// Passes PrepareBasic's result on to ProjectBasic, together with the same record.
void CalculateBasic(BasicPlanRecord& B, const ProjectionTerms& terms) { ProjectBasic(PrepareBasic(B, terms), B); }

}  // namespace fundscape
