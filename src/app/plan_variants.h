// SPDX-License-Identifier: GPL-3.0-or-later
// Variants of the plan: copies of the plan on display, with its extension,
// kept in the plan's extension beside it (at most kMaxVariants, oldest
// first), to be compared with it, shown in its place, renamed and deleted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "model/plan_extension.h"
#include "model/plan_records.h"

namespace fundscape {

// "Variant 1", "Variant 2", ...: the first of these no variant is named.
std::string DefaultVariantName(const std::vector<PlanVariant>& variants);

// The name as kept: blanks around it dropped. Empty when it is no name a
// variant can have (nothing but blanks, a control character, over 60 bytes).
std::optional<std::string> VariantName(const std::string& typed);

// The plan as a variant: its records (the changed flag left out, which is
// the file's business) and its extension without the variants.
PlanVariant VariantOfPlan(std::string name, const BasicPlanRecord& B, const AdvancedPlanRecord& A,
                          const PlanExtension& ext);

// A variant's records; false (the records untouched) when they are not a whole plan's.
bool VariantRecords(const PlanVariant& v, BasicPlanRecord& B, AdvancedPlanRecord& A);

// Keeps `v` after the others. With kMaxVariants kept already it replaces the
// oldest when `replaceOldest`, and else keeps nothing and returns false.
bool KeepVariant(PlanExtension& ext, PlanVariant v, bool replaceOldest);

// The variant at `index` becomes the plan on display (records, grid and
// extension; the changed flag stays the file's), and the plan that was on
// display takes its place among the variants under a default name. The
// caller shows the Basic inputs and projects both plans. False for no such variant.
bool ShowVariant(AppState& state, int index);

bool RenameVariant(PlanExtension& ext, int index, const std::string& name);
bool DeleteVariant(PlanExtension& ext, int index);

}  // namespace fundscape
