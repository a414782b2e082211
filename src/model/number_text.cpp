// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/number_text.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <system_error>

namespace fundscape {

std::string MS(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ',') out.push_back(c);
  return out;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double TextToNumber(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t start = i;
  std::size_t intDigits = 0;
  std::size_t fracDigits = 0;
  // Position of the first nonzero digit relative to the point, to tell an
  // overflow from an underflow when the value is out of range.
  long long leadPower = 0;
  bool sawNonzero = false;
  while (i < n && IsDigit(text[i])) {
    if (!sawNonzero && text[i] != '0') sawNonzero = true;
    if (sawNonzero) ++leadPower;
    ++intDigits;
    ++i;
  }
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) {
      if (!sawNonzero) {
        if (text[i] != '0')
          sawNonzero = true;
        else
          --leadPower;
      }
      ++fracDigits;
      ++i;
    }
  }
  if (intDigits + fracDigits == 0) return 0.0;
  std::size_t end = i;
  long long exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) {
      expNegative = text[j] == '-';
      ++j;
    }
    if (j < n && IsDigit(text[j])) {
      while (j < n && IsDigit(text[j])) {
        if (exponent < 100000000) exponent = exponent * 10 + (text[j] - '0');
        ++j;
      }
      if (expNegative) exponent = -exponent;
      end = j;
    }
  }
  if (!sawNonzero) return negative ? -0.0 : 0.0;
  // Short texts: an exact integer mantissa and one exact power of ten give
  // the correctly rounded value with a single operation.
  if (intDigits + fracDigits <= 15 && exponent > -100 && exponent < 100) {
    uint64_t mantissa = 0;
    for (std::size_t k = start; k < start + intDigits; ++k)
      mantissa = mantissa * 10 + static_cast<uint64_t>(text[k] - '0');
    for (std::size_t k = start + intDigits + 1; k < start + intDigits + 1 + fracDigits; ++k)
      mantissa = mantissa * 10 + static_cast<uint64_t>(text[k] - '0');
    const long long e10 = exponent - static_cast<long long>(fracDigits);
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (e10 >= -22 && e10 <= 22) {
      const double m = static_cast<double>(mantissa);  // exact: below 10^15
      const double value = e10 >= 0 ? m * kPow10[e10] : m / kPow10[-e10];
      return negative ? -value : value;
    }
  }
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value,
                                         std::chars_format::general);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    value = leadPower + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc()) {
    value = 0.0;
  }
  return negative ? -value : value;
}

int32_t RoundToInt(double value) {
  // Infinities saturate like any value too large; only NaN has no nearest integer.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  double r = std::round(value);  // halves away from zero
  if (std::fabs(value - std::trunc(value)) == 0.5) r = 2.0 * std::round(value / 2.0);
  return static_cast<int32_t>(r);
}

int32_t TextToInt(std::string_view text) { return RoundToInt(TextToNumber(text)); }

// ---------------------------------------------------------------------------
// Pictures

Picture ParsePicture(std::string_view picture) {
  Picture p;
  p.minIntDigits = 0;
  std::size_t i = 0;
  const auto isPlace = [](char c) { return c == '#' || c == '0' || c == ',' || c == '.'; };
  while (i < picture.size() && !isPlace(picture[i])) p.prefix.push_back(picture[i++]);
  bool afterPoint = false;
  for (; i < picture.size() && isPlace(picture[i]); ++i) {
    const char c = picture[i];
    if (c == '.') {
      if (afterPoint) break;
      afterPoint = true;
    } else if (c == ',') {
      if (!afterPoint) p.group = true;
    } else if (afterPoint) {
      ++p.decimals;
      if (c == '0') p.fixedDecimals = p.decimals;
    } else if (c == '0') {
      ++p.minIntDigits;
    }
  }
  // A value below 1 keeps its leading zero ("#.0" shows 0.5).
  if (p.minIntDigits < 1) p.minIntDigits = 1;
  p.suffix.assign(picture.substr(i));
  return p;
}

namespace {

// The significant decimal digits of a positive finite value and the power of
// ten of the first one: the shortest text that reads back as the value, or
// `precision` digits after the first when precision >= 0.
struct DecimalDigits {
  char digits[24];
  int count = 0;
  int e10 = 0;
};

DecimalDigits ToDecimalDigits(double magnitude, int precision = -1) {
  char sci[40];
  const auto res = precision < 0
                       ? std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific)
                       : std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific,
                                       precision);
  // sci: d[.ddd]e[+-]XX
  DecimalDigits d;
  const char* p = sci;
  for (; p < res.ptr && *p != 'e'; ++p)
    if (*p != '.') d.digits[d.count++] = *p;
  if (p < res.ptr) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, d.e10);
  return d;
}

// Appends a whole number of units of 10^-decimals laid out by the picture.
// A picture may ask for any number of places, so the digits are kept in a
// buffer that grows with it.
void AppendWhole(std::string& out, uint64_t whole, int decimals, int minIntDigits, bool group,
                 int fixedDecimals) {
  std::string digits;  // backwards; the first `decimals` are the fraction
  do {
    digits.push_back(static_cast<char>('0' + whole % 10));
    whole /= 10;
  } while (whole != 0);
  const std::size_t places = static_cast<std::size_t>(decimals) + static_cast<std::size_t>(minIntDigits);
  if (digits.size() < places) digits.append(places - digits.size(), '0');
  const int nd = static_cast<int>(digits.size());
  const int intLen = nd - decimals;
  for (int k = 0; k < intLen; ++k) {
    if (group && k > 0 && (intLen - k) % 3 == 0) out.push_back(',');
    out.push_back(digits[static_cast<std::size_t>(nd - 1 - k)]);
  }
  int fracLen = decimals;
  while (fracLen > fixedDecimals && digits[static_cast<std::size_t>(decimals - fracLen)] == '0') --fracLen;
  if (fracLen > 0) {
    out.push_back('.');
    for (int k = 0; k < fracLen; ++k) out.push_back(digits[static_cast<std::size_t>(decimals - 1 - k)]);
  }
}

// Appends the magnitude of a finite value rounded to `decimals` places, halves
// away from zero as judged on the shortest text that reads back as the value.
// Returns false when the rounded magnitude is zero.
bool AppendFixed(std::string& out, double magnitude, int decimals, int minIntDigits, bool group,
                 int fixedDecimals) {
  // Most values are far from a half at the shown decimals: then rounding the
  // scaled binary value decides the same as rounding its shortest text.
  static constexpr double kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  const double scaled =
      decimals < static_cast<int>(std::size(kScale)) ? magnitude * kScale[decimals] : 1e300;
  if (magnitude < 1e15 && scaled < 1e18) {
    const double below = std::floor(scaled);
    const double frac = scaled - below;
    const bool exact = decimals == 0;  // no scaling error at all
    if (exact ? frac != 0.5 : std::fabs(frac - 0.5) > 1e-15 * scaled + 1e-300) {
      const uint64_t whole = static_cast<uint64_t>(below) + (frac > 0.5 ? 1 : 0);
      AppendWhole(out, whole, decimals, minIntDigits, group, fixedDecimals);
      return whole != 0;
    }
  }
  const DecimalDigits d = ToDecimalDigits(magnitude);
  const char* const digits = d.digits;
  const int nd = d.count;
  const int e10 = d.e10;

  // Fixed digits from power `top` down to -decimals.
  const int top = e10 > 0 ? e10 : 0;
  const int len = top + 1 + decimals;
  char fixedBuf[400];
  std::string fixedHeap;
  char* f = fixedBuf;
  if (len + 1 > static_cast<int>(sizeof fixedBuf)) {
    fixedHeap.resize(static_cast<std::size_t>(len) + 1);
    f = fixedHeap.data();
  }
  // f[0] is room for a carry; digit at power q sits at f[1 + top - q].
  f[0] = '0';
  for (int k = 0; k < len; ++k) {
    const int idx = e10 - (top - k);
    f[1 + k] = (idx >= 0 && idx < nd) ? digits[idx] : '0';
  }
  const int roundIdx = e10 + decimals + 1;
  if (roundIdx >= 0 && roundIdx < nd && digits[roundIdx] >= '5') {
    int k = len;
    while (k >= 0) {
      if (f[k] == '9') {
        f[k] = '0';
        --k;
      } else {
        ++f[k];
        break;
      }
    }
  }
  const char* intBegin = f;
  int intLen = top + 2;  // includes the carry slot
  while (intLen > minIntDigits && *intBegin == '0') {
    ++intBegin;
    --intLen;
  }
  const char* frac = f + 1 + top + 1;
  int fracLen = decimals;
  while (fracLen > fixedDecimals && frac[fracLen - 1] == '0') --fracLen;

  bool nonzero = false;
  for (int k = 0; k <= len; ++k)
    if (f[k] != '0') {
      nonzero = true;
      break;
    }

  // As many integer places as the picture's "0"s ask for, as the short way gives.
  std::string intDigits(intBegin, static_cast<std::size_t>(intLen));
  if (intLen < minIntDigits) intDigits.insert(0, static_cast<std::size_t>(minIntDigits - intLen), '0');
  const int shownInt = static_cast<int>(intDigits.size());
  for (int k = 0; k < shownInt; ++k) {
    if (group && k > 0 && (shownInt - k) % 3 == 0) out.push_back(',');
    out.push_back(intDigits[static_cast<std::size_t>(k)]);
  }
  if (fracLen > 0) {
    out.push_back('.');
    out.append(frac, static_cast<std::size_t>(fracLen));
  }
  return nonzero;
}

}  // namespace

void AppendPicture(std::string& out, double value, const Picture& picture) {
  out += picture.prefix;
  if (std::isnan(value)) {
    out += "nan";
  } else if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
  } else {
    const std::size_t signAt = out.size();
    const bool nonzero = AppendFixed(out, std::fabs(value), picture.decimals, picture.minIntDigits,
                                     picture.group, picture.fixedDecimals);
    // No "-0.0": a value that shows as zero shows no sign.
    if (nonzero && std::signbit(value)) out.insert(out.begin() + static_cast<std::ptrdiff_t>(signAt), '-');
  }
  out += picture.suffix;
}

std::string FormatPicture(double value, const Picture& picture) {
  std::string out;
  out.reserve(24);
  AppendPicture(out, value, picture);
  return out;
}

std::string FormatPicture(double value, std::string_view picture) {
  return FormatPicture(value, ParsePicture(picture));
}

std::string PictureTextKeepingValue(double value, std::string_view picture) {
  std::string text = FormatPicture(value, picture);
  if (!std::isfinite(value) || TextToNumber(MS(text)) == value) return text;
  // The decimals of the shortest text that reads back as the value.
  char shortest[400];
  const auto res = std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::fixed);
  const std::string_view plain(shortest, static_cast<std::size_t>(res.ptr - shortest));
  const std::size_t point = plain.find('.');
  Picture wider = ParsePicture(picture);
  if (point != std::string_view::npos) {
    const int needed = static_cast<int>(plain.size() - point - 1);
    if (needed > wider.decimals) wider.decimals = needed;
  }
  text = FormatPicture(value, wider);
  if (TextToNumber(MS(text)) == value) return text;
  // Laid out by the picture it still does not read back (a prefix, or a value
  // near 2^53 with decimals): then the plain shortest text, which does.
  return std::string(plain);
}

std::string PlainNumberText(double value) {
  if (std::isnan(value)) return " nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : " inf";
  std::string out;
  if (value == 0.0) return " 0";
  out.push_back(value < 0 ? '-' : ' ');
  const DecimalDigits d = ToDecimalDigits(std::fabs(value), 14);
  const char* const digits = d.digits;
  int nd = d.count;
  const int e10 = d.e10;
  while (nd > 1 && digits[nd - 1] == '0') --nd;
  if (e10 >= 0) {
    for (int k = 0; k <= e10; ++k) out.push_back(k < nd ? digits[k] : '0');
    if (nd > e10 + 1) {
      out.push_back('.');
      out.append(digits + e10 + 1, static_cast<std::size_t>(nd - e10 - 1));
    }
  } else {
    out += "0.";
    out.append(static_cast<std::size_t>(-e10 - 1), '0');
    out.append(digits, static_cast<std::size_t>(nd));
  }
  return out;
}

std::string Utf8Prefix(std::string_view text, std::size_t maxChars, std::size_t maxBytes) {
  const auto continuation = [&](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
  std::size_t end = 0;
  for (std::size_t chars = 0; end < text.size() && chars < maxChars; ++chars) {
    std::size_t next = end + 1;
    while (next < text.size() && continuation(next)) ++next;
    if (next > maxBytes) break;
    end = next;
  }
  return std::string(text.substr(0, end));
}

}  // namespace fundscape
