// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/plan_records.h"

namespace fundscape {

// Builds a plan file's bytes, the Basic record followed directly by the Advanced one, and compares
// records byte by byte, so leftovers after a text's NUL count as differences.
std::string RecordImage(const BasicPlanRecord& B, const AdvancedPlanRecord& A) {
  std::string image(kPlanFileSize, '\0');
  std::memcpy(image.data(), &B, sizeof B);
  std::memcpy(image.data() + sizeof B, &A, sizeof A);
  return image;
}

bool SameBytes(const BasicPlanRecord& x, const BasicPlanRecord& y) {
  return std::memcmp(&x, &y, sizeof x) == 0;
}

bool SameBytes(const AdvancedPlanRecord& x, const AdvancedPlanRecord& y) {
  return std::memcmp(&x, &y, sizeof x) == 0;
}

}  // namespace fundscape
