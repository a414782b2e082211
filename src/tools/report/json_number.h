// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as JSON text that reads back to the same double. The buffer holds
// the longest text of either form, and a failed conversion appends nothing of
// it: a number is never followed by whatever the buffer held before.
#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace fundscape::report {

enum class NumberForm {
  Shortest,        // the shortest text, with an exponent where that is shorter: 1e+06
  FewerExponents,  // plain digits from 1e-5 up to 1e15 (1000000 paths), the shortest text beyond
};

// Appends a finite v; the caller decides what stands for NaN and infinities.
inline void AppendJsonNumber(std::string& out, double v, NumberForm form) {
  // The shortest text of a double has at most 24 characters
  // (-2.2250738585072014e-308), and so have the plain digits of one from 1e-5
  // up to 1e15 (-0.0000 and 17 digits); twice that leaves room to spare.
  char buf[48];
  std::to_chars_result r{buf, std::errc::value_too_large};
  const double m = std::fabs(v);
  if (form == NumberForm::FewerExponents && (m == 0 || (m >= 1e-5 && m < 1e15)))
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (r.ec != std::errc()) r = std::to_chars(buf, buf + sizeof buf, v);
  if (r.ec != std::errc() || !std::isfinite(v)) {
    out += "null";
    return;
  }
  out.append(buf, r.ptr);
}

}  // namespace fundscape::report
