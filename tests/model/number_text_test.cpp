// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

namespace fundscape {
namespace {

// Pins the conversions between numbers and the texts of fields in both directions: comma removal,
// forgiving parsing, rounding to whole numbers, picture formatting, plain number text and UTF-8
// prefixes. The tests are mostly tables of an input and its exact result, sharing the infinity and
// NaN constants. The round-trip tests format a value, strip its commas with MS and parse it with
// TextToNumber, in that order because parsing stops at a comma. One test compares FormatPicture
// with a second rounding done on random digit strings, and strtod is the reference for parsing.
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

TEST(NumberText, MSRemovesEveryComma) {
  EXPECT_EQ(MS("1,000,000"), "1000000");
  EXPECT_EQ(MS(",a,,b,"), "ab");
  EXPECT_EQ(MS(""), "");
}

// TextToNumber reads the longest number at the start of a text and ignores the rest: "12abc" is
// 12, "0x10" stops at the x and gives 0, and "3e+" drops an exponent that has no digits. Leading
// blanks, tabs and line ends are skipped, but a vertical tab is not. The words "inf" and "nan"
// read as 0, while a number too large to hold becomes infinity.
TEST(NumberText, TextToNumber) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},         {"abc", 0},          {"  42", 42},       {"\t\r\n 7x", 7},
      {"-500", -500},  {"+3", 3},           {".5", 0.5},        {"-.5", -0.5},
      {"5.", 5},       {"1.5e3", 1500},     {"2E-2", 0.02},     {"3e", 3},
      {"3e+", 3},      {"0x10", 0},         {"inf", 0},         {"nan", 0},
      {"-", 0},        {".", 0},            {"- 5", 0},         {"1 000", 1},
      {"1,000", 1},    {"25000", 25000},    {"1e-400", 0},      {"0.000", 0},
      {"12abc", 12},   {"\v5", 0},          {"1e999999999999999999", kInf},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToNumber(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(TextToNumber("-1e400"), -kInf);
  // Long digit strings must neither overrun nor stop the parser: 400 nines are close to 1e400,
  // above the largest double of about 1.8e308, and the next text is 1e-401, below the smallest
  // denormal.
  EXPECT_EQ(TextToNumber(std::string(400, '9')), kInf);
  EXPECT_EQ(TextToNumber("0." + std::string(400, '0') + "1"), 0.0);
}

// Ties go to the even neighbour here, so 44.5 gives 44 and 45.5 gives 46. FormatPicture rounds
// differently, showing 2.5 as 3, so the two can't stand in for each other. Values outside int32_t
// stop at its limits and NaN becomes 0.
TEST(NumberText, WholeNumbersRoundHalfToEvenAndSaturate) {
  struct Case {
    double value;
    int32_t whole;
  } cases[] = {
      {0.5, 0},   {1.5, 2},    {2.5, 2},  {-0.5, 0},           {-1.5, -2},          {44.5, 44},
      {45.5, 46}, {2.4999, 2}, {2.51, 3}, {-2.6, -3},          {1e10, INT32_MAX},   {-1e10, INT32_MIN},
      {kInf, INT32_MAX}, {-kInf, INT32_MIN}, {kNaN, 0}, {2147483647.4, INT32_MAX}, {-2147483648.0, INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.value), c.whole) << c.value;
  EXPECT_EQ(TextToInt("45.5"), 46);
  EXPECT_EQ(TextToInt(" 30"), 30);
  EXPECT_EQ(TextToInt("1e300"), INT32_MAX);
  EXPECT_EQ(TextToInt("-1e300"), INT32_MIN);
  EXPECT_EQ(TextToInt("1e999"), INT32_MAX);  // infinity saturates like any value too large
}

// Pictures round halves away from zero on the decimal digits, not on the binary value: the double
// nearest 1.005 lies slightly below it, yet "##0.00" shows 1.01. A result of only zeros loses its
// minus sign, so -0.04 shows as 0.0. A number longer than its picture keeps its leading digits and
// goes on being grouped, and "#.0" still puts a 0 before the point.
TEST(NumberText, Pictures) {
  struct Case {
    double value;
    const char* picture;
    const char* text;
  } cases[] = {
      {25000, "##,###,##0", "25,000"},
      {0, "##,###,##0", "0"},
      {-1234567.4, "##,###,##0", "-1,234,567"},
      {123456789012.0, "##,###,##0", "123,456,789,012"},
      {999.5, "##,###,##0", "1,000"},
      {2.5, "##,###,##0", "3"},
      {-2.5, "##,###,##0", "-3"},
      {500, "##,##0", "500"},
      {25000, " ###,###,##0", " 25,000"},
      {-500, " ###,###,##0", " -500"},
      {25000, "###,###,##0", "25,000"},
      {30.2, "#0.0", "30.2"},
      {0.15, "#0.0", "0.2"},
      {2.25, "#0.0", "2.3"},
      {-2.25, "#0.0", "-2.3"},
      {0.05, "#0.0", "0.1"},
      {0.04, "#0.0", "0.0"},
      {-0.04, "#0.0", "0.0"},
      {9.96, "#0.0", "10.0"},
      {1234.5, "#0.0", "1234.5"},
      {0.5, "#.0", "0.5"},
      {0, "#.0", "0.0"},
      {5, "#.0", "5.0"},
      {12.25, "#.0", "12.3"},
      {4, "##0.0", "4.0"},
      {1.02, "##0.00", "1.02"},
      {1.005, "##0.00", "1.01"},
      {1.8113616, "##0.00", "1.81"},
      {1218.99, " ###,###,##0.0", " 1,219.0"},
      {5, " ###,###,##0.0", " 5.0"},
      {45, "#0", "45"},
      {100, "#0", "100"},
      {5, "00", "05"},
      {123, "00", "123"},
      {-0.0, "##,###,##0", "0"},
      {-0.0, "#0.0", "0.0"},
      {1e-320, "#0.0", "0.0"},
      {7, "$#0 K", "$7 K"},
      // More digit places than any picture of the program has.
      {5, "000000000000000000000000000000", "000000000000000000000000000005"},
      {1.5, "00000000000000000000000000.0", "00000000000000000000000001.5"},
      {1.5, "0000000000.00000000", "0000000001.50000000"},
      {7, "000,000,000,000,000,000,000,000,000", "000,000,000,000,000,000,000,000,007"},
      {0.5, "#.##############################", "0.5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatPicture(c.value, c.picture), c.text) << c.value << " with \"" << c.picture << '"';
}

TEST(NumberText, PicturesShowEveryDigitOfHugeValues) {
  const std::string text = FormatPicture(1e300, "##,###,##0");
  EXPECT_EQ(text.substr(0, 4), "1,00");
  EXPECT_EQ(text.size(), 301u + 100u);  // 301 digits and 100 commas
  // The largest double has 309 digits before the point, which divides evenly by three, so its
  // first group is a full "179"; 1e300 above has 301 and starts with a single digit.
  const std::string max = FormatPicture(std::numeric_limits<double>::max(), " ###,###,##0.0");
  EXPECT_EQ(max.substr(0, 6), " 179,7");
  EXPECT_EQ(max.substr(max.size() - 2), ".0");
}

// A text the panel shows is read back at the next recalculation.
TEST(NumberText, PictureTextKeepingValueReadsBackAsTheValue) {
  struct Case {
    double value;
    const char* picture;
    const char* text;
  } const cases[] = {
      {5.0, "#.0", "5.0"},
      {0.25, "#.0", "0.25"},
      {1.0 / 300, "#.0", "0.0033333333333333335"},
      {1.0 / 300, "$#0.0", "0.0033333333333333335"},  // the prefix would not read back
      {0.0123, "##,##0", "0.0123"},
      {1234567.5, "##,###,##0", "1,234,567.5"},
      {-0.001, "#.0", "-0.001"},
      {kInf, "#.0", "inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureTextKeepingValue(c.value, c.picture), c.text) << c.value;
  }
  // Exact equality is meant: 0.1 + 0.2 differs from 0.3 in its last bits and needs 17 significant
  // digits to come back unchanged.
  for (double v : {5e-324, 1.0 / 3e9, 4503599627370497.5, 1e22 + 1e7, 0.1 + 0.2}) {
    const std::string text = PictureTextKeepingValue(v, "#.0");
    EXPECT_EQ(TextToNumber(MS(text)), v) << text;
  }
}

// The blank that opens a picture stays in front of the sign, giving " -inf", whereas
// PlainNumberText uses its first column for either a blank or the minus.
TEST(NumberText, NonFiniteValuesShowAsWords) {
  EXPECT_EQ(FormatPicture(kInf, "##,###,##0"), "inf");
  EXPECT_EQ(FormatPicture(-kInf, " ###,###,##0"), " -inf");
  EXPECT_EQ(FormatPicture(kNaN, "#0.0"), "nan");
  EXPECT_EQ(PlainNumberText(kInf), " inf");
  EXPECT_EQ(PlainNumberText(-kInf), "-inf");
  EXPECT_EQ(PlainNumberText(kNaN), " nan");
}

TEST(NumberText, ShownTextReadsBackAsTheRoundedValue) {
  for (double v : {0.15, 2.25, 1218.99, -500.0, 25000.0, 1e15, 0.05, 3.14159}) {
    const std::string shown = FormatPicture(v, " ###,###,##0.0");
    // Texts are compared, not values, because the first formatting may round: 0.15 shows as 0.2
    // and reads back as 0.2. Showing that again must change nothing.
    EXPECT_EQ(FormatPicture(TextToNumber(MS(shown)), " ###,###,##0.0"), shown) << v;
  }
}

// Random decimal texts, rounded as texts: halves away from zero on the
// written digits, which are the shortest text of the value they read as.
TEST(NumberText, PicturesRoundTheWrittenDigits) {
  // The fixed seed gives the same sequence of texts on each run, so a failure can be repeated.
  std::mt19937_64 rng(11);
  for (int round = 0; round < 20000; ++round) {
    // At most 9 + 4 = 13 digits are written, within the 15 that a double keeps, so the value still
    // determines the written digits.
    const int intDigits = 1 + static_cast<int>(rng() % 9);
    const int fracDigits = 1 + static_cast<int>(rng() % 4);
    std::string intPart, fracPart;
    for (int i = 0; i < intDigits; ++i) intPart += static_cast<char>('0' + rng() % 10);
    // The last digit is forced to 5 about half the time, since ties are where rounding on the
    // binary value and on the written digits part ways.
    for (int i = 0; i < fracDigits; ++i) fracPart += static_cast<char>('0' + (i == fracDigits - 1 && rng() % 2 ? 5 : rng() % 10));
    const bool negative = rng() % 2;
    const std::string text = (negative ? "-" : "") + intPart + "." + fracPart;
    const double value = TextToNumber(text);
    ASSERT_EQ(value, std::strtod(text.c_str(), nullptr)) << text;
    for (int decimals : {0, 1, 2}) {
      // Round the digit string itself.
      std::string digits = intPart + fracPart + "0000";
      // The four zeros appended above keep this index inside the string: "7.5" at two decimals
      // becomes "750000" with keep = 3, and the digit that decides is a 0.
      const std::size_t keep = intPart.size() + static_cast<std::size_t>(decimals);
      const bool up = digits[keep] >= '5';
      digits.resize(keep);
      if (up) {
        // Carry through trailing nines: 9.96 at one decimal keeps "99", both turn to 0 and k
        // reaches -1, so a 1 goes in front and "100" becomes 10.0.
        int k = static_cast<int>(keep) - 1;
        while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9') digits[static_cast<std::size_t>(k--)] = '0';
        if (k < 0) digits.insert(digits.begin(), '1'); else ++digits[static_cast<std::size_t>(k)];
      }
      // The split is counted from the end because a carry may have made the string one digit
      // longer than intPart plus the decimals.
      std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
      while (whole.size() > 1 && whole[0] == '0') whole.erase(0, 1);
      std::string want = whole;
      if (decimals) want += "." + digits.substr(digits.size() - static_cast<std::size_t>(decimals));
      if (negative && want.find_first_not_of("0.") != std::string::npos) want = "-" + want;
      const char* picture = decimals == 0 ? "#0" : decimals == 1 ? "#0.0" : "#0.00";
      ASSERT_EQ(FormatPicture(value, picture), want) << text << " with " << picture;
    }
  }
}

TEST(NumberText, TextToNumberAgreesWithTheLibraryOnLongTexts) {
  const char* texts[] = {"123456789012345678", "0.1234567890123456789", "1.7976931348623157e308",
                         "4.9e-324", "2.2250738585072014e-308", "9007199254740993",
                         "1e22", "1e23", "123456789012345e-30", "0.000000000000000000001"};
  for (const char* t : texts) EXPECT_EQ(TextToNumber(t), std::strtod(t, nullptr)) << t;
}

// PlainNumberText keeps 15 significant digits, so 0.1 + 0.2 shows as 0.3 and 99.99999999999999 as
// 100. It writes no exponent, even for 1e20 or -2.5e-7, and a number without a minus gets a
// leading blank.
TEST(NumberText, PlainNumberText) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {1, " 1"},
      {0, " 0"},
      {-0.0, " 0"},
      {-500, "-500"},
      {1218.99, " 1218.99"},
      {0.1, " 0.1"},
      {0.1 + 0.2, " 0.3"},
      {1.0 / 3.0, " 0.333333333333333"},
      {-2.5e-7, "-0.00000025"},
      {123456789012345678.0, " 123456789012346000"},
      {1e20, " 100000000000000000000"},
      {1000000, " 1000000"},
      {99.99999999999999, " 100"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainNumberText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace fundscape

namespace fundscape {
namespace {

// Two limits apply together, characters and bytes, and the tighter one decides; npos leaves the
// bytes unlimited.
TEST(NumberText, Utf8PrefixKeepsWholeCharacters) {
  struct Case {
    const char* text;
    std::size_t chars, bytes;
    const char* expected;
  } const cases[] = {
      {"Retire", 3, std::string_view::npos, "Ret"},
      {"Retire", 10, std::string_view::npos, "Retire"},
      {"\xC3\xA9t\xC3\xA9", 2, std::string_view::npos, "\xC3\xA9t"},   // "été": characters, not bytes
      {"\xC3\xA9t\xC3\xA9", 10, 4, "\xC3\xA9t"},                         // a byte limit inside "é" drops it whole
      {"\xE2\x82\xAC\xE2\x82\xAC", 10, 5, "\xE2\x82\xAC"},               // "€€" within 5 bytes
      {"abc", 0, std::string_view::npos, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8Prefix(c.text, c.chars, c.bytes), c.expected) << c.text << " " << c.chars << " " << c.bytes;
  }
}

}  // namespace
}  // namespace fundscape
