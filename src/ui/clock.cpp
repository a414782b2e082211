// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "model/number_text.h"

namespace fundscape {

std::string SystemDateText() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[48];  // room for any int, so the text is never cut
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  return text;
}

int YearFromDateText(std::string_view date) {
  const std::string_view last = date.size() > 4 ? date.substr(date.size() - 4) : date;
  return TextToInt(last);
}

}  // namespace fundscape
