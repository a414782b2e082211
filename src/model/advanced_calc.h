// SPDX-License-Identifier: GPL-3.0-or-later
// The Advanced Plan projection.
#pragma once

#include "model/plan_extension.h"
#include "model/plan_records.h"

namespace fundscape {

void CalculateAdvanced(AdvancedPlanRecord& A, const ProjectionTerms& terms = {});

}  // namespace fundscape
