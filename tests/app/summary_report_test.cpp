// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/summary_report.h"

#include <gtest/gtest.h>

#include "model/basic_calc.h"
#include "model/plan_defaults.h"
#include "../platform/scripted_dialogs.h"

namespace fundscape {
namespace {

// The length test must come first: for a text shorter than the tail the unsigned subtraction would
// wrap, and compare would throw for a position past the end.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A freshly opened default plan: projected, saved copies taken.
class SummaryTest : public ::testing::Test {
 protected:
  // The copies are taken after the calculation; taken earlier, they would lack the projected
  // values and an untouched plan could count as changed. ChangesShowInBothForms also calls this
  // directly to start each case afresh.
  void SetUp() override {
    ResetBasic(state.B);
    ResetAdvanced(state.A);
    CalculateBasic(state.B);
    state.tempB = state.B;
    state.tempA = state.A;
  }
  // `fileChanged` is what the report's callback answers. Messages pile up over repeated calls, so
  // the text returned is that of the latest one.
  std::string Show(int fileChanged) {
    SummaryReport(state, dialogs, [fileChanged] { return fileChanged; });
    return dialogs.messages.back().text;
  }

  AppState state;
  ScriptedDialogs dialogs;
};

TEST_F(SummaryTest, BasicFormListsEveryInput) {
  BasicPlanRecord& B = state.B;
  B.AgeNow = 30;
  B.RetAge = 65;
  B.CurrentNW = 25000;
  B.PreSavings = 500;
  B.PreInterest = 5;
  B.PreInflation = 2.5;
  B.RetFixedNW = 1000000;
  B.UseFixedNW = 0;
  B.RetIncome = 1000;
  // Fractions appear as they are, here 2004.123, with neither rounding to cents nor a thousands
  // comma.
  B.RetIncomeThen = 2004.123;
  B.RetExpenses = 3000;
  // A minus sign takes the place of the second blank after the colon, so this line reads "Then:
  // -0.5" while positive amounts follow two blanks.
  B.RetExpensesThen = -0.5;
  B.RetInterest = 4;
  B.RetInflation = 2;
  B.ZeroYear = 999;
  B.PreIncomeTotal = 0;
  B.PreInterestTotal = 0;
  // Copied again after the edits; otherwise the last lines would report tempB as different from B.
  state.tempB = B;
  const std::string text = Show(0);
  EXPECT_EQ(text,
            "Basic Plan Information\r\n"
            "-----------------\r\n"
            "Age Now:  30\r\n"
            "Ret Age:  65\r\n"
            "Current NW:  25000\r\n"
            "Pre Savings:  500\r\n"
            "Pre Interest:  5\r\n"
            "Pre Inflation:  2.5\r\n"
            "Ret Fixed NW:  1000000\r\n"
            "Use Fixed NW:  0\r\n"
            "Ret Income:  1000\r\n"
            "Ret Income Then:  2004.123\r\n"
            "Ret Expenses:  3000\r\n"
            "Ret Expenses Then: -0.5\r\n"
            "Ret Interest:  4\r\n"
            "Ret Inflation:  2\r\n"
            "Zero Year:  999\r\n"
            "Pre Income Total:  0\r\n"
            "Pre Interest Total:  0\r\n"
            "\r\n"
            "FileChanged: No\r\n"
            "tempB <> B:  0\r\n"
            "tempA <> A:  0");
  EXPECT_EQ(dialogs.messages.back().title, "Basic Plan Inputs");
  EXPECT_EQ(dialogs.messages.back().style, 8256);
}

TEST_F(SummaryTest, UnchangedFreshPlanEndsWithNoChanges) {
  const std::string text = Show(0);
  EXPECT_TRUE(EndsWith(text, "\r\nFileChanged: No\r\ntempB <> B:  0\r\ntempA <> A:  0")) << text;
}

TEST_F(SummaryTest, ChangesShowInBothForms) {
  struct Case {
    const char* name;
    // 1 asks for the Basic form, 0 for the Advanced one.
    int basicCalc;
    int fileChanged;
    int changedFlag;
    // `editB` changes the record before the report is called, `editA` while the report's callback
    // runs.
    bool editB, editA;
    const char* tail;
  };
  // The Basic form words a change as Yes or No, the Advanced form as 1 or 0, and there the label
  // reads "tempD <> D". Either the callback's answer or a nonzero flag makes the plan count as
  // changed: flag 3 with answer 0 still gives Yes.
  const Case cases[] = {
      {"basic, FileChanged", 1, 1, 0, true, false,
       "FileChanged: Yes\r\ntempB <> B:  1\r\ntempA <> A:  0"},
      {"basic, flag only", 1, 0, 3, false, false,
       "FileChanged: Yes\r\ntempB <> B:  1\r\ntempA <> A:  0"},
      {"basic, grid edit", 1, 1, 0, false, true,
       "FileChanged: Yes\r\ntempB <> B:  0\r\ntempA <> A:  1"},
      {"advanced, unchanged", 0, 0, 0, false, false,
       "Advanced Plan Information\r\n-----------------\r\n\r\nFileChanged:  0\r\n"
       "tempD <> D:  0\r\ntempA <> A:  0"},
      {"advanced, changed", 0, 1, 0, true, true,
       "Advanced Plan Information\r\n-----------------\r\n\r\nFileChanged:  1\r\n"
       "tempD <> D:  1\r\ntempA <> A:  1"},
      {"advanced, flag only", 0, 0, 1, false, false,
       "\r\nFileChanged:  1\r\ntempD <> D:  1\r\ntempA <> A:  0"},
  };
  for (const Case& c : cases) {
    // Resets both records and their copies, so an edit of the case before does not leak into this
    // one. The settings are not reset, which is why BasicCalc is set in each pass.
    SetUp();
    state.settings.BasicCalc = c.basicCalc;
    state.B.ChangedFlag = c.changedFlag;  // a flag set in the record also differs from the copy
    if (c.editB) state.B.PreSavings = 600;
    // A grid edit reaches the record only when FileChanged reads the grid.
    SummaryReport(state, dialogs, [this, &c] {
      // The expected "tempA <> A:  1" appears only if the report calls this before it compares the
      // records.
      if (c.editA) StoreText(state.A.Lines[1].Desc, "edited");
      return c.fileChanged;
    });
    EXPECT_TRUE(EndsWith(dialogs.messages.back().text, c.tail)) << c.name << "\n" << dialogs.messages.back().text;
  }
}

}  // namespace
}  // namespace fundscape

namespace fundscape {
namespace {

TEST_F(SummaryTest, TheSuccessLinesFollowWhileTheSuccessRateIsOn) {
  // The lines are filled in while the setting is still off, so the first check shows that the
  // setting decides, not whether there are lines.
  state.successLines = {"Success 91% (76\u201397%) \u00B7 33 historical windows", "Spending at 90%: $3,120/mo today"};
  const std::string off = Show(0);
  EXPECT_TRUE(EndsWith(off, "tempA <> A:  0")) << off;
  state.settings.success.Show = 1;
  // Both forms put a blank line after the comparison and then the two lines, separated by a line
  // end but with none after the last.
  for (int basic : {1, 0}) {
    state.settings.BasicCalc = basic;
    EXPECT_TRUE(EndsWith(Show(0), "tempA <> A:  0\r\n\r\n" + state.successLines[0] + "\r\n" + state.successLines[1]));
  }
}

}  // namespace
}  // namespace fundscape
