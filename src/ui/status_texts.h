// SPDX-License-Identifier: GPL-3.0-or-later
// Status texts written from more than one place.
#pragma once

#include "chart/chart_status_texts.h"

namespace fundscape::status {

inline constexpr char kBasicDisplayed[] = "  Basic Plan displayed ...";
inline constexpr char kAdvancedDisplayed[] = "  Advanced Plan displayed ...";

}  // namespace fundscape::status
