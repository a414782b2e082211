// SPDX-License-Identifier: GPL-3.0-or-later
// Yearly market history for the success-rate simulations: the shipped US table
// or a user's file of the same columns, and the statistics drawn from it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace fundscape {

// One calendar year; every value a nominal fraction (0.0512 = 5.12 %).
struct YearReturns {
  int year = 0;
  double stocks = 0;
  double bonds = 0;
  double bills = 0;
  double inflation = 0;
};

// Consecutive years in ascending order, at least one.
struct ReturnsTable {
  std::vector<YearReturns> years;
  std::string source;  // where the figures come from: a citation or the file's name
};

// Why a table was refused. line is the 1-based line of the text, 0 when the
// fault is not on one line (the file cannot be read, no data rows).
struct ReturnsError {
  int line = 0;
  std::string reason;
  std::string Message() const;  // "line 7: ..." or the reason alone
};

// Either a whole table or the error, never a part of one (shaped like std::expected).
class ReturnsResult {
 public:
  ReturnsResult(ReturnsTable table) : value_(std::move(table)) {}
  ReturnsResult(ReturnsError error) : value_(std::move(error)) {}
  bool has_value() const { return value_.index() == 0; }
  explicit operator bool() const { return has_value(); }
  const ReturnsTable& value() const { return std::get<0>(value_); }
  ReturnsTable& value() { return std::get<0>(value_); }
  const ReturnsTable& operator*() const { return value(); }
  const ReturnsTable* operator->() const { return &value(); }
  const ReturnsError& error() const { return std::get<1>(value_); }

 private:
  std::variant<ReturnsTable, ReturnsError> value_;
};

// Reads CSV text with the header `year,stocks,bonds,bills,inflation`:
// - the columns are found by name (any case, any order, optionally in double
//   quotes); other columns are ignored; each of the five must appear once;
// - a UTF-8 byte-order mark, CRLF line ends, blanks around fields and blank
//   lines are accepted;
// - every row has as many fields as the header; years are whole numbers that
//   follow one another without gaps or repeats, ascending;
// - values are finite decimal fractions (no percent signs), returns at least
//   -1 (a total loss), inflation above -1, none above 10 (1000 %: a file in
//   percent rather than fractions), none nearer to 0 than a double holds;
// - no column averages more than 1 (100 % a year): such returns compound to
//   nonsense, most likely percent figures below 10.
// source becomes the table's source.
ReturnsResult ParseReturnsCsv(std::string_view text, std::string source = {});

inline constexpr std::size_t kMaxReturnsFileSize = std::size_t{1} << 20;

// Reads a file by ParseReturnsCsv, its path as the source. Only a regular file
// of at most kMaxReturnsFileSize bytes; opened without waiting, so a pipe or a
// device put in its place is refused rather than blocking.
ReturnsResult ReadReturnsFile(const std::string& path);

// The table shipped inside the program (US 1928-2025) and its provenance note.
const ReturnsTable& BuiltInReturns();
std::string_view BuiltInReturnsCsv();
std::string_view BuiltInReturnsNote();

// w x stocks + (1 - w) x bonds of every year, w the stock share (0.6 = 60 %).
std::vector<double> MixReturns(const ReturnsTable& table, double stock_share);
std::vector<double> InflationSeries(const ReturnsTable& table);

// Values that lie within this of one another (relative to the largest, or
// absolute below 1) are one value: no source measures a return to 1e-12. Without
// it a constant column's deviations from its mean are the mean's rounding
// error alone, with a deviation of 4.5e-15 % and an autocorrelation near 1.
inline constexpr double kNoSpread = 1e-12;
bool HasNoSpread(std::span<const double> x);

// Statistics of a series; NaN when there are too few values.
double Mean(std::span<const double> x);
// Sample standard deviation, divided by n - 1; 0 for a series without spread.
double SampleStdDev(std::span<const double> x);
// Lag-1 autocorrelation, the usual estimator: sum of (x_t - m)(x_t+1 - m) over
// the sum of (x_t - m)^2, m the mean of the whole series. NaN, as it has no
// meaning, for a series without spread.
double Lag1Autocorrelation(std::span<const double> x);
// Pearson correlation of two series of equal length; NaN when either has no spread.
double Correlation(std::span<const double> x, std::span<const double> y);

// What the lognormal method takes from a table for a given stock share. An
// inflation without spread has sd, autocorrelation and correlation 0, and so
// has its correlation with a mix without spread: nothing to carry into draws.
struct ReturnsStatistics {
  double mix_mean = 0;
  double mix_sd = 0;  // sample standard deviation (n - 1)
  double inflation_mean = 0;
  double inflation_sd = 0;  // sample standard deviation (n - 1)
  double inflation_autocorrelation = 0;  // lag 1
  double inflation_mix_correlation = 0;  // same-year Pearson correlation
};
ReturnsStatistics ComputeReturnsStatistics(const ReturnsTable& table, double stock_share);

}  // namespace fundscape
