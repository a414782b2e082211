// SPDX-License-Identifier: GPL-3.0-or-later
// The status texts of the chart's output, written by the output and the window.
#pragma once

namespace fundscape::status {

inline constexpr char kChartCopied[] = "  Chart copied to clipboard ...";
inline constexpr char kChartPrinted[] = "  Chart printed ...";

}  // namespace fundscape::status
