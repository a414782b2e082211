// SPDX-License-Identifier: GPL-3.0-or-later
// Defaults of a new plan and the two example Advanced Plans.
#pragma once

#include "model/plan_records.h"

namespace fundscape {

void ResetBasic(BasicPlanRecord& B);
void ResetAdvanced(AdvancedPlanRecord& A);
void Example1(AdvancedPlanRecord& A);
void Example2(AdvancedPlanRecord& A);

}  // namespace fundscape
