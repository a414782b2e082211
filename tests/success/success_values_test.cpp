// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/success_values.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "storage/ini_document.h"
#include "storage/success_settings.h"
#include "success/success_form.h"

namespace fundscape {
namespace {

// The box of the dialog and the member of the settings that hold a value.
struct Place {
  // Picks the row that holds the key, the option and the range of the value.
  SuccessValue value;
  // A pointer to member, so one loop can fill a different box for each row.
  std::string SuccessForm::*box;
  // Gives each member as a double, whatever its own type, so it can be compared with the number
  // that was written.
  double (*member)(const SuccessSettings&);
};

// Volatility is optional in the settings; one that was not set reads as -1 here. A new value needs
// a row in this table to be covered by the test below.
const Place kPlaces[] = {
    {SuccessValue::Stocks, &SuccessForm::stocks, [](const SuccessSettings& s) { return s.stocks; }},
    {SuccessValue::StocksInRetirement, &SuccessForm::stocksInRetirement,
     [](const SuccessSettings& s) { return s.stocksInRetirement; }},
    {SuccessValue::Volatility, &SuccessForm::volatility, [](const SuccessSettings& s) { return s.volatility.value_or(-1); }},
    {SuccessValue::Paths, &SuccessForm::paths, [](const SuccessSettings& s) { return double(s.paths); }},
    {SuccessValue::SuccessAge, &SuccessForm::successAge, [](const SuccessSettings& s) { return double(s.successAge); }},
    {SuccessValue::Floor, &SuccessForm::floor, [](const SuccessSettings& s) { return s.floor; }},
    {SuccessValue::Target, &SuccessForm::target, [](const SuccessSettings& s) { return s.target; }},
};

// Turns a number into what a user would type. std::to_string gives six decimals, so 0.5 starts as
// "0.500000" and ends as "0.5". For 100 the loop stops at the point, which then goes too, and the
// zeros before it stay.
std::string Text(double v) {
  std::string t = std::to_string(v);
  while (t.back() == '0') t.pop_back();
  if (t.back() == '.') t.pop_back();
  return t;
}

// At each end of every range, and just past it, the dialog accepts what the
// command line's check accepts, and the settings file keeps it or clamps it
// to the end.
TEST(SuccessValues, TheDialogTheFileAndTheCommandLineAgree) {
  for (const Place& place : kPlaces) {
    const SuccessValueRow& row = RowOf(place.value);
    ASSERT_FALSE(row.key.empty());
    // A whole-number value is stepped by 1, so that it is refused for its range and not for having
    // a fraction.
    const double step = row.whole ? 1 : 0.5;
    for (const double v : {row.low, row.high, row.low - step, row.high + step}) {
      SCOPED_TRACE(std::string(row.option) + " " + Text(v));
      // CheckValue answers with a message, and an empty one means the value is accepted.
      const bool accepted = CheckValue(place.value, v).empty();
      EXPECT_EQ(accepted, v >= row.low && v <= row.high);
      // Starts from the default settings, so the box under test is the only one that can make the
      // form fail.
      SuccessForm form = FormOf(SuccessSettings{});
      form.*place.box = Text(v);
      const auto read = ReadForm(form, SuccessSettings{});
      EXPECT_EQ(std::holds_alternative<SuccessSettings>(read), accepted);
      // A refused form holds no settings, and std::get would throw.
      if (accepted) {
        EXPECT_EQ(place.member(std::get<SuccessSettings>(read)), v);
      }
      const SuccessSettings file =
          ReadSuccessSettings(IniDocument("[SuccessRate]\n" + std::string(row.key) + "=" + Text(v) + "\n"));
      // The file is not refused like the form: a value just past the high end reads as the high
      // end.
      EXPECT_EQ(place.member(file), accepted ? v : ClampToRow(place.value, v));
    }
  }
}

TEST(SuccessValues, MethodNamesInAnyCaseEverywhere) {
  for (const char* name : {"historical", "Historical", "HISTORICAL"}) EXPECT_EQ(ParseMethod(name), SimMethod::Historical);
  EXPECT_EQ(ParseMethod("LogNormal"), SimMethod::Lognormal);
  // The beginning of a name is not enough, and neither is an empty text.
  EXPECT_FALSE(ParseMethod("historic"));
  EXPECT_FALSE(ParseMethod(""));
  EXPECT_EQ(ReadSuccessSettings(IniDocument("[SuccessRate]\nMethod=BOOTSTRAP\n")).method, SimMethod::Bootstrap);
  // Each name that is written out must read back as the same method.
  for (const SimMethod m : kSimMethods) EXPECT_EQ(ParseMethod(MethodName(m)), m);
}

TEST(SuccessValues, MessagesSayTheValueAsGiven) {
  // The text as typed is passed along here; the next check passes the number alone and must still
  // not shorten it to 100, which would contradict the message.
  EXPECT_EQ(CheckValue(SuccessValue::Stocks, 100.0000001, "100.0000001"),
            "the stock share must be between 0 and 100 %, not 100.0000001");
  EXPECT_EQ(CheckValue(SuccessValue::Stocks, 100.0000001),
            "the stock share must be between 0 and 100 %, not 100.0000001");
  EXPECT_EQ(CheckValue(SuccessValue::Paths, 50), "the number of paths must be a whole number between 100 and 1000000, not 50");
}

}  // namespace
}  // namespace fundscape
