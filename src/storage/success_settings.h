// SPDX-License-Identifier: GPL-3.0-or-later
// The success-rate settings as the settings file keeps them: their own
// section, written only once they differ from the defaults, so a file of a
// user who never turns the success rate on stays as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/success_values.h"

namespace fundscape {

class IniDocument;

inline constexpr char kSuccessSection[] = "SuccessRate";

// Ranges every value is kept in, whether typed in the dialog or found in the
// file: the rows of success_values.h.
inline constexpr double kMaxShare = RowOf(SuccessValue::Stocks).high;  // stock shares, in percent
inline constexpr double kMaxVolatility = RowOf(SuccessValue::Volatility).high;  // percent
inline constexpr int32_t kMinSuccessPaths = static_cast<int32_t>(RowOf(SuccessValue::Paths).low);
inline constexpr int32_t kMaxSuccessPaths = static_cast<int32_t>(RowOf(SuccessValue::Paths).high);
inline constexpr int32_t kMinSuccessAge = static_cast<int32_t>(RowOf(SuccessValue::SuccessAge).low);
inline constexpr int32_t kMaxSuccessAge = static_cast<int32_t>(RowOf(SuccessValue::SuccessAge).high);
inline constexpr double kMaxFloor = RowOf(SuccessValue::Floor).high;  // today's dollars
inline constexpr double kMinTarget = RowOf(SuccessValue::Target).low;  // percent
inline constexpr double kMaxTarget = RowOf(SuccessValue::Target).high;

struct SuccessSettings {
  int32_t Show = 0;  // "Show Success Rate"
  int32_t TodayDollars = 0;  // "Today's Dollars": the chart's bars and band deflated by the plan's inflation
  int32_t ByAge = 0;         // "Success by Age" in place of the net worth
  int32_t Spending = 0;      // the band's switch: 0 net worth, 1 spending ("Spending by Age")
  SuccessMethod method = SuccessMethod::Historical;
  double stocks = 60;              // percent, before retirement
  double stocksInRetirement = 60;  // percent
  // Percent; empty takes the standard deviation of the stock/bond mix over the data.
  std::optional<double> volatility;
  int32_t varyInflation = 0;
  int32_t paths = 10'000;  // bootstrap and lognormal; historical uses every window
  int32_t successAge = 95;
  double floor = 0;    // today's dollars
  double target = 90;  // percent, for "solve for spending"
  int32_t solve = 0;
  std::string returnsFile;  // empty: the built-in US data

  bool operator==(const SuccessSettings&) const = default;
};

// Reads the section; a missing key gives its default, a value out of range
// the nearest value in range, a text that is not a number the default.
SuccessSettings ReadSuccessSettings(const IniDocument& ini);

// Writes the section when it is in the file already or the settings differ
// from the defaults; otherwise leaves the text alone.
void WriteSuccessSettings(IniDocument& ini, const SuccessSettings& settings);

// The same correction applied to values from anywhere else.
SuccessSettings Clamped(SuccessSettings settings);

}  // namespace fundscape
