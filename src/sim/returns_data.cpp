// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/returns_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace fundscape {

namespace embedded {
// Turns CSV text of yearly returns into a checked table and draws statistics from it. Text read
// from a file and the text embedded in the program go through the same parser, which gives back a
// whole table or stops at the first fault and names its line. The statistics work on plain series
// built from the table's rows, so two series from one table line up year by year. The only state
// kept between calls is the built-in table, parsed once on first use.
extern const char kUsYearlyReturnsCsv[];
extern const std::size_t kUsYearlyReturnsCsvSize;
extern const char kUsYearlyReturnsNote[];
extern const std::size_t kUsYearlyReturnsNoteSize;
}  // namespace embedded

namespace {

// The statistics answer NaN where a figure is undefined, so that it can't be mistaken for a true
// 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMaxValue = 10;  // 1000 %: no yearly figure of a real market, any percent figure of one
constexpr double kMaxMean = 1;    // 100 % a year on average: 2^40 over 40 years

// In the order of Column below, since the parser indexes both with the same number; the file's own
// column order may differ.
constexpr std::array<std::string_view, 5> kColumns = {"year", "stocks", "bonds", "bills", "inflation"};
// The four value columns must stay contiguous from kStocks to kInflation: loops run over that
// range and subtract kStocks to index arrays of four.
enum Column { kYear, kStocks, kBonds, kBills, kInflation };

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Blanks are cut both outside and inside the quotes, so a quoted " 0.05 " reads as 0.05. A lone
// quote mark is left in place and fails later as a name or number.
std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = Trim(s.substr(1, s.size() - 2));
  return s;
}

// The fields are views into the caller's text and live no longer than it does. A trailing comma
// yields a last empty field: "a,b," has three, which keeps the count comparable with the header's.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.push_back(Unquote(line.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// Folds ASCII letters only, so the result doesn't depend on the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A field as it may be shown in a message: short, and without control bytes.
std::string Shown(std::string_view field) {
  constexpr std::size_t kLongest = 24;
  std::string out = "\"";
  for (std::size_t i = 0; i < field.size() && i < kLongest; ++i) {
    const auto c = static_cast<unsigned char>(field[i]);
    out += c < 0x20 || c == 0x7f ? '?' : field[i];
  }
  if (field.size() > kLongest) out += "...";
  return out + "\"";
}

// The whole field must be consumed, so "1928.0" and "1928x" are refused; from_chars also takes no
// plus sign and no leading blanks.
std::optional<int> ParseYear(std::string_view field) {
  int year = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), year);
  if (ec != std::errc() || end != field.data() + field.size() || year < 1 || year > 9999) return std::nullopt;
  return year;
}

// Whether a decimal number too far from 1 for a double is near 0 rather than
// huge: the place of its first significant digit plus its exponent.
bool NearZero(std::string_view number) {
  if (!number.empty() && number.front() == '-') number.remove_prefix(1);
  const std::size_t e = number.find_first_of("eE");
  const std::string_view digits = number.substr(0, e);
  // Without a decimal point, the point counts as standing just after the last digit.
  const std::size_t point = std::min(digits.find('.'), digits.size());
  const std::size_t first = digits.find_first_of("123456789");
  // With zeros alone the number is 0, whatever its exponent.
  if (first == std::string_view::npos) return true;
  // 10^place is the first significant digit's unit: 0 for "5.1", -3 for "0.001".
  long long place = first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
  // The exponent shifts the digit's place: "5e400" has place 0 + 400 and is huge, while
  // "0.001e-400" has -3 - 400 = -403 and is near 0.
  if (e != std::string_view::npos) {
    std::string_view exponent = number.substr(e + 1);
    if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
    long long x = 0;
    const auto [end, ec] = std::from_chars(exponent.data(), exponent.data() + exponent.size(), x);
    // An exponent too long even for a long long outweighs any shift from the digits, so its sign
    // alone decides.
    if (ec == std::errc::result_out_of_range) return exponent.front() == '-';
    if (ec == std::errc() && end == exponent.data() + exponent.size()) place += x;
  }
  return place < 0;
}

// Too small and too large are kept apart from NotNumber because such a field is well written and
// deserves a message of its own.
enum class Parsed { Number, NotNumber, TooSmall, TooLarge };

// Writes value for Number, and an infinity of the right sign for TooLarge, which the caller's
// bounds then refuse. The words "inf" and "nan" count as Number here, so the caller must still
// test for finite values.
Parsed ParseNumber(std::string_view field, double& value) {
  if (!field.empty() && field.front() == '+') {  // from_chars takes a minus sign only
    field.remove_prefix(1);
    // Once the plus is removed, from_chars would accept the rest of "+-5", so a second sign is
    // refused here.
    if (field.empty() || field.front() == '+' || field.front() == '-') return Parsed::NotNumber;
  }
  const auto [end, ec] =
      std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::general);
  // Tested before the range error, so that text after the number, as in "5.12%", makes it
  // NotNumber however large the number is.
  if (end != field.data() + field.size()) return Parsed::NotNumber;
  // A decimal number all the same, only beyond what a double holds.
  if (ec == std::errc::result_out_of_range) {
    if (NearZero(field)) return Parsed::TooSmall;
    value = field.front() == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return Parsed::TooLarge;
  }
  return ec == std::errc() ? Parsed::Number : Parsed::NotNumber;
}

ReturnsError Fault(int line, std::string reason) { return ReturnsError{line, std::move(reason)}; }

}  // namespace

std::string ReturnsError::Message() const {
  return line > 0 ? "line " + std::to_string(line) + ": " + reason : reason;
}

// One pass over the text: the first line that isn't blank becomes the header, every later one a
// row. The column averages come last because they need all rows.
ReturnsResult ParseReturnsCsv(std::string_view text, std::string source) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  // Left in place, the mark would stick to the first column's name, which would then match
  // nothing.
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());

  ReturnsTable table;
  table.source = std::move(source);
  std::array<std::size_t, kColumns.size()> at{};  // field index of each column
  std::size_t header_fields = 0;
  int header_line = 0;
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline takes all the remaining text, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before blank lines are skipped, so the number in a message is the one an editor
    // shows.
    ++line_number;
    // Trim doesn't remove a carriage return, so without this it would end up in the row's last
    // field.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (Trim(line).empty()) continue;
    const std::vector<std::string_view> fields = SplitFields(line);

    if (header_line == 0) {
      header_line = line_number;
      header_fields = fields.size();
      for (std::size_t c = 0; c < kColumns.size(); ++c) {
        std::optional<std::size_t> found;
        // The search goes on after a match, since only a full scan can notice a repeated name.
        for (std::size_t f = 0; f < fields.size(); ++f) {
          if (!EqualsIgnoringCase(fields[f], kColumns[c])) continue;
          if (found) return Fault(line_number, "the header names the column \"" + std::string(kColumns[c]) + "\" twice");
          found = f;
        }
        if (!found) {
          return Fault(line_number, "the header lacks the column \"" + std::string(kColumns[c]) +
                                        "\" (it needs year,stocks,bonds,bills,inflation)");
        }
        at[c] = *found;
      }
      continue;
    }

    // This check makes the indexes in at valid for the row; the reads below rely on it.
    if (fields.size() != header_fields) {
      return Fault(line_number, std::to_string(fields.size()) + " fields where the header has " +
                                    std::to_string(header_fields));
    }
    YearReturns row;
    const std::optional<int> year = ParseYear(fields[at[kYear]]);
    if (!year) return Fault(line_number, "the year " + Shown(fields[at[kYear]]) + " is not a whole number from 1 to 9999");
    row.year = *year;
    // The first row may start at any year. After 1930, a 1930 or 1929 is refused as a repeat or
    // step back, and 1932 as a gap.
    if (!table.years.empty()) {
      const int previous = table.years.back().year;
      if (row.year <= previous) {
        return Fault(line_number, "the year " + std::to_string(row.year) + " comes after " + std::to_string(previous) +
                                      ": the years must ascend without repeats");
      }
      if (row.year != previous + 1) {
        return Fault(line_number, "the year " + std::to_string(row.year) + " follows " + std::to_string(previous) +
                                      ": the years must follow one another without gaps");
      }
    }
    // Same order as kStocks to kInflation, so column c is stored through entry c - kStocks.
    double* const values[] = {&row.stocks, &row.bonds, &row.bills, &row.inflation};
    for (int c = kStocks; c <= kInflation; ++c) {
      const std::string_view field = fields[at[c]];
      const std::string name(kColumns[c]);
      if (field.empty()) return Fault(line_number, "the " + name + " value is empty");
      double number = 0;
      const Parsed parsed = ParseNumber(field, number);
      if (parsed == Parsed::NotNumber) {
        return Fault(line_number, "the " + name + " value " + Shown(field) +
                                      " is not a decimal fraction (0.0512 for 5.12 %)");
      }
      if (parsed == Parsed::TooSmall) {
        return Fault(line_number, "the " + name + " value " + Shown(field) +
                                      " is too small to be held (nearer to 0 than 5e-324): write 0");
      }
      // A number too large for a double is refused by the bounds below.
      if (std::isnan(number) || (std::isinf(number) && parsed != Parsed::TooLarge))
        return Fault(line_number, "the " + name + " value " + Shown(field) + " is not finite");
      if (number > kMaxValue) {
        return Fault(line_number, "the " + name + " value " + Shown(field) +
                                      " is above 10 (1000 %): values are fractions, 0.0512 for 5.12 %");
      }
      // A return can lose everything but no more; prices that fall by 100 % or more have no meaning.
      if (c == kInflation ? number <= -1 : number < -1) {
        return Fault(line_number, "the " + name + " value " + Shown(field) +
                                      (c == kInflation ? " is -100 % or below" : " is below -1 (a loss of more than 100 %)"));
      }
      *values[c - kStocks] = number;
    }
    table.years.push_back(row);
  }
  if (header_line == 0) return Fault(0, "the text is empty: it needs the header year,stocks,bonds,bills,inflation");
  if (table.years.empty()) return Fault(0, "there are no years after the header");
  // Each figure may be possible, yet a column that averages more than 100 % a
  // year compounds to nonsense over a lifetime: most likely percent figures
  // below 10 (7.5 for 7.5 %), which the bound on each value lets through.
  constexpr double YearReturns::*kValueOf[] = {&YearReturns::stocks, &YearReturns::bonds, &YearReturns::bills,
                                               &YearReturns::inflation};
  for (int c = kStocks; c <= kInflation; ++c) {
    double sum = 0;
    for (const YearReturns& y : table.years) sum += y.*kValueOf[c - kStocks];
    // At least one row exists here, so the divisor isn't 0.
    const double mean = sum / static_cast<double>(table.years.size());
    // A column of 7.5, 4 and -3 passes value by value but averages 2.83, reported as 283 % a year.
    // No lower bound is needed, as each value is already at least -1.
    if (mean > kMaxMean) {
      return Fault(0, "the " + std::string(kColumns[c]) + " column averages " + std::to_string(std::lround(mean * 100)) +
                          " % a year, which compounds to nonsense: values are fractions, 0.0512 for 5.12 %"
                          " (is the file written in percent?)");
    }
  }
  return table;
}

// The checks use the open descriptor rather than the path, so the file examined is the one read
// even if the path is replaced meanwhile.
ReturnsResult ReadReturnsFile(const std::string& path) {
  if (path.empty()) return Fault(0, "no file name given");
  // O_NONBLOCK: a pipe in the file's place neither waits for a writer nor gets read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Saved at once, because building the message may change errno.
    const int error = errno;
    return Fault(0, error == ENOENT ? std::string("no such file") : "cannot be opened: " + std::string(std::strerror(error)));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Fault(0, "not a regular file");
  }
  const std::string too_large = "larger than " + std::to_string(kMaxReturnsFileSize >> 20) + " MiB: not a table of yearly returns";
  // Refuses a large file before a buffer of its size is allocated.
  if (info.st_size > static_cast<off_t>(kMaxReturnsFileSize)) {
    ::close(fd);
    return Fault(0, too_large);
  }
  std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');  // one byte more notices a file that grew
  std::size_t done = 0;
  // Reads until end of file rather than trusting the size. For a file of 100 bytes the buffer
  // holds 101: one read may bring 100, the next finds nothing and ends the loop.
  for (;;) {
    // A full buffer means the file grew. The buffer doubles, but never past one byte over the
    // limit, which is enough to prove the file too large.
    if (done == text.size()) {
      if (text.size() > kMaxReturnsFileSize) break;
      text.resize(std::min(text.size() * 2, kMaxReturnsFileSize + 1));
    }
    const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
    // A signal interrupted the read before any byte came; it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return Fault(0, "cannot be read: " + std::string(std::strerror(error)));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (done > kMaxReturnsFileSize) return Fault(0, too_large);
  // Cuts the unused zero bytes at the end, which the parser would otherwise take for text.
  text.resize(done);
  return ParseReturnsCsv(text, path);
}

std::string_view BuiltInReturnsCsv() {
  return {embedded::kUsYearlyReturnsCsv, embedded::kUsYearlyReturnsCsvSize};
}

std::string_view BuiltInReturnsNote() {
  return {embedded::kUsYearlyReturnsNote, embedded::kUsYearlyReturnsNoteSize};
}

// The reference stays valid for the rest of the program, and the language runs the initialiser
// once even when several threads call first.
const ReturnsTable& BuiltInReturns() {
  // Constant data, read once; the tests keep the shipped text readable.
  static const ReturnsTable table = [] {
    ReturnsResult read = ParseReturnsCsv(BuiltInReturnsCsv(),
                                         "A. Damodaran (NYU Stern), \"Historical Returns on Stocks, Bonds and Bills\", "
                                         "January 2026 update; inflation: CPI-U, US Bureau of Labor Statistics");
    // A bare reference leaves no way to report an error, so a fault in the shipped text ends the
    // program.
    if (!read) std::abort();
    return std::move(read.value());
  }();
  return table;
}

std::vector<double> MixReturns(const ReturnsTable& table, double stock_share) {
  std::vector<double> mix;
  mix.reserve(table.years.size());
  for (const YearReturns& y : table.years) mix.push_back(stock_share * y.stocks + (1 - stock_share) * y.bonds);
  return mix;
}

std::vector<double> InflationSeries(const ReturnsTable& table) {
  std::vector<double> inflation;
  inflation.reserve(table.years.size());
  for (const YearReturns& y : table.years) inflation.push_back(y.inflation);
  return inflation;
}

double Mean(std::span<const double> x) {
  if (x.empty()) return kNaN;
  double sum = 0;
  for (double v : x) sum += v;
  return sum / static_cast<double>(x.size());
}

namespace {
double SumOfSquares(std::span<const double> x, double mean) {
  double sum = 0;
  for (double v : x) sum += (v - mean) * (v - mean);
  return sum;
}
}  // namespace

// The empty case must return first, as there would be no smallest or largest element to read. For
// values below 1 in size the limit is 1e-12 itself.
bool HasNoSpread(std::span<const double> x) {
  if (x.empty()) return true;
  const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
  return *hi - *lo <= kNoSpread * std::max({1.0, std::fabs(*lo), std::fabs(*hi)});
}

// The length test comes first, so a single value gives NaN while two equal ones give 0.
double SampleStdDev(std::span<const double> x) {
  if (x.size() < 2) return kNaN;
  if (HasNoSpread(x)) return 0;
  return std::sqrt(SumOfSquares(x, Mean(x)) / static_cast<double>(x.size() - 1));
}

// For 1, 2, 4, 5 the mean is 3 and the deviations are -2, -1, 1, 2: the numerator is 2 - 1 + 2 =
// 3, the denominator 10, the result 0.3.
double Lag1Autocorrelation(std::span<const double> x) {
  if (x.size() < 2 || HasNoSpread(x)) return kNaN;
  const double m = Mean(x);
  const double denominator = SumOfSquares(x, m);
  if (denominator == 0) return kNaN;
  double numerator = 0;
  for (std::size_t t = 0; t + 1 < x.size(); ++t) numerator += (x[t] - m) * (x[t + 1] - m);
  return numerator / denominator;
}

// Values are paired by index, so both series must cover the same years in the same order.
double Correlation(std::span<const double> x, std::span<const double> y) {
  if (x.size() != y.size() || x.size() < 2 || HasNoSpread(x) || HasNoSpread(y)) return kNaN;
  const double mx = Mean(x), my = Mean(y);
  const double sxx = SumOfSquares(x, mx), syy = SumOfSquares(y, my);
  if (sxx == 0 || syy == 0) return kNaN;
  double sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) sxy += (x[i] - mx) * (y[i] - my);
  return sxy / std::sqrt(sxx * syy);
}

ReturnsStatistics ComputeReturnsStatistics(const ReturnsTable& table, double stock_share) {
  const std::vector<double> mix = MixReturns(table, stock_share);
  const std::vector<double> inflation = InflationSeries(table);
  ReturnsStatistics s;
  s.mix_mean = Mean(mix);
  s.mix_sd = SampleStdDev(mix);
  s.inflation_mean = Mean(inflation);
  s.inflation_sd = SampleStdDev(inflation);
  s.inflation_autocorrelation = Lag1Autocorrelation(inflation);
  s.inflation_mix_correlation = Correlation(inflation, mix);
  // A series without spread carries neither into the draws: constant inflation
  // stays constant, whatever the returns do.
  if (inflation.size() >= 2 && HasNoSpread(inflation)) s.inflation_autocorrelation = 0;
  // A mix without spread is enough to set this to 0. A table of one year is left out, so its
  // correlation stays NaN.
  if (inflation.size() >= 2 && (HasNoSpread(inflation) || HasNoSpread(mix))) s.inflation_mix_correlation = 0;
  return s;
}

}  // namespace fundscape
