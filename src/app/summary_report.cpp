// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/summary_report.h"

#include "model/number_text.h"
#include "app/plan_files.h"

namespace fundscape {

namespace {

// Builds a plain-text summary of the plan on display and shows it in a message box. The text grows
// line by line in one string, with CRLF between lines and none after the last. SummaryReport first
// settles whether the plan changed, then SummaryReportText compares the live records with their
// temp copies and appends the success and comparison lines held in the state. That order matters,
// because the callback may update the records that are compared.
class Lines {
 public:
  void Add(const std::string& line) {
    // The flag, rather than a test for empty text, lets an empty first line still be followed by a
    // break.
    if (!first_) text_ += "\r\n";
    first_ = false;
    text_ += line;
  }
  void Add(const std::string& label, double value) { Add(label + PlainNumberText(value)); }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
  bool first_ = true;
};

}  // namespace

std::string SummaryReportText(const AppState& state, bool changed) {
  // 0 when the record matches its temp copy byte for byte, 1 otherwise, so it prints as a number.
  const int differsB = SameBytes(state.B, state.tempB) ? 0 : 1;
  const int differsA = SameBytes(state.A, state.tempA) ? 0 : 1;
  Lines out;
  if (state.settings.BasicCalc == 1) {
    const BasicPlanRecord& B = state.B;
    out.Add("Basic Plan Information");
    out.Add("-----------------");
    out.Add("Age Now: ", B.AgeNow);
    out.Add("Ret Age: ", B.RetAge);
    out.Add("Current NW: ", B.CurrentNW);
    out.Add("Pre Savings: ", B.PreSavings);
    out.Add("Pre Interest: ", B.PreInterest);
    out.Add("Pre Inflation: ", B.PreInflation);
    out.Add("Ret Fixed NW: ", B.RetFixedNW);
    out.Add("Use Fixed NW: ", B.UseFixedNW);
    out.Add("Ret Income: ", B.RetIncome);
    out.Add("Ret Income Then: ", B.RetIncomeThen);
    out.Add("Ret Expenses: ", B.RetExpenses);
    out.Add("Ret Expenses Then: ", B.RetExpensesThen);
    out.Add("Ret Interest: ", B.RetInterest);
    out.Add("Ret Inflation: ", B.RetInflation);
    out.Add("Zero Year: ", B.ZeroYear);
    out.Add("Pre Income Total: ", B.PreIncomeTotal);
    out.Add("Pre Interest Total: ", B.PreInterestTotal);
    out.Add("");
    out.Add(std::string("FileChanged: ") + (changed ? "Yes" : "No"));
    out.Add("tempB <> B: ", differsB);
  } else {
    out.Add("Advanced Plan Information");
    out.Add("-----------------");
    out.Add("");
    out.Add("FileChanged: ", changed ? 1 : 0);
    out.Add("tempD <> D: ", differsB);
  }
  out.Add("tempA <> A: ", differsA);
  // What the chart shows of the success rate, when it is on.
  if (state.settings.success.Show == 1 && !state.successLines.empty()) {
    out.Add("");
    for (const std::string& line : state.successLines) out.Add(line);
  }
  if (!state.comparisonLines.empty()) {
    out.Add("");
    for (const std::string& line : state.comparisonLines) out.Add(line);
  }
  return out.Take();
}

void SummaryReport(AppState& state, Dialogs& dialogs, const std::function<int()>& fileChanged) {
  // Must run before the flag and the records are read below. An empty callback counts as 0.
  const int fileChangedResult = fileChanged ? fileChanged() : 0;
  // A result other than 1 leaves the answer to ChangedFlag.
  const bool changed = fileChangedResult == 1 || state.B.ChangedFlag != 0;
  dialogs.MsgBoxX(SummaryReportText(state, changed), mb::kInfo, kSummaryTitle);
}

void SummaryReport(AppState& state, Dialogs& dialogs) {
  SummaryReport(state, dialogs, [&state] { return FileChanged(state); });
}

}  // namespace fundscape
