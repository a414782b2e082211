// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/success_settings.h"

#include <algorithm>
#include <cmath>

#include "model/number_text.h"
#include "storage/ini_document.h"

namespace fundscape {
namespace {

// Carries the success-rate settings between a SuccessSettings and their section of an IniDocument.
// Reading looks up each key, replaces a missing or unreadable value with its default and moves a
// number that is out of range to the nearest bound. Writing puts down every key or none at all.
// Clamped applies the same ranges to a struct filled in some other way. The bounds come from the
// rows of success_values.h, while the key names are repeated here and compared with those rows at
// compile time.
constexpr char kShow[] = "ShowSuccess";
constexpr char kTodayDollars[] = "TodayDollars";
constexpr char kByAge[] = "SuccessByAge";
constexpr char kSpending[] = "SpendingBand";
constexpr char kMethod[] = "Method";
constexpr char kStocks[] = "Stocks";
constexpr char kStocksInRetirement[] = "StocksInRetirement";
constexpr char kVolatility[] = "Volatility";
constexpr char kVaryInflation[] = "VaryInflation";
constexpr char kPaths[] = "Paths";
constexpr char kSuccessAge[] = "SuccessAge";
constexpr char kFloor[] = "Floor";
constexpr char kTarget[] = "Target";
constexpr char kSolve[] = "Solve";
constexpr char kReturnsFile[] = "ReturnsFile";

// A value that starts like a number; "abc" is no share of 0 %.
bool StartsLikeNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // One sign and then one point may precede the first digit: "-.5" passes, while "", "-" and "nan"
  // do not. Only the start is looked at, so "12abc" passes too.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (!text.empty() && text.front() == '.') text.remove_prefix(1);
  return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

// Gives nullopt for a missing key and for text that is no number, so callers can tell both from a
// real 0 and use their default.
std::optional<double> NumberAt(const IniDocument& ini, const char* key) {
  const auto text = ini.Get(kSuccessSection, key);
  if (!text || !StartsLikeNumber(*text)) return std::nullopt;
  const double value = TextToNumber(MS(*text));
  // Dropped here, a NaN leads to the caller's default; passed on, it would become the low bound in
  // Within.
  if (std::isnan(value)) return std::nullopt;
  return value;
}

// std::clamp hands a NaN back unchanged because every comparison with it is false, hence the
// separate test. Infinities go to the nearer bound.
double Within(double value, double low, double high) {
  return std::isnan(value) ? low : std::clamp(value, low, high);
}

int32_t WholeWithin(double value, int32_t low, int32_t high) {
  if (std::isnan(value)) return low;
  // Clamping comes before the cast because converting a double beyond the int32_t range is
  // undefined. For the paths, 1e12 becomes 1000000 and 250.6 becomes 251.
  return static_cast<int32_t>(std::clamp(std::nearbyint(value), static_cast<double>(low), static_cast<double>(high)));
}

std::string NumberText(double value) { return PlainNumberText(value); }

constexpr bool SameKey(std::string_view a, SuccessValue v) { return a == RowOf(v).key; }
// A key renamed in only one of the two places stops the build. Only the numeric settings have
// rows; the flags, the method and the file name are not covered.
static_assert(SameKey(kStocks, SuccessValue::Stocks) && SameKey(kStocksInRetirement, SuccessValue::StocksInRetirement) &&
              SameKey(kVolatility, SuccessValue::Volatility) && SameKey(kPaths, SuccessValue::Paths) &&
              SameKey(kSuccessAge, SuccessValue::SuccessAge) && SameKey(kFloor, SuccessValue::Floor) &&
              SameKey(kTarget, SuccessValue::Target));

}  // namespace

// Works on its own copy and returns it. A NaN goes to the low bound here, not to the default as in
// ReadSuccessSettings: a NaN target becomes 1, not 90. The method is left as it is.
SuccessSettings Clamped(SuccessSettings s) {
  s.Show = s.Show != 0 ? 1 : 0;
  s.TodayDollars = s.TodayDollars != 0 ? 1 : 0;
  s.ByAge = s.ByAge != 0 ? 1 : 0;
  s.Spending = s.Spending != 0 ? 1 : 0;
  s.stocks = Within(s.stocks, 0, kMaxShare);
  s.stocksInRetirement = Within(s.stocksInRetirement, 0, kMaxShare);
  if (s.volatility) {
    // An empty volatility means "take it from the data". Sending NaN to the low bound would turn
    // it into a volatility of 0 instead.
    if (std::isnan(*s.volatility)) s.volatility.reset();
    else s.volatility = Within(*s.volatility, 0, kMaxVolatility);
  }
  s.varyInflation = s.varyInflation != 0 ? 1 : 0;
  s.paths = std::clamp(s.paths, kMinSuccessPaths, kMaxSuccessPaths);
  s.successAge = std::clamp(s.successAge, kMinSuccessAge, kMaxSuccessAge);
  s.floor = Within(s.floor, 0, kMaxFloor);
  s.target = Within(s.target, kMinTarget, kMaxTarget);
  s.solve = s.solve != 0 ? 1 : 0;
  // A path with a line break cannot be kept as one line of the file, so it is cleared, which
  // selects the built-in data.
  if (s.returnsFile.find('\n') != std::string::npos) s.returnsFile.clear();
  return s;
}

SuccessSettings ReadSuccessSettings(const IniDocument& ini) {
  SuccessSettings s;
  const SuccessSettings defaults;
  // Any nonzero number reads as 1, so "2" and "-1" switch the flag on; text such as "yes" gives
  // the fallback.
  const auto flag = [&](const char* key, int32_t fallback) {
    const auto v = NumberAt(ini, key);
    return v ? (*v != 0 ? 1 : 0) : fallback;
  };
  s.Show = flag(kShow, defaults.Show);
  s.TodayDollars = flag(kTodayDollars, defaults.TodayDollars);
  s.ByAge = flag(kByAge, defaults.ByAge);
  s.Spending = flag(kSpending, defaults.Spending);
  // An unknown method name falls back to the default, just like a missing key.
  if (const auto name = ini.Get(kSuccessSection, kMethod))
    s.method = SuccessMethodFromName(*name).value_or(defaults.method);
  // Must be set before the share in retirement, which falls back on it: a file with only Stocks=80
  // gives 80 for both, not 80 and 60.
  s.stocks = Within(NumberAt(ini, kStocks).value_or(defaults.stocks), 0, kMaxShare);
  // Unless given, the share in retirement follows the one before.
  s.stocksInRetirement = Within(NumberAt(ini, kStocksInRetirement).value_or(s.stocks), 0, kMaxShare);
  // A missing or empty value leaves the optional unset, which is how WriteSuccessSettings stores
  // an unset volatility.
  if (const auto v = NumberAt(ini, kVolatility)) s.volatility = Within(*v, 0, kMaxVolatility);
  s.varyInflation = flag(kVaryInflation, defaults.varyInflation);
  s.paths = WholeWithin(NumberAt(ini, kPaths).value_or(defaults.paths), kMinSuccessPaths, kMaxSuccessPaths);
  s.successAge =
      WholeWithin(NumberAt(ini, kSuccessAge).value_or(defaults.successAge), kMinSuccessAge, kMaxSuccessAge);
  s.floor = Within(NumberAt(ini, kFloor).value_or(defaults.floor), 0, kMaxFloor);
  s.target = Within(NumberAt(ini, kTarget).value_or(defaults.target), kMinTarget, kMaxTarget);
  s.solve = flag(kSolve, defaults.solve);
  s.returnsFile = ini.Get(kSuccessSection, kReturnsFile).value_or(std::string());
  return s;
}

void WriteSuccessSettings(IniDocument& ini, const SuccessSettings& s) {
  // Once the section exists it is rewritten even when all settings are back at their defaults;
  // otherwise the old values would return at the next read.
  if (!ini.HasSection(kSuccessSection) && s == SuccessSettings{}) return;
  ini.Set(kSuccessSection, kShow, NumberText(s.Show));
  ini.Set(kSuccessSection, kTodayDollars, NumberText(s.TodayDollars));
  ini.Set(kSuccessSection, kByAge, NumberText(s.ByAge));
  ini.Set(kSuccessSection, kSpending, NumberText(s.Spending));
  ini.Set(kSuccessSection, kMethod, SuccessMethodName(s.method));
  ini.Set(kSuccessSection, kStocks, NumberText(s.stocks));
  ini.Set(kSuccessSection, kStocksInRetirement, NumberText(s.stocksInRetirement));
  // Writing an empty value replaces a number left from an earlier save, which would otherwise be
  // read again.
  ini.Set(kSuccessSection, kVolatility, s.volatility ? NumberText(*s.volatility) : std::string());
  ini.Set(kSuccessSection, kVaryInflation, NumberText(s.varyInflation));
  ini.Set(kSuccessSection, kPaths, NumberText(s.paths));
  ini.Set(kSuccessSection, kSuccessAge, NumberText(s.successAge));
  ini.Set(kSuccessSection, kFloor, NumberText(s.floor));
  ini.Set(kSuccessSection, kTarget, NumberText(s.target));
  ini.Set(kSuccessSection, kSolve, NumberText(s.solve));
  // A line break inside the value would spill into a further line of the file, so such a name is
  // written as empty.
  ini.Set(kSuccessSection, kReturnsFile,
          s.returnsFile.find('\n') == std::string::npos ? s.returnsFile : std::string());
}

}  // namespace fundscape
