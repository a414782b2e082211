// SPDX-License-Identifier: GPL-3.0-or-later
// Every value a success-rate run is asked with: its name on the command line
// and in the settings file, its range, and the methods it applies to. The
// command line checks against these rows, the "Success Rate Settings" dialog
// refuses what they refuse, and the settings file clamps into them, so the
// three agree.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fundscape {

// The one method type: the engine runs it, the settings file stores it.
enum class SimMethod { Historical, Bootstrap, Lognormal };
using SuccessMethod = SimMethod;

inline constexpr std::array<SimMethod, 3> kSimMethods = {SimMethod::Historical, SimMethod::Bootstrap,
                                                         SimMethod::Lognormal};

// "historical", "bootstrap", "lognormal": the words of the file and the command line.
std::string_view MethodName(SimMethod method);
// Any case: "Historical" in a file edited by hand and "--method HISTORICAL" alike.
std::optional<SimMethod> ParseMethod(std::string_view name);
inline std::string_view SuccessMethodName(SimMethod method) { return MethodName(method); }
inline std::optional<SimMethod> SuccessMethodFromName(std::string_view name) { return ParseMethod(name); }

enum class SuccessValue {
  Paths,
  Seed,
  Stocks,
  StocksInRetirement,
  Volatility,
  InflationSd,
  InflationAutocorrelation,
  InflationCorrelation,
  Block,
  SuccessAge,
  Floor,
  Target,
  Threads,
};

// The methods a value applies to, as bits of 1 << SimMethod.
inline constexpr unsigned kAllMethods = 7;
constexpr unsigned MethodBit(SimMethod m) { return 1u << static_cast<unsigned>(m); }

struct SuccessValueRow {
  SuccessValue value;
  std::string_view option;  // the command line's, "--paths"
  std::string_view key;     // the settings file's, empty when the file keeps none
  std::string_view what;    // for messages: "the number of paths"
  double low, high;
  bool lowOpen = false, highOpen = false;  // the bound itself is refused
  bool whole = false;
  std::string_view unit = {};  // " %", " years", "" after the bounds
  unsigned methods = kAllMethods;
  bool needsVaryInflation = false;  // read only with varying inflation
};

inline constexpr SuccessValueRow kSuccessValues[] = {
    {SuccessValue::Paths, "--paths", "Paths", "the number of paths", 100, 1'000'000, false, false, true, "",
     MethodBit(SimMethod::Bootstrap) | MethodBit(SimMethod::Lognormal)},
    {SuccessValue::Seed, "--seed", "", "the seed", 0, 18446744073709551615.0, false, false, true, "",
     MethodBit(SimMethod::Bootstrap) | MethodBit(SimMethod::Lognormal)},
    {SuccessValue::Stocks, "--stocks", "Stocks", "the stock share", 0, 100, false, false, false, " %"},
    {SuccessValue::StocksInRetirement, "--stocks-in-retirement", "StocksInRetirement",
     "the stock share in retirement", 0, 100, false, false, false, " %"},
    {SuccessValue::Volatility, "--volatility", "Volatility", "the volatility", 0, 100, false, false, false, " %",
     MethodBit(SimMethod::Lognormal)},
    // Wider spreads put whole years of prices near nothing: the model has no use for them.
    {SuccessValue::InflationSd, "--inflation-sd", "", "the inflation standard deviation", 0, 30, false, false,
     false, " %", MethodBit(SimMethod::Lognormal), true},
    {SuccessValue::InflationAutocorrelation, "--inflation-autocorrelation", "", "the inflation autocorrelation", -1,
     1, true, true, false, "", MethodBit(SimMethod::Lognormal), true},
    {SuccessValue::InflationCorrelation, "--inflation-correlation", "", "the correlation of inflation to returns",
     -1, 1, false, false, false, "", MethodBit(SimMethod::Lognormal), true},
    {SuccessValue::Block, "--block", "", "the block length", 1, 100, false, false, true, " years",
     MethodBit(SimMethod::Bootstrap)},
    {SuccessValue::SuccessAge, "--success-age", "SuccessAge", "the success age", 1, 100, false, false, true, ""},
    {SuccessValue::Floor, "--floor", "Floor", "the floor", 0, 1e9, false, false, false, " dollars"},
    {SuccessValue::Target, "--target", "Target", "the target", 1, 100, false, false, false, " %"},
    {SuccessValue::Threads, "--threads", "", "the number of threads", 0, 1024, false, false, true, " (0: all)"},
};

constexpr const SuccessValueRow& RowOf(SuccessValue v) {
  for (const auto& row : kSuccessValues)
    if (row.value == v) return row;
  return kSuccessValues[0];
}

// Whether the value lies in the row's range (and is whole where it must be).
bool WithinRow(const SuccessValueRow& row, double value);
// Empty when it does, else one sentence naming the range and the value as
// given (`given`, or the value's shortest text when none).
std::string CheckValue(SuccessValue v, double value, std::string_view given = {});
// The nearest value in range; NaN gives the low end.
double ClampToRow(SuccessValue v, double value);
// The range as a reader wants it: "between 0 and 100 %".
std::string RangeText(const SuccessValueRow& row);

}  // namespace fundscape
