// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_form.h"

#include <gtest/gtest.h>

namespace fundscape {
namespace {

// Covers the settings form in both directions: FormOf writes settings out as the text of the
// boxes, and ReadForm turns that text back into settings or into a problem naming the box and the
// reason. The tests check an unchanged round trip, one bad entry at a time, and the looser
// spellings a person may type. ReadForm returns a variant, so each test asserts which alternative
// it holds before reading it.
TEST(SuccessForm, TheDefaultsShowAndReadBackUnchanged) {
  SuccessSettings current;
  current.Show = 1;
  const SuccessForm form = FormOf(current);
  EXPECT_EQ(form.stocks, "60");
  EXPECT_EQ(form.paths, "10,000");
  EXPECT_EQ(form.volatility, "");
  const auto read = ReadForm(form, current);
  ASSERT_TRUE(std::holds_alternative<SuccessSettings>(read));
  EXPECT_EQ(std::get<SuccessSettings>(read), current);
}

TEST(SuccessForm, EveryBoxRefusesWhatItCannotUseAndSaysWhy) {
  struct Case {
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*edit)(SuccessForm&);
    SuccessField field;
  };
  const Case cases[] = {
      {[](SuccessForm& f) { f.stocks = "500"; }, SuccessField::Stocks},
      {[](SuccessForm& f) { f.stocks = "sixty"; }, SuccessField::Stocks},
      {[](SuccessForm& f) { f.stocks = ""; }, SuccessField::Stocks},
      {[](SuccessForm& f) { f.stocksInRetirement = "-1"; }, SuccessField::StocksInRetirement},
      {[](SuccessForm& f) { f.volatility = "12 %x"; }, SuccessField::Volatility},
      {[](SuccessForm& f) { f.paths = "99"; }, SuccessField::Paths},
      {[](SuccessForm& f) { f.paths = "1,000,001"; }, SuccessField::Paths},
      {[](SuccessForm& f) { f.paths = "2500.5"; }, SuccessField::Paths},
      {[](SuccessForm& f) { f.paths = "-5"; }, SuccessField::Paths},
      {[](SuccessForm& f) { f.successAge = "0"; }, SuccessField::SuccessAge},
      {[](SuccessForm& f) { f.successAge = "101"; }, SuccessField::SuccessAge},
      {[](SuccessForm& f) { f.floor = "-10"; }, SuccessField::Floor},
      {[](SuccessForm& f) { f.floor = "1e400"; }, SuccessField::Floor},
      {[](SuccessForm& f) { f.target = "0"; }, SuccessField::Target},
      {[](SuccessForm& f) { f.target = "inf"; }, SuccessField::Target},
      {[](SuccessForm& f) { f.returnsFile = "a\nb"; }, SuccessField::ReturnsFile},
  };
  for (const Case& c : cases) {
    // Starts from the defaults for each case, so the edited box is the only one that can be
    // refused.
    SuccessForm form = FormOf(SuccessSettings{});
    c.edit(form);
    const auto read = ReadForm(form, SuccessSettings{});
    // Stops the test at the first entry wrongly accepted, since std::get would throw on the other
    // alternative.
    ASSERT_TRUE(std::holds_alternative<SuccessFormProblem>(read));
    const auto& problem = std::get<SuccessFormProblem>(read);
    EXPECT_EQ(problem.field, c.field);
    EXPECT_FALSE(problem.reason.empty());
  }
}

TEST(SuccessForm, AcceptsWhatAUserTypes) {
  SuccessForm form = FormOf(SuccessSettings{});
  form.method = SuccessMethod::Bootstrap;
  // Spaces around the number and a percent sign are dropped, as are the thousands commas in the
  // boxes below.
  form.stocks = " 75% ";
  form.stocksInRetirement = "40";
  form.volatility = "13.5";
  form.paths = "250,000";
  form.successAge = "97";
  form.floor = "20,000";
  form.target = "95";
  form.solve = true;
  form.returnsFile = "  /data/r.csv ";
  const auto read = ReadForm(form, SuccessSettings{});
  ASSERT_TRUE(std::holds_alternative<SuccessSettings>(read));
  const SuccessSettings& s = std::get<SuccessSettings>(read);
  EXPECT_EQ(s.method, SuccessMethod::Bootstrap);
  EXPECT_EQ(s.stocks, 75);
  EXPECT_EQ(s.stocksInRetirement, 40);
  EXPECT_EQ(s.volatility, 13.5);
  EXPECT_EQ(s.paths, 250000);
  EXPECT_EQ(s.successAge, 97);
  EXPECT_EQ(s.floor, 20000);
  EXPECT_EQ(s.target, 95);
  // The form holds a bool where the settings hold a number, so true has to arrive as 1.
  EXPECT_EQ(s.solve, 1);
  EXPECT_EQ(s.returnsFile, "/data/r.csv");
}

}  // namespace
}  // namespace fundscape
