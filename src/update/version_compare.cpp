// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/version_compare.h"

#include <cmath>

#include "model/number_text.h"

namespace fundscape {

// Ranks versions as plain numbers, so 3.9 is above 3.10; a value that is not finite counts as 0,
// and an equal version is not newer.
double VersionValue(std::string_view text) {
  const double v = TextToNumber(text);
  return std::isfinite(v) ? v : 0.0;
}

bool IsNewerVersion(double serverVersion, std::string_view runningVersion) {
  return serverVersion > VersionValue(runningVersion);
}

}  // namespace fundscape
