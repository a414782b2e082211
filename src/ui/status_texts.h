// SPDX-License-Identifier: GPL-3.0-or-later
// Status texts written from more than one place.
#pragma once

#include <string>

#include "chart/chart_status_texts.h"

namespace fundscape::status {

inline constexpr char kBasicDisplayed[] = "  Basic Plan displayed ...";
inline constexpr char kAdvancedDisplayed[] = "  Advanced Plan displayed ...";

// Texts about the last change (undone, redone, a value refused) that the next
// accepted change of the plan makes stale.
inline bool AboutLastChange(const std::string& text) {
  for (const char* start : {"  Undone: ", "  Redone: ", "  Value not accepted: "}) {
    if (text.rfind(start, 0) == 0) return true;
  }
  return false;
}

}  // namespace fundscape::status
