// SPDX-License-Identifier: GPL-3.0-or-later
// The Basic Plan projection.
#pragma once

#include "model/plan_extension.h"
#include "model/plan_records.h"

namespace fundscape {

void CalculateBasic(BasicPlanRecord& B, const ProjectionTerms& terms = {});

}  // namespace fundscape
