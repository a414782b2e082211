// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing version numbers as decimal numbers: 3.1 and 3.10 are the same, both above 3.06.
#pragma once

#include <string_view>

namespace fundscape {

// The leading decimal number of a version text; 0 when there is none.
double VersionValue(std::string_view text);

// Whether the server's version is above the running one.
bool IsNewerVersion(double serverVersion, std::string_view runningVersion);

}  // namespace fundscape
