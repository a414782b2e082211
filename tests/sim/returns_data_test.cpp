// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/returns_data.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../storage/temp_folder.h"

namespace fundscape {
namespace {

using testing::TempFolder;
using testing::WriteFileText;

// Tests the path from CSV text or a file to a table of yearly returns, and from that table to its
// statistics. Parsing either yields a whole table or an error with a line and a reason, and
// reading a file adds checks on its name, type and size before the same parsing. The built-in
// table is checked against its known first and last years, then serves as the sample on which
// means, deviations and correlations are compared with the printed summary. This header is 34
// characters with its newline, a length that later tests use as a literal.
constexpr const char* kHeader = "year,stocks,bonds,bills,inflation\n";

// The second data row is checked in full because it carries the awkward spellings: read under the
// reordered header, its fifth field -2.512e-1 is the stocks value -0.2512, and its first is
// inflation. The empty note field shows that an unknown column may hold anything.
TEST(ReturnsCsv, ReadsTheColumnsByNameWhateverTheSpellingAroundThem) {
  // A spreadsheet's export: byte-order mark, CRLF, quoted and reordered names,
  // a column of its own, blanks, a plus sign, blank lines.
  const std::string text =
      "\xEF\xBB\xBF\"Inflation\", Year ,note,BONDS,stocks,bills\r\n"
      "\r\n"
      "0.0058,1929,crash,0.0420,-0.0830,0.0316\r\n"
      "  -0.064 , 1930 ,, +0.0454 , -2.512e-1 ,0.0455\r\n"
      "\r\n";
  const ReturnsResult read = ParseReturnsCsv(text, "mine");
  ASSERT_TRUE(read) << read.error().Message();
  ASSERT_EQ(read->years.size(), 2u);
  EXPECT_EQ(read->source, "mine");
  const YearReturns& y = read->years[1];
  EXPECT_EQ(y.year, 1930);
  EXPECT_DOUBLE_EQ(y.stocks, -0.2512);
  EXPECT_DOUBLE_EQ(y.bonds, 0.0454);
  EXPECT_DOUBLE_EQ(y.bills, 0.0455);
  EXPECT_DOUBLE_EQ(y.inflation, -0.064);
  EXPECT_EQ(read->years[0].year, 1929);
  EXPECT_DOUBLE_EQ(read->years[0].stocks, -0.083);
}

TEST(ReturnsCsv, RefusesAMalformedTableWithTheLineAndTheReason) {
  // A valid row by itself, so that in the cases using it the fault comes from the header or from a
  // later row.
  const std::string good = "1928,0.4381,0.0084,0.0308,-0.0116\n";
  struct Case {
    std::string text;
    int line;
    std::string reason;  // a part of it
  };
  // The averages in the reasons come from the rows: stocks (7.50 + 3.1) / 2 = 5.30 or 530 %,
  // inflation (2.4 + 2.5) / 2 = 2.45 or 245 %, bonds (1.5 + 0.54) / 2 = 1.02 or 102 %. The last
  // case checks that a long field is cut short and its control character shown as a question mark.
  const Case cases[] = {
      {"", 0, "empty"},
      {"\n  \r\n", 0, "empty"},
      {kHeader, 0, "no years"},
      {"year,stocks,bonds,inflation\n" + good, 1, "lacks the column \"bills\""},
      {"year,stocks,bonds,bills,inflation,Stocks\n" + good, 1, "\"stocks\" twice"},
      {std::string(kHeader) + "1928,0.4381,0.0084,0.0308\n", 2, "4 fields where the header has 5"},
      {std::string(kHeader) + "1928,0.4381,0.0084,0.0308,-0.0116,\n", 2, "6 fields"},
      {std::string(kHeader) + "19x8,0.4381,0.0084,0.0308,-0.0116\n", 2, "year \"19x8\" is not a whole number"},
      {std::string(kHeader) + "1928.5,0.4381,0.0084,0.0308,-0.0116\n", 2, "not a whole number"},
      {std::string(kHeader) + good + "1930,0.1,0.1,0.1,0.1\n", 3, "1930 follows 1928"},
      {std::string(kHeader) + good + "1928,0.1,0.1,0.1,0.1\n", 3, "ascend without repeats"},
      {std::string(kHeader) + good + "1927,0.1,0.1,0.1,0.1\n", 3, "1927 comes after 1928"},
      {std::string(kHeader) + "1928,,0.0084,0.0308,-0.0116\n", 2, "stocks value is empty"},
      {std::string(kHeader) + "1928,43.81%,0.0084,0.0308,-0.0116\n", 2, "stocks value \"43.81%\" is not a decimal"},
      {std::string(kHeader) + "1928,0.4381,0x10,0.0308,-0.0116\n", 2, "bonds value \"0x10\" is not a decimal"},
      {std::string(kHeader) + "1928,0.4381,--1,0.0308,-0.0116\n", 2, "not a decimal"},
      {std::string(kHeader) + "1928,0.4381,+-1,0.0308,-0.0116\n", 2, "not a decimal"},
      {std::string(kHeader) + "1928,0.4381,0.0084,1e999,-0.0116\n", 2, "bills value \"1e999\" is above 10"},
      {std::string(kHeader) + "1928,0.4381,-1e999,0.03,-0.0116\n", 2, "bonds value \"-1e999\" is below -1"},
      {std::string(kHeader) + "1928,0.4381,0.0084,0.0001e400,-0.0116\n", 2, "is above 10"},
      // Numbers nearer to 0 than a double holds are numbers all the same, only too small.
      {std::string(kHeader) + "1928,1e-400,0.0084,0.0308,-0.0116\n", 2, "stocks value \"1e-400\" is too small"},
      {std::string(kHeader) + "1928,0.4381,-1E-400,0.0308,-0.0116\n", 2, "bonds value \"-1E-400\" is too small"},
      {std::string(kHeader) + "1928,0.4381,0.0084,123e-99999999999999999999,0\n", 2, "bills value \"123e-99999999999999999"},
      {std::string(kHeader) + "1928,0.4381,0.0084,0.03,0." + std::string(400, '0') + "1\n", 2, "too small"},
      {std::string(kHeader) + "1928,1000e-330,0.0084,0.0308,-0.0116\n", 2, "too small"},
      {std::string(kHeader) + "1928,0.4381,0.0084,1e99999999999999999999,0\n", 2, "is above 10"},
      {std::string(kHeader) + "1928,0.4381,0.0084,1e-400x,0\n", 2, "is not a decimal"},
      {std::string(kHeader) + "1928,nan,0.0084,0.0308,-0.0116\n", 2, "stocks value \"nan\" is not finite"},
      {std::string(kHeader) + "1928,0.4381,0.0084,0.0308,-inf\n", 2, "inflation value \"-inf\" is not finite"},
      {std::string(kHeader) + "1928,43.81,0.84,3.08,-1.16\n", 2, "stocks value \"43.81\" is above 10"},
      {std::string(kHeader) + "1928,-1.0001,0.0084,0.0308,-0.0116\n", 2, "below -1"},
      {std::string(kHeader) + "1928,0.4381,0.0084,0.0308,-1\n", 2, "inflation value \"-1\" is -100 % or below"},
      // Each value within bounds, yet the file is in percent: 750 % a year compounds to nonsense.
      {std::string(kHeader) + "1990,7.50,4.20,3.10,2.40\n1991,3.1,2.2,2.9,1.9\n", 0,
       "the stocks column averages 530 % a year, which compounds to nonsense"},
      {std::string(kHeader) + "1990,7.50,4.20,3.10,2.40\n", 0, "(is the file written in percent?)"},
      {std::string(kHeader) + "1990,0.075,0.042,0.031,2.4\n1991,0.075,0.042,0.031,2.5\n", 0,
       "the inflation column averages 245 % a year"},
      {std::string(kHeader) + "1990,0.075,1.5,0.031,0.02\n1991,0.075,0.54,0.031,0.02\n", 0, "the bonds column averages 102 %"},
      // the fault far down: nothing of the good years before it is handed out
      {std::string(kHeader) + good + "1929,0.1,0.1,0.1,0.1\n\n1930,0.1,0.1,0.1,oops\n", 5, "inflation value \"oops\""},
      {std::string(kHeader) + "1928,0.4381,0.0084,0.0308,\x01" + std::string(100, 'x') + "\n", 2,
       "\"?xxxxxxxxxxxxxxxxxxxxxxx...\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ReturnsResult read = ParseReturnsCsv(c.text);
    // Ends the test here if a table was accepted, since the checks below read the error.
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().line, c.line);
    EXPECT_NE(read.error().reason.find(c.reason), std::string::npos) << read.error().reason;
    EXPECT_EQ(read.error().Message().rfind(c.line > 0 ? "line " + std::to_string(c.line) + ": " : "", 0), 0u);
  }
}

TEST(ReturnsCsv, AcceptsTheBoundsOfEachValueAndOfTheAverage) {
  // A total loss, a tenfold year and a number a double holds only just, among
  // years that keep every column's average at 100 % a year or below.
  std::string text = std::string(kHeader) + "2001,-1,-1,-1,-0.99\n2002,10,10,10,10\n2003,1e-310,0,0,-1e-320\n";
  // These eight zero years bring the count to 11, so stocks average about 9 / 11 = 0.82. With the
  // first three years alone the average would be 9 / 3 = 3, or 300 %, and the table would be
  // refused.
  for (int year = 2004; year < 2012; ++year) text += std::to_string(year) + ",0,0,0,0\n";
  const ReturnsResult read = ParseReturnsCsv(text);
  ASSERT_TRUE(read) << read.error().Message();
  EXPECT_EQ(read->years[0].stocks, -1.0);
  EXPECT_EQ(read->years[1].inflation, 10.0);
  // Compared exactly because the value is subnormal: reading it as 0 would fail here, while a
  // tolerance would let that pass.
  EXPECT_EQ(read->years[2].stocks, 1e-310);

  // An average of exactly 100 % a year: the last that is taken.
  EXPECT_TRUE(ParseReturnsCsv(std::string(kHeader) + "2001,1.5,0,0,0\n2002,0.5,0,0,0\n"));
  // The average is 2.0000001 / 2 = 1.00000005, just past the limit that the line above meets
  // exactly.
  EXPECT_FALSE(ParseReturnsCsv(std::string(kHeader) + "2001,1.5,0,0,0\n2002,0.5000001,0,0,0\n"));
}

TEST(ReturnsFile, RefusesAnEmptyName) {
  const ReturnsResult read = ReadReturnsFile("");
  ASSERT_FALSE(read);
  // An empty name has a reason of its own, distinct from the "no such file" given for a path that
  // doesn't exist.
  EXPECT_EQ(read.error().reason, "no file name given");
}

TEST(ReturnsFile, ReadsARegularFileWithItsNameAsTheSource) {
  TempFolder dir;
  const std::string path = dir / "mine.csv";
  WriteFileText(path, std::string(kHeader) + "2000,-0.091,0.1666,0.0586,0.0339\n2001,-0.1189,0.0557,0.0339,0.0155\n");
  const ReturnsResult read = ReadReturnsFile(path);
  ASSERT_TRUE(read) << read.error().Message();
  EXPECT_EQ(read->source, path);
  ASSERT_EQ(read->years.size(), 2u);
  EXPECT_EQ(read->years[1].year, 2001);
  EXPECT_DOUBLE_EQ(read->years[1].bonds, 0.0557);

  WriteFileText(path, std::string(kHeader) + "2000,-0.091,0.1666,0.0586\n");
  const ReturnsResult bad = ReadReturnsFile(path);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().line, 2);
}

TEST(ReturnsFile, RefusesAnythingButASmallRegularFileWithoutWaiting) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "folder.csv");
  ASSERT_EQ(::mkfifo((dir / "pipe.csv").c_str(), 0600), 0);  // a blocking open would wait for a writer
  WriteFileText(dir / "big.csv", "");
  // truncate extends the empty file to one byte over the limit without writing its content.
  ASSERT_EQ(::truncate((dir / "big.csv").c_str(), static_cast<off_t>(kMaxReturnsFileSize) + 1), 0);
  // Exactly at the limit: read, and refused for its content only.
  WriteFileText(dir / "limit.csv", std::string(kHeader) + std::string(kMaxReturnsFileSize - 34, '\n'));

  struct Case {
    std::string path;
    std::string reason;
  };
  // The entry for limit.csv has a 34-byte header plus newlines up to exactly the size limit. Its
  // reason must be "no years", which only the parser gives, so the size check has to let that
  // length through.
  const Case cases[] = {
      {dir / "folder.csv", "not a regular file"},
      {dir / "pipe.csv", "not a regular file"},
      {"/dev/null", "not a regular file"},
      {dir / "missing.csv", "no such file"},
      {dir / "big.csv", "larger than 1 MiB"},
      {dir / "limit.csv", "no years"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const ReturnsResult read = ReadReturnsFile(c.path);
    ASSERT_FALSE(read);
    // None of these faults belongs to a row, so no line is named.
    EXPECT_EQ(read.error().line, 0);
    EXPECT_NE(read.error().reason.find(c.reason), std::string::npos) << read.error().reason;
  }
}

TEST(BuiltInReturns, IsTheShippedUsTableWithItsSource) {
  const ReturnsTable& table = BuiltInReturns();
  // 1928 to 2025 with both ends counted: 2025 - 1928 + 1 = 98.
  ASSERT_EQ(table.years.size(), 98u);
  EXPECT_EQ(table.years.front().year, 1928);
  EXPECT_EQ(table.years.back().year, 2025);
  EXPECT_DOUBLE_EQ(table.years.front().stocks, 0.4381);
  EXPECT_DOUBLE_EQ(table.years.front().inflation, -0.0116);
  EXPECT_DOUBLE_EQ(table.years.back().stocks, 0.1778);
  EXPECT_DOUBLE_EQ(table.years.back().bonds, 0.0780);
  EXPECT_DOUBLE_EQ(table.years.back().bills, 0.0421);
  EXPECT_DOUBLE_EQ(table.years.back().inflation, 0.0274);
  EXPECT_NE(table.source.find("Damodaran"), std::string::npos);
  EXPECT_NE(table.source.find("January 2026"), std::string::npos);
  EXPECT_NE(table.source.find("CPI-U"), std::string::npos);
  // Repeated calls must return the same object, not an equal copy.
  EXPECT_EQ(&BuiltInReturns(), &table);

  // 34 is the length of kHeader including its newline, so this compares the entire first line.
  EXPECT_EQ(BuiltInReturnsCsv().substr(0, 34), kHeader);
  EXPECT_EQ(BuiltInReturnsCsv().back(), '\n');
  EXPECT_EQ(BuiltInReturnsNote().rfind("# us-yearly-returns.csv", 0), 0u);
  EXPECT_NE(BuiltInReturnsNote().find("Summary statistics"), std::string::npos);
}

// MixReturns blends stocks and bonds only, so the bills column has to be copied out by hand, in
// year order because the autocorrelation depends on it.
std::vector<double> Bills(const ReturnsTable& table) {
  std::vector<double> bills;
  for (const YearReturns& y : table.years) bills.push_back(y.bills);
  return bills;
}

// The note's summary, printed to 2 decimals: each estimate must round to it.
TEST(ReturnsStatistics, ReproduceTheSummaryOfTheShippedNote) {
  const ReturnsTable& table = BuiltInReturns();
  // A stock weight of 1 yields the pure stocks column and a weight of 0 the pure bonds column.
  const std::vector<double> stocks = MixReturns(table, 1), bonds = MixReturns(table, 0);
  const std::vector<double> bills = Bills(table), inflation = InflationSeries(table);
  struct Case {
    const char* what;
    double computed;
    double printed;
    double half_unit;
  };
  // Half of the last printed digit. Percentages have two decimals, a step of 0.0001 as a fraction,
  // and correlations have a step of 0.01; a larger gap means the estimate would round to another
  // figure.
  const double pct = 0.00005, corr = 0.005;
  const Case cases[] = {
      {"stocks mean", Mean(stocks), 0.1186, pct},
      {"stocks sd", SampleStdDev(stocks), 0.1940, pct},
      {"stocks autocorrelation", Lag1Autocorrelation(stocks), -0.02, corr},
      {"bonds mean", Mean(bonds), 0.0482, pct},
      {"bonds sd", SampleStdDev(bonds), 0.0790, pct},
      {"bonds autocorrelation", Lag1Autocorrelation(bonds), -0.03, corr},
      {"bills mean", Mean(bills), 0.0342, pct},
      {"bills sd", SampleStdDev(bills), 0.0304, pct},
      {"bills autocorrelation", Lag1Autocorrelation(bills), 0.92, corr},
      {"inflation mean", Mean(inflation), 0.0311, pct},
      {"inflation sd", SampleStdDev(inflation), 0.0390, pct},
      {"inflation autocorrelation", Lag1Autocorrelation(inflation), 0.61, corr},
      {"stocks/inflation", Correlation(stocks, inflation), 0.01, corr},
      {"bonds/inflation", Correlation(bonds, inflation), -0.11, corr},
      {"bills/inflation", Correlation(bills, inflation), 0.37, corr},
      {"stocks/bonds", Correlation(stocks, bonds), 0.02, corr},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.computed, c.printed, c.half_unit) << c.what;

  // The population deviation (divided by n) would print 19.30 %: the note's is the sample one.
  const double n = static_cast<double>(stocks.size());
  // With 98 years the factor is sqrt(97 / 98), about 0.9949, which moves 0.1940 to about 0.1930.
  // That gap of 0.001 is well above the tolerance, so the deviation check above can tell the two
  // formulas apart.
  EXPECT_GT(std::abs(SampleStdDev(stocks) * std::sqrt((n - 1) / n) - 0.1940), 0.0005);
}

// The statistics of a mix are computed from the blended series, and here rebuilt from those of its
// columns. At 60 % stocks the rounded figures give a variance of 0.01355 + 0.00100 + 0.00015 =
// 0.01470, whose root is about 0.121.
TEST(ReturnsStatistics, OfTheMixFollowTheMixOfTheColumns) {
  const ReturnsTable& table = BuiltInReturns();
  const std::vector<double> stocks = MixReturns(table, 1), bonds = MixReturns(table, 0);
  const std::vector<double> inflation = InflationSeries(table);
  const double ss = SampleStdDev(stocks), sb = SampleStdDev(bonds), rho = Correlation(stocks, bonds);
  for (double w : {0.0, 0.25, 0.6, 1.0}) {
    SCOPED_TRACE(w);
    const ReturnsStatistics s = ComputeReturnsStatistics(table, w);
    EXPECT_NEAR(s.mix_mean, w * Mean(stocks) + (1 - w) * Mean(bonds), 1e-15);
    // The variance of a weighted sum: both squared terms plus twice the covariance, which is rho *
    // ss * sb.
    EXPECT_NEAR(s.mix_sd, std::sqrt(w * w * ss * ss + (1 - w) * (1 - w) * sb * sb + 2 * w * (1 - w) * rho * ss * sb), 1e-14);
    // Covariance adds up over the parts of the mix. Inflation's own deviation is left out because
    // it would cancel in the division by both deviations, leaving only mix_sd to divide by.
    const double cov = Correlation(stocks, inflation) * ss * w + Correlation(bonds, inflation) * sb * (1 - w);
    EXPECT_NEAR(s.inflation_mix_correlation, cov / s.mix_sd, 1e-13);
    // The inflation figures must stay the same for each weight, as the mix doesn't enter them.
    EXPECT_NEAR(s.inflation_mean, 0.0311, 0.00005);
    EXPECT_NEAR(s.inflation_sd, 0.0390, 0.00005);
    EXPECT_NEAR(s.inflation_autocorrelation, 0.61, 0.005);
  }
  // "about 12 %" at 60 % stocks, from the note's rounded figures: sd 19.40 %, 7.90 %, correlation +0.02
  EXPECT_NEAR(ComputeReturnsStatistics(table, 0.6).mix_sd,
              std::sqrt(0.36 * 0.194 * 0.194 + 0.16 * 0.079 * 0.079 + 2 * 0.24 * 0.02 * 0.194 * 0.079), 0.0005);
}

TEST(ReturnsStatistics, AreNaNWhereTheyHaveNoMeaning) {
  // Each series removes something a formula needs: none has no values to average, one leaves n - 1
  // = 0 for the sample deviation, and flat has zero variance, which a correlation would divide by.
  // Flat still has a proper deviation of 0. Pairing rising with one also gives two different
  // lengths.
  const std::vector<double> none, one = {0.05}, flat = {0.02, 0.02, 0.02}, rising = {1, 2, 3};
  EXPECT_TRUE(std::isnan(Mean(none)));
  EXPECT_EQ(Mean(one), 0.05);
  EXPECT_TRUE(std::isnan(SampleStdDev(one)));
  EXPECT_EQ(SampleStdDev(flat), 0.0);
  EXPECT_TRUE(std::isnan(Lag1Autocorrelation(flat)));
  EXPECT_TRUE(std::isnan(Correlation(flat, rising)));
  EXPECT_TRUE(std::isnan(Correlation(rising, one)));
  // Textbook values: 1, 2, 3 has deviation 1 and lag-1 autocorrelation 0 / 2 = 0.
  EXPECT_DOUBLE_EQ(SampleStdDev(rising), 1.0);
  EXPECT_DOUBLE_EQ(Lag1Autocorrelation(rising), 0.0);
  const std::vector<double> alternating = {1, -1, 1, -1};  // (-1 - 1 - 1) / 4
  EXPECT_DOUBLE_EQ(Lag1Autocorrelation(alternating), -0.75);
}

// A column of one figure: its mean is the figure only within rounding, so
// its deviations are rounding noise, not a spread.
TEST(ReturnsStatistics, TakeASpreadWithinRoundingAsNone) {
  std::string text = kHeader;
  // Stocks repeat in a cycle of three years and bonds in one of two, so a mix varies at any
  // weight, while bills and inflation stay at one figure.
  for (int i = 0; i < 98; ++i)
    text += std::to_string(1928 + i) + "," + (i % 3 ? "0.12" : "-0.07") + "," + (i % 2 ? "0.05" : "0.01") + ",0.03,0.02\n";
  const ReturnsResult read = ParseReturnsCsv(text);
  ASSERT_TRUE(read) << read.error().Message();
  const std::vector<double> inflation = InflationSeries(*read);
  // Guards the test itself: if the sum of 98 times 0.02 divided back to exactly 0.02, the
  // deviations would be true zeros and the checks below would pass without any rounding to deal
  // with.
  ASSERT_NE(Mean(inflation), 0.02);  // the noise this is about
  EXPECT_TRUE(HasNoSpread(inflation));
  EXPECT_EQ(SampleStdDev(inflation), 0.0);
  EXPECT_TRUE(std::isnan(Lag1Autocorrelation(inflation)));
  EXPECT_TRUE(std::isnan(Correlation(inflation, MixReturns(*read, 0.6))));
  for (double w : {0.0, 0.6, 1.0}) {
    SCOPED_TRACE(w);
    const ReturnsStatistics s = ComputeReturnsStatistics(*read, w);
    EXPECT_EQ(s.inflation_sd, 0.0);
    // Here a missing spread is reported as 0, whereas Lag1Autocorrelation and Correlation return
    // NaN for the same series. Code that uses the combined statistics therefore gets finite
    // numbers for a constant column.
    EXPECT_EQ(s.inflation_autocorrelation, 0.0);
    EXPECT_EQ(s.inflation_mix_correlation, 0.0);
    EXPECT_GT(s.mix_sd, 0.01);
  }

  // The tolerance is relative to the values, and a real spread, however small, stays one.
  struct Case {
    std::vector<double> x;
    bool none;
  };
  // Near 0.02 a step of 5e-13 counts as noise and one of 1e-11 as a spread. At a million even 1e-7
  // is noise, and 1e-5 is a spread, so the tolerance has to grow with the values. An empty series
  // counts as having no spread.
  const Case cases[] = {
      {{0.02, 0.02 + 5e-13, 0.02}, true},
      {{0.02, 0.02 + 1e-11, 0.02}, false},
      {{0.0001, 0.00010001, 0.0001}, false},
      {{1e6, 1e6 + 1e-7, 1e6}, true},
      {{1e6, 1e6 + 1e-5, 1e6}, false},
      {{-3.0, -3.0, -3.0}, true},
      {{}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasNoSpread(c.x), c.none) << ::testing::PrintToString(c.x);
    // Below two values the sample deviation is NaN, which doesn't equal 0, so the empty series
    // would break this comparison although it has no spread.
    if (c.x.size() >= 2) {
      EXPECT_EQ(SampleStdDev(c.x) == 0, c.none) << ::testing::PrintToString(c.x);
    }
  }

  // A mix of constant columns and a varying inflation: no correlation between them either.
  std::string still = kHeader;
  // The digit is appended to "0.0", so inflation climbs from 0.00 to 0.09 in ten steps; an i of 10
  // would turn into 0.010. The steady rise has a sample deviation of about 0.030 and a lag-1
  // autocorrelation of 57.75 / 82.5 = 0.7, both clear of the bounds below.
  for (int i = 0; i < 10; ++i) still += std::to_string(2000 + i) + ",0.07,0.03,0.02,0.0" + std::to_string(i) + "\n";
  const ReturnsStatistics s = ComputeReturnsStatistics(*ParseReturnsCsv(still), 0.6);
  EXPECT_EQ(s.mix_sd, 0.0);
  EXPECT_GT(s.inflation_sd, 0.02);
  // One constant side is enough to make the correlation 0, even though inflation varies.
  EXPECT_EQ(s.inflation_mix_correlation, 0.0);
  EXPECT_GT(s.inflation_autocorrelation, 0.5);
}

}  // namespace
}  // namespace fundscape
