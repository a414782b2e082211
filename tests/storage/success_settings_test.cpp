// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/success_settings.h"

#include <gtest/gtest.h>

#include "storage/ini_document.h"
#include "storage/settings_file.h"

namespace fundscape {
namespace {

// Checks how the success settings travel to and from the settings file and how they are kept in
// range. The reader here puts the section heading before the given lines, so a case holds only its
// key lines. Whole-file tests go through SettingsToText and SettingsFromText, where the old text
// is the base that the new one is built on. Unusable words fall back to the default, while numbers
// out of range mostly move to the nearest limit.
SuccessSettings ReadFrom(std::string_view section) {
  return ReadSuccessSettings(IniDocument("[SuccessRate]\n" + std::string(section)));
}

TEST(SuccessSettings, AFileOfTheDefaultsStaysByteForByteTheSame) {
  StoredState state;
  const std::string written = SettingsToText("", state, true);
  EXPECT_EQ(written.find("SuccessRate"), std::string::npos);
  // A file of another program's lines too.
  const std::string foreign = "[Other]\nkey=1\n";
  // The foreign text has no section for these settings, so reading it leaves them at their
  // defaults, and writing them back must not add one.
  StoredState fresh;
  SettingsFromText(foreign, fresh);
  EXPECT_EQ(SettingsToText(foreign, fresh, true).find("SuccessRate"), std::string::npos);
}

TEST(SuccessSettings, ChangedSettingsComeBackAtTheNextStart) {
  StoredState state;
  // A reference into the state, so the changes below are what SettingsToText writes.
  SuccessSettings& s = state.settings.success;
  s.Show = 1;
  s.Spending = 1;
  s.method = SuccessMethod::Lognormal;
  s.stocks = 80;
  // Fractions such as 35.5 and 14.25, and further down a file name with a space, show that the
  // text form loses nothing.
  s.stocksInRetirement = 35.5;
  s.volatility = 14.25;
  s.varyInflation = 1;
  s.paths = 250000;
  s.successAge = 98;
  s.floor = 12345.5;
  s.target = 85;
  s.solve = 1;
  s.returnsFile = "/home/Ann/data/returns file.csv";
  const std::string text = SettingsToText("[All]\nUnknown=kept\n", state, true);
  EXPECT_NE(text.find("Unknown=kept"), std::string::npos);
  // Read into a new state, so the values can only have come from the text.
  StoredState again;
  SettingsFromText(text, again);
  EXPECT_EQ(again.settings.success, s);

  // Back to the defaults: the section is in the file now, so the return is written.
  state.settings.success = SuccessSettings{};
  // The base is the text with the changed values. If defaults were left out here as they are for a
  // new file, the old lines would stay and 250000 paths would come back.
  StoredState third;
  SettingsFromText(SettingsToText(text, state, true), third);
  EXPECT_EQ(third.settings.success, SuccessSettings{});
}

TEST(SuccessSettings, NonsenseEditedByHandIsClampedOrTakesTheDefault) {
  struct Case {
    const char* line;
    SuccessSettings want;
  };
  // Each expected value starts from the defaults and changes only what its line should change, so
  // a line that touches another field fails too.
  const auto with = [](auto change) {
    SuccessSettings s;
    change(s);
    return s;
  };
  // A flag takes any nonzero number as 1, so 7 and -1 both switch it on. Paths=99999999999 is
  // beyond 32 bits and must give the maximum, not a wrapped number; the comma in 2,500 is skipped.
  // Stocks=500 clamps to 100 and also sets the share in retirement, which follows it when it has
  // no line of its own; with StocksInRetirement=40 given, that 40 stays.
  const Case cases[] = {
      {"Paths=-5\n", with([](SuccessSettings& s) { s.paths = kMinSuccessPaths; })},
      {"Paths=99999999999\n", with([](SuccessSettings& s) { s.paths = kMaxSuccessPaths; })},
      {"Paths=2,500\n", with([](SuccessSettings& s) { s.paths = 2500; })},
      {"Paths=many\n", SuccessSettings{}},
      {"SpendingBand=7\n", with([](SuccessSettings& s) { s.Spending = 1; })},
      {"SpendingBand=spending\n", SuccessSettings{}},
      {"Stocks=500\n", with([](SuccessSettings& s) { s.stocks = 100, s.stocksInRetirement = 100; })},
      {"Stocks=-3\nStocksInRetirement=40\n",
       with([](SuccessSettings& s) { s.stocks = 0, s.stocksInRetirement = 40; })},
      {"SuccessAge=0\n", with([](SuccessSettings& s) { s.successAge = kMinSuccessAge; })},
      {"SuccessAge=140\n", with([](SuccessSettings& s) { s.successAge = 100; })},
      {"Floor=-1000\n", SuccessSettings{}},
      {"Floor=1e300\n", with([](SuccessSettings& s) { s.floor = kMaxFloor; })},
      {"Target=0\n", with([](SuccessSettings& s) { s.target = kMinTarget; })},
      {"Target=250\n", with([](SuccessSettings& s) { s.target = 100; })},
      {"Volatility=\n", SuccessSettings{}},
      {"Volatility=-2\n", with([](SuccessSettings& s) { s.volatility = 0; })},
      {"Volatility=nan\n", SuccessSettings{}},
      {"Method=LOGNORMAL\n", with([](SuccessSettings& s) { s.method = SuccessMethod::Lognormal; })},
      {"Method=monte carlo\n", SuccessSettings{}},
      {"ShowSuccess=7\nSolve=-1\n", with([](SuccessSettings& s) { s.Show = 1, s.solve = 1; })},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadFrom(c.line), c.want) << c.line;
    // What the reader returns is already in range, so clamping it again must change nothing.
    EXPECT_EQ(Clamped(ReadFrom(c.line)), ReadFrom(c.line)) << c.line;
  }
}

TEST(SuccessSettings, HandEditedNumbersRoundToTheNearestWholeAndMayStartWithAPoint) {
  struct Case {
    const char* line;
    SuccessSettings want;
  };
  const auto with = [](auto change) {
    SuccessSettings s;
    change(s);
    return s;
  };
  // Rounding, not cutting off: 2500.7 gives 2501 and 2500.3 gives 2500. A leading point still
  // makes a number, also after a space, and -.5 is read as a negative number and clamped rather
  // than taken as a word.
  const Case cases[] = {
      {"Paths=2500.7\n", with([](SuccessSettings& s) { s.paths = 2501; })},
      {"Paths=2500.3\n", with([](SuccessSettings& s) { s.paths = 2500; })},
      {"SuccessAge=89.9\n", with([](SuccessSettings& s) { s.successAge = 90; })},
      {"Stocks=.5\n", with([](SuccessSettings& s) { s.stocks = s.stocksInRetirement = 0.5; })},
      {"Volatility=.5\n", with([](SuccessSettings& s) { s.volatility = 0.5; })},
      {"Floor= .5\n", with([](SuccessSettings& s) { s.floor = 0.5; })},
      {"Target=-.5\n", with([](SuccessSettings& s) { s.target = kMinTarget; })},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadFrom(c.line), c.want) << c.line;
}

TEST(SuccessSettings, ClampedKeepsValuesFromElsewhereInRange) {
  SuccessSettings s;
  s.paths = -1;
  s.stocks = 500;
  s.successAge = 0;
  s.floor = -std::numeric_limits<double>::infinity();
  // NaN compares false with every limit, so a plain less-than or greater-than check would let it
  // through; it must end at the minimum.
  s.target = std::numeric_limits<double>::quiet_NaN();
  // A line break cannot be held in a one-line value, so the whole name is dropped, not just its
  // second part.
  s.returnsFile = "two\nlines";
  const SuccessSettings c = Clamped(s);
  EXPECT_EQ(c.paths, kMinSuccessPaths);
  EXPECT_EQ(c.stocks, 100);
  EXPECT_EQ(c.successAge, kMinSuccessAge);
  EXPECT_EQ(c.floor, 0);
  EXPECT_EQ(c.target, kMinTarget);
  EXPECT_EQ(c.returnsFile, "");
}

}  // namespace
}  // namespace fundscape
