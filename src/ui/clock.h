// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar date, read through a seam so tests can set it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace fundscape {

// Today's date as "MM-DD-YYYY".
using DateSource = std::function<std::string()>;

std::string SystemDateText();

// The number in the last four characters of a month-day-year date text.
int YearFromDateText(std::string_view date);

}  // namespace fundscape
