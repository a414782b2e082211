// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/wizard_transfer.h"

#include <gtest/gtest.h>

#include "grid/grid_cells.h"
#include "model/basic_inputs.h"
#include "wizard/risk_settings.h"
#include "wizard/wizard_answers.h"

namespace fundscape {
namespace {

// Checks how wizard answers plus a default RiskSettings become text in two targets: TransferBasic
// fills a BasicPanelTexts, TransferAdvanced writes cells of a MemoryGrid. Each test builds fresh
// answers, overrides only the fields it cares about, runs one transfer and compares exact strings,
// so padding and thousands commas are part of what is pinned. In the grid, row 1 is the current
// age, row 2 retirement, and one-time entries follow from row 3.
TEST(TransferBasicTest, TypicalAnswersFillThePanelFromTheRiskRow) {
  WizardAnswers a;
  BasicPanelTexts panel;
  // Seeded before the call so the checks at the end can tell an untouched value from a cleared
  // one.
  panel.UseFixedNW = true;
  panel.RetFixedNW = "500,000";
  TransferBasic(a, RiskSettings(), panel);
  EXPECT_EQ(panel.AgeNow, " 30");
  EXPECT_EQ(panel.RetAge, " 65");
  EXPECT_EQ(panel.CurrentNW, "25,000");
  EXPECT_EQ(panel.PreSavings, "400");
  EXPECT_EQ(panel.PreInterest, "5.0  ");
  EXPECT_EQ(panel.PreInflation, "3.0  ");
  EXPECT_EQ(panel.RetIncome, "1000 ");
  EXPECT_EQ(panel.RetExpenses, "3,400");
  EXPECT_EQ(panel.RetInterest, "4.0  ");
  EXPECT_EQ(panel.RetInflation, "3.0  ");
  // The fixed net worth is the Apply step's to clear, not the transfer's.
  EXPECT_TRUE(panel.UseFixedNW);
  EXPECT_EQ(panel.RetFixedNW, "500,000");
}

// With an income of 10000, the savings of 1,500 are 15 percent and the expenses of 7,500 are 75
// percent.
TEST(TransferBasicTest, RiskLevelPicksItsRow) {
  WizardAnswers a;
  a.Risk = kRiskBestCase;
  a.MonthlyIncome = 10000;
  a.CurrentNW = 1234567;
  BasicPanelTexts panel;
  TransferBasic(a, RiskSettings(), panel);
  EXPECT_EQ(panel.CurrentNW, "1,234,567");
  EXPECT_EQ(panel.PreSavings, "1,500");
  EXPECT_EQ(panel.RetExpenses, "7,500");
  EXPECT_EQ(panel.PreInterest, "6.0  ");
  EXPECT_EQ(panel.RetIncome, "1200 ");
}

// One set of answers and the row 2 cells it must give; the strings include the leading space.
struct Row2Case {
  const char* name;
  int32_t ssCount;
  int32_t medical;
  float retWork;
  const char* socSec;
  const char* work;
  const char* exp;
  const char* altExp;
};

TEST(TransferAdvancedTest, RetirementLineFollowsSocialSecurityAndMedicalAnswers) {
  const Row2Case cases[] = {
      {"one person, higher medical inflation", 1, 1, 0, " 1,000", " 0", " 2,800", " 600"},
      {"no medical split", 1, 0, 0, " 1,000", " 0", " 3,400", ""},
      {"nobody on Social Security", 0, 1, 1500, " 0", " 1,500", " 2,800", " 600"},
      {"two people", 2, 1, 0, " 2,000", " 0", " 2,800", " 600"},
  };
  for (const Row2Case& c : cases) {
    SCOPED_TRACE(c.name);
    WizardAnswers a;
    a.SSCount = c.ssCount;
    a.MedicalInflation = c.medical;
    a.RetWork = c.retWork;
    MemoryGrid grid;
    TransferAdvanced(a, RiskSettings(), grid);
    EXPECT_EQ(grid.GetCell(2, 1), "Retirement");
    EXPECT_EQ(grid.GetCell(2, 2), " 65");
    EXPECT_EQ(grid.GetCell(2, 3), " 4.0");
    EXPECT_EQ(grid.GetCell(2, 4), " 3.0");
    EXPECT_EQ(grid.GetCell(2, 5), " 6.0");
    EXPECT_EQ(grid.GetCell(2, 6), "");
    EXPECT_EQ(grid.GetCell(2, 7), c.socSec);
    EXPECT_EQ(grid.GetCell(2, 8), c.work);
    EXPECT_EQ(grid.GetCell(2, 11), c.exp);
    EXPECT_EQ(grid.GetCell(2, 12), c.altExp);
  }
}

TEST(TransferAdvancedTest, CurrentAgeLineCarriesNetWorthAndSavings) {
  WizardAnswers a;
  MemoryGrid grid;
  TransferAdvanced(a, RiskSettings(), grid);
  const char* row1[] = {"Current Age", " 30", " 5.0", " 3.0", " 6.0", " 25,000", "", " 400", "", "", "", ""};
  // Grid columns count from 1 and the array from 0, hence the shift.
  for (int col = 1; col <= 12; ++col) EXPECT_EQ(grid.GetCell(1, col), row1[col - 1]) << "column " << col;
}

TEST(TransferAdvancedTest, OneTimeEntriesFillTheNextFreeRows) {
  WizardAnswers a;
  // Typed in the wizard grid: a comma in the amount, an empty middle row.
  a.LumpIncome = FixedOneTimeList("House Sale:::70:::150,000;;;:::::: ;;;Gift:::72.5:::5000;;;");
  // Expenses continue after the incomes: the blank middle entry takes no row, so Gift lands on 4
  // and Wedding on 5.
  a.LumpExpense = FixedOneTimeList("Wedding:::70:::20000;;;Travel:::75:::10,000");
  MemoryGrid grid;
  // Row 50 lies far below the rows filled here, so only clearing can empty it.
  grid.PutCell(50, 1, "old line");
  TransferAdvanced(a, RiskSettings(), grid);

  EXPECT_EQ(grid.GetCell(50, 1), "") << "the previous lines are gone";
  struct Line {
    int row;
    const char* desc;
    const char* age;
    int col;
    const char* amount;
  };
  const Line lines[] = {
      {3, "House Sale", " 70", 6, " 150,000"},
      {4, "Gift", " 72.5", 6, " 5,000"},
      {5, "Wedding", " 70", 10, " 20,000"},
      {6, "Travel", " 75", 10, " 10,000"},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.row);
    EXPECT_EQ(grid.GetCell(l.row, 1), l.desc);
    EXPECT_EQ(grid.GetCell(l.row, 2), l.age);
    EXPECT_EQ(grid.GetCell(l.row, l.col), l.amount);
    // Incomes use column 6 and expenses column 10; the other one must stay blank.
    EXPECT_EQ(grid.GetCell(l.row, l.col == 6 ? 10 : 6), "");
  }
  // The trailing separator in the income list must not add a line.
  EXPECT_EQ(grid.GetCell(7, 1), "");
}

}  // namespace
}  // namespace fundscape
