// SPDX-License-Identifier: GPL-3.0-or-later
// Status texts written from more than one place.
#pragma once

namespace fundscape::status {

inline constexpr char kBasicDisplayed[] = "  Basic Plan displayed ...";
inline constexpr char kAdvancedDisplayed[] = "  Advanced Plan displayed ...";
inline constexpr char kChartCopied[] = "  Chart copied to clipboard ...";
inline constexpr char kChartPrinted[] = "  Chart printed ...";

}  // namespace fundscape::status
