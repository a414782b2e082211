// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/plan_variants.h"

#include <cstring>
#include <memory>

#include "model/advanced_inputs.h"

namespace fundscape {
namespace {

// Moves whole plans between the state on display and the variants kept in its extension.
// VariantOfPlan packs the two records into one byte image and VariantRecords unpacks it;
// ShowVariant uses both to swap a variant with the live plan. The functions that take an index
// refuse one out of range through Has and then change nothing.
bool Has(const std::vector<PlanVariant>& variants, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < variants.size();
}

}  // namespace

std::string DefaultVariantName(const std::vector<PlanVariant>& variants) {
  // Gaps are filled first: with "Variant 1" and "Variant 3" kept, the result is "Variant 2".
  for (int n = 1;; ++n) {
    std::string name = "Variant " + std::to_string(n);
    bool used = false;
    for (const PlanVariant& v : variants) used = used || v.name == name;
    if (!used) return name;
  }
}

std::optional<std::string> VariantName(const std::string& typed) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t first = 0, last = typed.size();
  while (first < last && blank(typed[first])) ++first;
  while (last > first && blank(typed[last - 1])) --last;
  std::string name = typed.substr(first, last - first);
  PlanVariant probe;
  probe.name = name;
  probe.records.assign(1, '\0');
  // ValidateVariants judges the name on a probe with one byte of records; an empty answer means
  // the name is accepted.
  if (!ValidateVariants({probe}, 1).empty()) return std::nullopt;
  return name;
}

PlanVariant VariantOfPlan(std::string name, const BasicPlanRecord& B, const AdvancedPlanRecord& A,
                          const PlanExtension& ext) {
  PlanVariant v;
  v.name = std::move(name);
  v.records = RecordImage(B, A);
  const int32_t unchanged = 0;
  std::memcpy(v.records.data() + offsetof(BasicPlanRecord, ChangedFlag), &unchanged, sizeof unchanged);
  v.ext = ext;
  // Otherwise each kept variant would carry copies of all earlier ones.
  v.ext.variants.clear();
  return v;
}

bool VariantRecords(const PlanVariant& v, BasicPlanRecord& B, AdvancedPlanRecord& A) {
  // Checked before either copy, so both records are filled or neither is.
  if (v.records.size() != sizeof B + sizeof A) return false;
  std::memcpy(&B, v.records.data(), sizeof B);
  std::memcpy(&A, v.records.data() + sizeof B, sizeof A);
  return true;
}

bool KeepVariant(PlanExtension& ext, PlanVariant v, bool replaceOldest) {
  if (ext.variants.size() >= static_cast<std::size_t>(kMaxVariants)) {
    if (!replaceOldest) return false;
    ext.variants.erase(ext.variants.begin());
  }
  ext.variants.push_back(std::move(v));
  return true;
}

bool ShowVariant(AppState& state, int index) {
  if (!Has(state.ext.variants, index)) return false;
  // The grid may be newer than the record, and the outgoing plan must include those edits.
  GetAdvancedInputs(state.A, *state.grid);
  std::vector<PlanVariant> others = state.ext.variants;
  // A copy, because the erase below would leave a reference pointing at another element.
  const PlanVariant shown = others[static_cast<std::size_t>(index)];
  others.erase(others.begin() + index);
  auto B = std::make_unique<BasicPlanRecord>();
  auto A = std::make_unique<AdvancedPlanRecord>();
  if (!VariantRecords(shown, *B, *A)) return false;
  // The shown variant's name is free again: showing the second of "Variant 1" and "Variant 2"
  // names the outgoing plan "Variant 2".
  PlanVariant was = VariantOfPlan(DefaultVariantName(others), state.B, state.A, state.ext);
  others.insert(others.begin() + index, std::move(was));
  B->ChangedFlag = state.B.ChangedFlag;
  state.B = *B;
  state.A = *A;
  state.ext = shown.ext;
  state.ext.variants = std::move(others);
  LoadAdvancedInputs(state.A, *state.grid);
  return true;
}

bool RenameVariant(PlanExtension& ext, int index, const std::string& name) {
  const auto kept = VariantName(name);
  if (!Has(ext.variants, index) || !kept) return false;
  ext.variants[static_cast<std::size_t>(index)].name = *kept;
  return true;
}

bool DeleteVariant(PlanExtension& ext, int index) {
  if (!Has(ext.variants, index)) return false;
  ext.variants.erase(ext.variants.begin() + index);
  return true;
}

}  // namespace fundscape
