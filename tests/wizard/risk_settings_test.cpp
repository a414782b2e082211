// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/risk_settings.h"

#include <gtest/gtest.h>

#include "../storage/temp_folder.h"
#include "../platform/scripted_dialogs.h"

namespace fundscape {
namespace {

using testing::TempFolder;
using testing::WriteFileText;

// Checks the risk table: three levels of ten text fields, each padded or cut to five characters.
// The table is built in, or read from the lines of a defaults file by ParseRiskDefaults and
// LoadDefaults, and is shown as text in a message box. Field and Value count levels and fields
// from 1, while the rows array counts from 0.
constexpr const char* kTypicalLine = "5.0 3.0 6.0 0.10 4.0 3.0 6.0 1000 0.85 0.15";

TEST(RiskSettingsTest, BuiltInTableHoldsFiveCharacterFieldsOfEachLevel) {
  const RiskSettings risk;
  EXPECT_EQ(risk.Field(1, 1), "4.0  ");
  EXPECT_EQ(risk.Field(1, 8), "800  ");
  EXPECT_EQ(risk.Field(2, 4), "0.10 ");
  EXPECT_EQ(risk.Field(2, 8), "1000 ");
  EXPECT_EQ(risk.Field(3, 10), "0.10 ");
  EXPECT_FLOAT_EQ(risk.Value(3, 9), 0.75f);
  // A row's text is its ten fields end to end, 50 characters, with the padding as the only gap.
  // Rows are parted by a line end, and none follows the last.
  EXPECT_EQ(RiskSettingsText(risk),
            "4.0  3.0  6.0  0.05 3.0  3.0  6.0  800  0.95 0.20 \r\n"
            "5.0  3.0  6.0  0.10 4.0  3.0  6.0  1000 0.85 0.15 \r\n"
            "6.0  3.0  6.0  0.15 5.0  3.0  6.0  1200 0.75 0.10 ");
}

// Each single blank ends a field, and each line fills one level. A line end at the close of the
// text starts no further row, so "1\n2\n" leaves level 3 built in, while an empty line between
// others empties its level. The cut counts characters, not bytes: five of the seven "é" stay,
// which is ten bytes in UTF-8.
TEST(RiskSettingsTest, DefaultsFileLinesBecomeRows) {
  struct Case {
    const char* name;
    std::string text;
    int level;
    RiskRow row;
  };
  // These are level 2's values. Expecting them at level 1 proves that the row came from the text
  // and not from the built-in table.
  const RiskRow typical = BuiltInRiskRow(2);
  const Case cases[] = {
      {"a line as the built-in row", std::string(kTypicalLine) + "\n" + kTypicalLine + "\n" + kTypicalLine, 1,
       typical},
      {"a six-character field keeps five",
       "4.00001 3.0 6.0 0.05 3.0 3.0 6.0 800 0.95 0.20\n" + std::string(kTypicalLine) + "\n" + kTypicalLine, 1,
       {"4.000", "3.0  ", "6.0  ", "0.05 ", "3.0  ", "3.0  ", "6.0  ", "800  ", "0.95 ", "0.20 "}},
      {"two blanks make an empty field and the rest move right", "x\n5.0  3.0\ny", 2,
       {"5.0  ", "     ", "3.0  ", "     ", "     ", "     ", "     ", "     ", "     ", "     "}},
      {"fields past the tenth are ignored", "x\n1 2 3 4 5 6 7 8 9 10 11 12\ny", 2,
       {"1    ", "2    ", "3    ", "4    ", "5    ", "6    ", "7    ", "8    ", "9    ", "10   "}},
      {"carriage returns end lines", "1 2\r\n3 4\r\n5 6\r\n", 2,
       {"3    ", "4    ", "     ", "     ", "     ", "     ", "     ", "     ", "     ", "     "}},
      {"an empty line is a row of empty fields", "1\n\n3\n", 2,
       {"     ", "     ", "     ", "     ", "     ", "     ", "     ", "     ", "     ", "     "}},
      {"a missing third line keeps the built-in row", "1\n2\n", 3, BuiltInRiskRow(3)},
      {"an empty file keeps every built-in row", "", 1, BuiltInRiskRow(1)},
      {"characters are cut whole", "ééééééé\n", 1,
       {"ééééé", "     ", "     ", "     ", "     ", "     ", "     ", "     ", "     ", "     "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseRiskDefaults(c.text).rows[static_cast<std::size_t>(c.level - 1)], c.row);
  }
}

// "1,000" is just five characters, so it is stored uncut and read without its comma. An empty
// field also reads as 0, so Value can't tell it from a real zero.
TEST(RiskSettingsTest, FieldsThatAreNotNumbersReadAsZero) {
  const RiskSettings risk = ParseRiskDefaults("abc 1,000\n");
  EXPECT_FLOAT_EQ(risk.Value(1, 1), 0.0f);
  EXPECT_FLOAT_EQ(risk.Value(1, 2), 1000.0f);
  EXPECT_FLOAT_EQ(risk.Value(1, 3), 0.0f);
}

TEST(RiskSettingsTest, LoadDefaultsReadsTheFileOrKeepsTheBuiltInTable) {
  TempFolder folder;
  // Starts from a table unlike the built-in one, so the missing file is seen to reset it and not
  // merely to leave it alone.
  RiskSettings risk = ParseRiskDefaults("9 9 9\n9\n9\n");
  LoadDefaults(risk, folder / "defaults.txt");
  EXPECT_EQ(risk.rows, RiskSettings().rows) << "a missing file gives the built-in table";

  WriteFileText(folder / "defaults.txt", "1 2 3 4 5 6 7 8 9 10\n");
  LoadDefaults(risk, folder / "defaults.txt");
  EXPECT_EQ(risk.Field(1, 10), "10   ");
  // The file has one line, so level 2, at index 1, falls back to its built-in row.
  EXPECT_EQ(risk.rows[1], BuiltInRiskRow(2));
}

TEST(RiskSettingsTest, RiskSettingsBoxIsTheSystemsInformationBox) {
  ScriptedDialogs dialogs;
  ShowRiskSettings(RiskSettings(), dialogs);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Risk Settings");
  EXPECT_EQ(dialogs.messages[0].style, 8256);
  // The layout itself is checked above; here only the text handed to the dialog matters.
  EXPECT_EQ(dialogs.messages[0].text, RiskSettingsText(RiskSettings()));
}

}  // namespace
}  // namespace fundscape
