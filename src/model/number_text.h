// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts: reading user and grid text as numbers, and showing numbers
// through the program's pictures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fundscape {

// The text with every comma removed.
std::string MS(std::string_view text);

// The number at the start of the text after spaces, tabs, CR and LF:
// optional sign, digits with an optional point, optional exponent. No hex, inf,
// nan or locale. 0 when the text does not start with a number; a number too
// large for a double reads as an infinity, one too small as 0.
double TextToNumber(std::string_view text);

// TextToNumber rounded to the nearest integer, halves to even; saturates at the
// int32 limits, and 0 for a non-finite value.
int32_t TextToInt(std::string_view text);
int32_t RoundToInt(double value);

// Shows a value through a picture such as "##,###,##0" or " ###,###,##0.0".
// Every integer digit is shown; halves round away from zero as judged on the
// shortest text that reads back as the value (0.15 shows 0.2); a value that
// shows as zero has no sign; inf, -inf and nan show as those words.
std::string FormatPicture(double value, std::string_view picture);

// The picture's text when it reads back as the value; otherwise the value laid
// out with as many more decimals as its shortest exact text has (1/300 shows
// 0.0033333333333333335), so that reading the text keeps the value.
std::string PictureTextKeepingValue(double value, std::string_view picture);

// A picture taken apart once, for filling many cells with the same picture.
// Characters before the first of # 0 , . are a prefix and those after the
// number part a suffix, both copied.
struct Picture {
  std::string prefix;
  std::string suffix;
  int decimals = 0;       // places after the point
  int fixedDecimals = 0;  // of those, always shown ("0" places)
  int minIntDigits = 1;
  bool group = false;
};
Picture ParsePicture(std::string_view picture);
std::string FormatPicture(double value, const Picture& picture);
void AppendPicture(std::string& out, double value, const Picture& picture);

// Decimal text with a leading blank when not negative, at most 15 significant
// digits, no trailing zeros, no exponent.
std::string PlainNumberText(double value);

// The longest start of a UTF-8 text made of whole characters, with at most
// `maxChars` characters and at most `maxBytes` bytes.
std::string Utf8Prefix(std::string_view text, std::size_t maxChars,
                       std::size_t maxBytes = std::string_view::npos);

}  // namespace fundscape
