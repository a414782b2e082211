// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/advanced_calc.h"

#include "model/projection.h"

namespace fundscape {

void CalculateAdvanced(AdvancedPlanRecord& A) { ProjectAdvanced(PrepareAdvanced(A), A); }

}  // namespace fundscape
