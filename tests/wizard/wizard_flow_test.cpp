// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/wizard_flow.h"

#include <gtest/gtest.h>

#include "../platform/scripted_dialogs.h"
#include "grid/grid_cells.h"
#include "wizard/wizard_ids.h"

namespace fundscape {
namespace {

// Checks the wizard's logic without a window. WizardPageOf describes each page, PlaceWizardWindow
// finds the window's place, and WizardFlow walks the pages and writes input straight into the
// caller's WizardAnswers. The flow keeps the answers it started with, so Cancel can put them back.
// Grid pages go through a MemoryGrid: FillGrid shows the stored list, then GridChanged or GridMenu
// takes the edits.
TEST(WizardPagesTest, EachSequenceAsksItsQuestionsInOrder) {
  struct Case {
    bool basic;
    int page;
    const char* question;
    WizardInput input;
    WizardField field;
  };
  // A page number means something only together with the sequence: page 6 ends the Basic wizard
  // but asks for the retirement income in the Advanced one, which goes on to page 11.
  const Case cases[] = {
      {true, 0,
       "Basic Financial Plan Wizard!\n\nYou're just 5 questions away from completing your Basic Financial Plan!",
       WizardInput::None, WizardField::None},
      {false, 0,
       "Advanced Financial Plan Wizard!\n\nYou're just a few questions away from completing your Advanced "
       "Financial Plan!",
       WizardInput::None, WizardField::None},
      {true, 1, "What is your current age?", WizardInput::Text, WizardField::AgeNow},
      {false, 2, "At what age will you retire?", WizardInput::Text, WizardField::RetAge},
      {true, 3, "What is your current net worth?", WizardInput::Text, WizardField::CurrentNW},
      {false, 4, "How much do you make each month?", WizardInput::Text, WizardField::MonthlyIncome},
      {true, 5, "How aggressive do you you want to be in assigning Financial Plan values?", WizardInput::Options,
       WizardField::Risk},
      {true, 6, "The Basic Wizard is complete.\n\nApply Wizard results?", WizardInput::None, WizardField::None},
      {false, 6,
       "What retirement monthly income, excluding Social Security, do you expect to receive during retirement?",
       WizardInput::Text, WizardField::RetWork},
      {false, 7, "Do you wish to use a higher inflation rate for estimating future medical expenses?",
       WizardInput::Options, WizardField::MedicalInflation},
      {false, 8, "Number of people covered by the plan that will receive Social Security?", WizardInput::Options,
       WizardField::SSCount},
      {false, 9, "Enter one-time income amounts you expect to receive during retirement:", WizardInput::Grid,
       WizardField::LumpIncome},
      {false, 10, "Enter one-time expenses you expect to spend during retirement:", WizardInput::Grid,
       WizardField::LumpExpense},
      {false, 11, "The Advanced Wizard is complete.\n\nApply Wizard results?", WizardInput::None,
       WizardField::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + (c.basic ? " basic" : " advanced"));
    const WizardPage p = WizardPageOf(c.basic, c.page);
    EXPECT_EQ(p.question, c.question);
    EXPECT_EQ(p.input, c.input);
    EXPECT_EQ(p.field, c.field);
    EXPECT_EQ(p.hasPrev, c.page != 0);
    EXPECT_EQ(p.complete, c.page == LastWizardPage(c.basic));
  }
}

TEST(WizardPagesTest, PlacesFollowThePageKind) {
  const WizardPage risk = WizardPageOf(true, 5);
  ASSERT_EQ(risk.options.size(), 3u);
  EXPECT_EQ(risk.options[0].text, "Minimal");
  EXPECT_EQ(risk.options[2].place, (WizardRect{360, 70, 80, 20}));
  EXPECT_EQ(WizardPageOf(false, 7).options[1].place, (WizardRect{280, 70, 70, 20}));
  // Page 6 has a much longer question than page 4, and its text box sits 15 lower.
  EXPECT_EQ(WizardPageOf(false, 6).textBox, (WizardRect{210, 85, 80, 25}));
  EXPECT_EQ(WizardPageOf(false, 4).textBox, (WizardRect{210, 70, 80, 25}));
  const WizardPage expenses = WizardPageOf(false, 10);
  EXPECT_EQ(expenses.label, (WizardRect{190, 10, 240, 40}));
  // The two grid pages differ only in the heading of the third column. The order of the menu names
  // matters, as GridMenu gets 1 for Clear Row and 2 for Clear All.
  EXPECT_EQ(expenses.gridSpec, "d3/r3/c3/w1/z1/j1Desc,Age,Expense$/m1Clear Row,Clear All/x15,120,40,75");
  EXPECT_EQ(WizardPageOf(false, 9).gridSpec,
            "d3/r3/c3/w1/z1/j1Desc,Age,Income$/m1Clear Row,Clear All/x15,120,40,75");
}

// Where there is room, the left edge is x + (width - 400) / 2 and the top is y + 125: 300 + 100 =
// 400 and 200 + 125 = 325. Otherwise the window is moved onto the screen: 1700 + 100 = 1800
// becomes 1920 - 450 = 1470, and -400 + 125 = -275 becomes 0. A screen smaller than the window
// shrinks it to the screen's size.
TEST(WizardPagesTest, WindowSitsOverTheMainWindowAndStaysOnTheScreen) {
  struct Case {
    const char* name;
    int x, y, width;
    WizardRect screen;
    WizardRect expected;
  };
  const Case cases[] = {
      {"room enough", 300, 200, 600, {0, 0, 1920, 1080}, {400, 325, 450, 165}},
      {"main window off the right edge", 1700, 200, 600, {0, 0, 1920, 1080}, {1470, 325, 450, 165}},
      {"main window above the screen", 100, -400, 800, {0, 0, 1920, 1080}, {300, 0, 450, 165}},
      {"second screen", 2000, 100, 600, {1920, 0, 1280, 1024}, {2100, 225, 450, 165}},
      {"screen smaller than the window", 0, 0, 600, {0, 0, 400, 150}, {0, 0, 400, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceWizardWindow(c.x, c.y, c.width, c.screen), c.expected);
  }
}

TEST(WizardFlowTest, NextAndPrevWalkThePagesAndNextAppliesOnTheLast) {
  for (const bool basic : {true, false}) {
    WizardAnswers answers;
    WizardFlow flow(answers, basic);
    EXPECT_EQ(flow.Page(), 0);
    flow.Prev();
    EXPECT_EQ(flow.Page(), 0) << "the welcome page has no Prev";
    for (int page = 1; page <= LastWizardPage(basic); ++page) {
      EXPECT_FALSE(flow.Next());
      EXPECT_EQ(flow.Page(), page);
    }
    // True means apply. It comes only on the last page, and the page number stays, so Prev still
    // works afterwards.
    EXPECT_TRUE(flow.Next());
    EXPECT_EQ(flow.Page(), LastWizardPage(basic));
    flow.Prev();
    EXPECT_EQ(flow.Page(), LastWizardPage(basic) - 1);
  }
}

// Moves a fresh Advanced wizard to `page`.
void GoTo(WizardFlow& flow, int page) {
  while (flow.Page() < page) flow.Next();
}

// Reading stops at the first character that can't belong to the number, so "70x" gives 70, and
// text without a number gives 0. Ages are rounded to whole years with halves going to the even
// one: 32.5 gives 32 and 33.5 gives 34.
TEST(WizardFlowTest, TypedTextIsReadWithoutCommasIntoThePagesAnswer) {
  struct Case {
    int page;
    const char* typed;
    double stored;
  };
  const Case cases[] = {
      {4, "1,500", 1500}, {4, "abc", 0}, {4, "2500.75", 2500.75}, {1, " 42", 42}, {1, "32.5", 32},
      {1, "33.5", 34},    {2, "70x", 70}, {3, "1,000,000", 1000000}, {3, "", 0}, {6, "1,200", 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " " + c.typed);
    WizardAnswers a;
    WizardFlow flow(a, false);
    GoTo(flow, c.page);
    flow.TextChanged(c.typed);
    // Pages not named here fall through to RetWork, so a row for another page needs its own
    // branch.
    const double got = c.page == 1   ? a.AgeNow
                       : c.page == 2 ? a.RetAge
                       : c.page == 3 ? a.CurrentNW
                       : c.page == 4 ? a.MonthlyIncome
                                     : a.RetWork;
    EXPECT_FLOAT_EQ(static_cast<float>(got), static_cast<float>(c.stored));
  }
}

// Page 5 has option buttons, so text arriving there must not reach the answer of that page or of
// an earlier one.
TEST(WizardFlowTest, TextOnAPageWithoutATextBoxStoresNothing) {
  WizardAnswers a;
  WizardFlow flow(a, false);
  GoTo(flow, 5);
  flow.TextChanged("99");
  EXPECT_EQ(a, WizardAnswers());
}

TEST(WizardFlowTest, TextBoxShowsTheAnswerInItsPageFormat) {
  WizardAnswers a;
  a.CurrentNW = 1250000;
  a.MonthlyIncome = 4321.6f;
  WizardFlow flow(a, false);
  // Indexed by page, 0 to 11. Ages show with a leading blank, and amounts are rounded and grouped,
  // so 4321.6 shows as "4,322". Pages without a text box give an empty string.
  const char* shown[] = {"", " 30", " 65", "1,250,000", "4,322", "", "0", "", "", "", "", ""};
  for (int page = 0; page <= 11; ++page, flow.Next()) EXPECT_EQ(flow.TextBoxText(), shown[page]) << page;
}

TEST(WizardFlowTest, OptionButtonsSetAndShowTheirAnswer) {
  struct Case {
    int page;
    int button;
    // A pointer to member lets each row name the answer it expects to change.
    int32_t WizardAnswers::*field;
    int32_t value;
  };
  // The stored value is not the button's number on each page: Risk stores 1 to 3, MedicalInflation
  // 1 for the first button and 0 for the second, and SSCount one less than the button's place.
  const Case cases[] = {
      {5, cmd::kWizardOption1, &WizardAnswers::Risk, 1},
      {5, cmd::kWizardOption3, &WizardAnswers::Risk, 3},
      {7, cmd::kWizardOption1, &WizardAnswers::MedicalInflation, 1},
      {7, cmd::kWizardOption2, &WizardAnswers::MedicalInflation, 0},
      {8, cmd::kWizardOption1, &WizardAnswers::SSCount, 0},
      {8, cmd::kWizardOption3, &WizardAnswers::SSCount, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " " + std::to_string(c.button));
    WizardAnswers a;
    WizardFlow flow(a, false);
    GoTo(flow, c.page);
    flow.OptionClicked(c.button);
    EXPECT_EQ(a.*c.field, c.value);
    // Read back from the stored answer, so this checks that setting and showing agree.
    EXPECT_EQ(flow.CheckedOption(), c.button);
  }
  WizardAnswers a;
  WizardFlow flow(a, false);
  GoTo(flow, 7);
  // A button the page doesn't have is ignored, leaving both the answer and the checked button as
  // they were.
  flow.OptionClicked(cmd::kWizardOption3);
  EXPECT_EQ(a.MedicalInflation, 1) << "page 7 has no third button";
  EXPECT_EQ(flow.CheckedOption(), cmd::kWizardOption1) << "the start answer is Yes";
}

TEST(WizardFlowTest, CancelRestoresEveryAnswerTheListsIncluded) {
  WizardAnswers a;
  a.AgeNow = 44;  // an answer kept from an earlier run
  // Copied before the flow is made. Cancel must return to these values and not to the defaults, so
  // AgeNow goes back to 44 and not to 30.
  const WizardAnswers before = a;
  WizardFlow flow(a, false);
  GoTo(flow, 1);
  flow.TextChanged("50");
  GoTo(flow, 4);
  flow.TextChanged("9,000");
  GoTo(flow, 5);
  flow.OptionClicked(cmd::kWizardOption3);
  GoTo(flow, 9);
  MemoryGrid grid;
  flow.FillGrid(grid);
  flow.GridMenu(2, 1, grid);
  GoTo(flow, 10);
  MemoryGrid expenses;
  flow.FillGrid(expenses);
  expenses.PutCell(3, 1, "Roof");
  // PutCell changes only the grid. The list in the answers follows when GridChanged is called.
  flow.GridChanged(expenses);
  // Without a real change here, the comparison after Cancel would prove nothing.
  ASSERT_NE(a, before);

  flow.Cancel();
  EXPECT_EQ(a, before);
}

TEST(WizardFlowTest, GoingBackAndForthRebuildsTheGridFromTheStoredList) {
  WizardAnswers a;
  WizardFlow flow(a, false);
  GoTo(flow, 9);
  {
    MemoryGrid grid;
    flow.FillGrid(grid);
    flow.GridMenu(1, 1, grid);  // Clear Row on row 1
    grid.PutCell(3, 1, "Bonus, late");
    grid.PutCell(3, 2, "68");
    grid.PutCell(3, 3, "12,500");
    // Stores the whole grid at once. This grid ends with the block, so the next visit can get its
    // rows only from the stored list.
    flow.GridChanged(grid);
  }
  flow.Prev();
  EXPECT_EQ(flow.Page(), 8);
  flow.Next();
  MemoryGrid shown;
  flow.FillGrid(shown);
  EXPECT_EQ(shown.GetCell(1, 1), "");
  EXPECT_EQ(shown.GetCell(2, 1), "House Sale");
  EXPECT_EQ(shown.GetCell(2, 3), "150,000");
  // Showing the list drops the comma from a description, while the amount gets its grouping comma
  // again.
  EXPECT_EQ(shown.GetCell(3, 1), "Bonus late");
  EXPECT_EQ(shown.GetCell(3, 3), "12,500");
  EXPECT_EQ(a.LumpExpense, WizardAnswers().LumpExpense) << "page 9 edits only the incomes";
}

TEST(WizardFlowTest, ResetWizardRestoresTheStartValues) {
  WizardAnswers a;
  a.Risk = 3;
  // An empty list is padded to the fixed length too, so this differs from the start list in
  // content only.
  a.LumpIncome = FixedOneTimeList("");
  ResetWizard(a);
  EXPECT_EQ(a.AgeNow, 30);
  EXPECT_EQ(a.RetAge, 65);
  EXPECT_EQ(a.CurrentNW, 25000);
  EXPECT_EQ(a.MonthlyIncome, 4000.0f);
  EXPECT_EQ(a.Risk, 2);
  EXPECT_EQ(a.RetWork, 0.0f);
  EXPECT_EQ(a.MedicalInflation, 1);
  EXPECT_EQ(a.SSCount, 1);
  // The two entries take 27 + 24 = 51 characters, and 949 blanks make up the fixed 1000. The start
  // lists have no third entry and no grouping commas, unlike lists written back from a grid.
  EXPECT_EQ(a.LumpIncome, "Inheritance:::65:::25000;;;House Sale:::70:::150000" + std::string(949, ' '));
  // Here the entries take 23 + 19 = 42 characters, so 958 blanks follow.
  EXPECT_EQ(a.LumpExpense, "Wedding:::70:::20000;;;Travel:::75:::10000" + std::string(958, ' '));
}

TEST(WizardInputsTest, SummaryListsTheAnswersWithTheirLabels) {
  WizardAnswers a;
  // An amount with cents shows that the summary prints the stored value, where the text box would
  // round it to whole units.
  a.MonthlyIncome = 1234.56f;
  ScriptedDialogs dialogs;
  ShowWizardInputs(a, dialogs);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Wizard Input Values");
  EXPECT_EQ(dialogs.messages[0].style, 8256);
  // The lists are made readable: each ":::" becomes three blanks, ";;;" becomes " + ", and the
  // padding at the end is gone. The tabs and blanks after the labels are part of the expected
  // text.
  EXPECT_EQ(dialogs.messages[0].text,
            "Age Now:      \t 30\r\n"
            "Age Ret:     \t 65\r\n"
            "Current NW:  \t 25000\r\n"
            "Monthly Inc: \t 1234.56\r\n"
            "Risk:        \t\t 2\r\n"
            "Ret Work:    \t 0\r\n"
            "Ret SSCount: \t 1\r\n"
            "Ret Lump INC:\tInheritance   65   25000 + House Sale   70   150000\r\n"
            "Ret Lump EXP:\tWedding   70   20000 + Travel   75   10000\r\n");
}

}  // namespace
}  // namespace fundscape
