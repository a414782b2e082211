// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_form.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "model/number_text.h"

namespace fundscape {
// Converts the success settings to the texts of the dialog's boxes and back. FormOf writes the
// texts; ReadForm takes the boxes in turn, and InRow parses each number with FormNumber and holds
// it to its row of the settings table. The first refused box ends the reading, so a caller gets
// either full settings or one problem, never a half-filled result. The functions keep no state.
std::string_view FormTrimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<double> FormNumber(std::string_view text, bool percent) {
  std::string clean = MS(FormTrimmed(text));
  // One percent sign is taken off, and the second trim then removes a blank before it: "60 %"
  // becomes "60 " and then "60". With "60%%" one sign remains and the number is refused.
  if (percent && !clean.empty() && clean.back() == '%') clean.pop_back();
  const std::string_view t = FormTrimmed(clean);
  if (t.empty() || t.front() == '+') return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // Parsing must reach the end of the text, so "12abc" is refused rather than read as 12.
  // from_chars also reads "inf" and "nan", which the last test turns away.
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return std::nullopt;
  return value == 0 ? 0.0 : value;  // no "-0"
}

namespace {

std::string_view Trimmed(std::string_view text) { return FormTrimmed(text); }
std::optional<double> Number(std::string_view text, bool percent) { return FormNumber(text, percent); }

// The text's number when the value's row of the table accepts it.
std::optional<double> InRow(std::string_view text, SuccessValue value, bool percent) {
  // Unreadable text and a number outside the row look the same to the caller, so ReadForm's
  // messages state the accepted range for both.
  const auto v = Number(text, percent);
  if (!v || !WithinRow(RowOf(value), *v)) return std::nullopt;
  return *v == 0 ? 0.0 : *v;  // no "-0" in the file
}

std::string Text(double value) {
  // A leading blank from the number text is dropped, so the box starts with its first digit or
  // sign.
  std::string t = PlainNumberText(value);
  return t.empty() || t.front() != ' ' ? t : t.substr(1);
}

}  // namespace

SuccessForm FormOf(const SuccessSettings& s) {
  SuccessForm f;
  f.method = s.method;
  f.stocks = Text(s.stocks);
  f.stocksInRetirement = Text(s.stocksInRetirement);
  // An unset volatility becomes an empty box, which ReadForm turns back into an unset value.
  f.volatility = s.volatility ? Text(*s.volatility) : std::string();
  f.varyInflation = s.varyInflation != 0;
  f.paths = FormatPicture(s.paths, "##,###,##0");
  f.successAge = std::to_string(s.successAge);
  f.floor = FormatPicture(s.floor, "##,###,###,##0.##");
  f.target = Text(s.target);
  f.solve = s.solve != 0;
  f.returnsFile = s.returnsFile;
  return f;
}

std::variant<SuccessSettings, SuccessFormProblem> ReadForm(const SuccessForm& f, const SuccessSettings& current) {
  using F = SuccessField;
  SuccessSettings s;
  s.Show = current.Show;
  s.method = f.method;
  // The checks run in a fixed order and return at once, so with several wrong boxes the earliest
  // one is named. A new box belongs at its place in this order.
  const auto stocks = InRow(f.stocks, SuccessValue::Stocks, true);
  if (!stocks) return SuccessFormProblem{F::Stocks, "Stocks before retirement: give a share from 0 to 100 percent."};
  s.stocks = *stocks;
  const auto inRetirement = InRow(f.stocksInRetirement, SuccessValue::StocksInRetirement, true);
  if (!inRetirement)
    return SuccessFormProblem{F::StocksInRetirement, "Stocks in retirement: give a share from 0 to 100 percent."};
  s.stocksInRetirement = *inRetirement;
  // Blank has to be tested before parsing, because FormNumber refuses empty text; here blank is a
  // valid answer that leaves the volatility unset.
  if (!Trimmed(f.volatility).empty()) {
    const auto v = InRow(f.volatility, SuccessValue::Volatility, true);
    if (!v)
      return SuccessFormProblem{
          F::Volatility, "Volatility: leave it empty to take it from the data, or give 0 to 100 percent."};
    s.volatility = *v;
  }
  s.varyInflation = f.varyInflation ? 1 : 0;
  const auto paths = InRow(f.paths, SuccessValue::Paths, false);
  if (!paths) return SuccessFormProblem{F::Paths, "Paths: give a whole number from 100 to 1,000,000."};
  // The cast would silently drop a fraction, so turning away 250.5 rests on the table's row,
  // checked in InRow.
  s.paths = static_cast<int32_t>(*paths);
  const auto age = InRow(f.successAge, SuccessValue::SuccessAge, false);
  if (!age) return SuccessFormProblem{F::SuccessAge, "Success age: give a whole number from 1 to 100."};
  s.successAge = static_cast<int32_t>(*age);
  const auto floor = InRow(f.floor, SuccessValue::Floor, false);
  if (!floor)
    return SuccessFormProblem{F::Floor, "Floor: give an amount in today's dollars from 0 to 1,000,000,000."};
  s.floor = *floor;
  const auto target = InRow(f.target, SuccessValue::Target, true);
  if (!target) return SuccessFormProblem{F::Target, "Target: give a success rate from 1 to 100 percent."};
  s.target = *target;
  s.solve = f.solve ? 1 : 0;
  // Blanks and line breaks at the ends are trimmed first, so just a break inside the name is
  // refused. Whether the file can be used is not tested here.
  const std::string_view file = Trimmed(f.returnsFile);
  if (file.find('\n') != std::string_view::npos)
    return SuccessFormProblem{F::ReturnsFile, "Returns file: a file name cannot hold a line break."};
  s.returnsFile = std::string(file);
  return s;
}

}  // namespace fundscape
