// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/success_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace fundscape {
namespace {

// Turns the rows of kSuccessValues into range checks, messages and corrected numbers, and the
// simulation methods into words and back. CheckValue refuses exactly what WithinRow refuses and
// builds its sentence from RangeText, while ClampToRow moves a value into the range without a
// message. Nothing here keeps state.
std::string Shortest(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

// Bounds as the reader types them: 1,000,000 as 1000000, never 1e+06.
std::string Bound(double v) {
  // Below 1e15 a whole double converts to long long exactly. The seed's upper bound is too large
  // for long long and goes through Shortest.
  if (std::fabs(v) < 1e15 && v == std::floor(v)) return std::to_string(static_cast<long long>(v));
  return Shortest(v);
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

}  // namespace

std::string_view MethodName(SimMethod method) {
  switch (method) {
    case SimMethod::Bootstrap: return "bootstrap";
    case SimMethod::Lognormal: return "lognormal";
    case SimMethod::Historical: break;
  }
  // Historical and any value outside the enum end up here.
  return "historical";
}

std::optional<SimMethod> ParseMethod(std::string_view name) {
  for (const SimMethod m : kSimMethods) {
    const std::string_view want = MethodName(m);
    // The whole word must match, so "boot" is refused. Only the given name is lowered, which
    // requires MethodName to return lower-case words.
    if (name.size() == want.size() &&
        std::equal(name.begin(), name.end(), want.begin(), [](char a, char b) { return Lower(a) == b; }))
      return m;
  }
  return std::nullopt;
}

bool WithinRow(const SuccessValueRow& row, double v) {
  // Infinity equals its own floor and would pass the whole-number test, so it is refused first,
  // together with NaN.
  if (!std::isfinite(v)) return false;
  if (row.whole && v != std::floor(v)) return false;
  if (row.lowOpen ? !(v > row.low) : !(v >= row.low)) return false;
  if (row.highOpen ? !(v < row.high) : !(v <= row.high)) return false;
  return true;
}

std::string RangeText(const SuccessValueRow& row) {
  std::string text = row.lowOpen || row.highOpen ? "strictly between " : "between ";
  text += Bound(row.low) + " and " + Bound(row.high);
  text += row.unit;
  return text;
}

// For 50 paths the result is "the number of paths must be a whole number between 100 and 1000000,
// not 50".
std::string CheckValue(SuccessValue value, double v, std::string_view given) {
  const SuccessValueRow& row = RowOf(value);
  if (WithinRow(row, v)) return {};
  std::string text(row.what);
  text += row.whole ? " must be a whole number " : " must be ";
  text += RangeText(row) + ", not " + (given.empty() ? Shortest(v) : std::string(given));
  return text;
}

double ClampToRow(SuccessValue value, double v) {
  const SuccessValueRow& row = RowOf(value);
  if (std::isnan(v)) return row.low;
  v = std::clamp(v, row.low, row.high);
  // Whole values are rounded, 95.6 to 96, and clamped again so that rounding cannot leave the
  // range.
  return row.whole ? std::clamp(std::nearbyint(v), row.low, row.high) : v;
}

}  // namespace fundscape
