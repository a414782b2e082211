// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary returns tables: either refused with a line inside the text, or read
// whole into consecutive years of finite values within their bounds.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "sim/returns_data.h"

// Parses the input once and follows whichever outcome comes back. A refusal has its line and
// reason checked and ends the run. A table has its years checked one by one, and only then goes to
// the statistics, so a bad mean there cannot be blamed on a non-finite value in the table.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace fundscape;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ReturnsResult read = ParseReturnsCsv(text);
  if (!read) {
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    FUZZ_CHECK(read.error().line >= 0 && read.error().line <= lines, read.error().Message());
    FUZZ_CHECK(!read.error().reason.empty(), "a refusal without a reason");
    return 0;
  }
  const ReturnsTable& table = *read;
  FUZZ_CHECK(!table.years.empty(), "a table without years");
  for (std::size_t i = 0; i < table.years.size(); ++i) {
    const YearReturns& y = table.years[i];
    // The first year has no predecessor; testing i == 0 first keeps years[i - 1] from being read
    // there.
    FUZZ_CHECK(i == 0 || y.year == table.years[i - 1].year + 1, "years not consecutive");
    for (double v : {y.stocks, y.bonds, y.bills}) FUZZ_CHECK(std::isfinite(v) && v >= -1 && v <= 10, "a return out of bounds");
    FUZZ_CHECK(std::isfinite(y.inflation) && y.inflation > -1 && y.inflation <= 10, "inflation out of bounds");
  }
  for (double w : {0.0, 0.6, 1.0}) {
    const ReturnsStatistics s = ComputeReturnsStatistics(table, w);
    FUZZ_CHECK(std::isfinite(s.mix_mean), "the mean of finite values not finite");
    // NaN passes because a series that does not vary, such as a single year, has no correlation.
    // The 1e-9 allows for rounding.
    FUZZ_CHECK(std::isnan(s.inflation_autocorrelation) || std::abs(s.inflation_autocorrelation) <= 1 + 1e-9,
               "an autocorrelation beyond 1");
    FUZZ_CHECK(std::isnan(s.inflation_mix_correlation) || std::abs(s.inflation_mix_correlation) <= 1 + 1e-9,
               "a correlation beyond 1");
  }
  return 0;
}
