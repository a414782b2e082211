// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/advanced_calc.h"

#include "model/projection.h"

namespace fundscape {

// Feeds what PrepareAdvanced makes of the record and terms to ProjectAdvanced, with that record.
void CalculateAdvanced(AdvancedPlanRecord& A, const ProjectionTerms& terms) {
  ProjectAdvanced(PrepareAdvanced(A, terms), A);
}

}  // namespace fundscape
