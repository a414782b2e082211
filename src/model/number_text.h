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
// nan or locale. 0 when the text does not start with a number.
double TextToNumber(std::string_view text);

// TextToNumber rounded to the nearest integer, halves to even; saturates at the
// int32 limits, and 0 for a non-finite value.
int32_t TextToInt(std::string_view text);
int32_t RoundToInt(double value);

// Shows a value through a picture such as "##,###,##0" or " ###,###,##0.0".
std::string FormatPicture(double value, std::string_view picture);

// Decimal text with a leading blank when not negative, at most 15 significant
// digits, no trailing zeros, no exponent.
std::string PlainNumberText(double value);

}  // namespace fundscape
