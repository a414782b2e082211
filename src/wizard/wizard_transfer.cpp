// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/wizard_transfer.h"

#include <string_view>

#include "grid/grid_cells.h"
#include "model/basic_inputs.h"
#include "model/number_text.h"
#include "wizard/one_time_list.h"
#include "wizard/risk_settings.h"
#include "wizard/wizard_answers.h"

namespace fundscape {

namespace {

// Advanced Plan grid columns.
constexpr int kColDesc = 1;
constexpr int kColAge = 2;
constexpr int kColInt = 3;
constexpr int kColInf = 4;
constexpr int kColAltInf = 5;
// Shared by the current net worth in row 1 and the one-time incomes from row 3 on.
constexpr int kColIncomeLump = 6;
constexpr int kColSocSec = 7;
constexpr int kColWork = 8;
constexpr int kColExpenseLump = 10;
constexpr int kColExp = 11;
constexpr int kColAltExp = 12;

constexpr std::string_view kRateCell = " ###,###,##0.0";
// The leading space belongs to the picture; the Basic panel's texts use the same money picture
// without it.
constexpr std::string_view kMoneyCell = " ###,###,##0";

// Writes one kind of one-time entries from `row` on; returns the next free row.
int PutOneTime(std::string_view list, int amountCol, int row, GridCells& grid) {
  for (const OneTimeEntry& e : OneTimeEntries(list)) {
    // Skipped before the row advances, so an entry without a description leaves no gap in the
    // grid.
    if (e.description.empty()) continue;
    grid.PutCell(row, kColDesc, e.description);
    grid.PutCell(row, kColAge, PlainNumberText(TextToNumber(e.age)));
    grid.PutCell(row, amountCol, FormatPicture(TextToNumber(e.amount), kMoneyCell));
    ++row;
  }
  return row;
}

}  // namespace

void TransferBasic(const WizardAnswers& a, const RiskSettings& risk, BasicPanelTexts& panel) {
  const int r = a.Risk;
  const float s = a.MonthlyIncome;
  panel.AgeNow = PlainNumberText(a.AgeNow);
  panel.RetAge = PlainNumberText(a.RetAge);
  panel.CurrentNW = FormatPicture(a.CurrentNW, "###,###,##0");
  // A share of monthly income: with the built-in Typical row and 4000 a month, 0.10 * 4000 gives
  // 400.
  panel.PreSavings = FormatPicture(risk.Value(r, kSavedShareField) * s, "###,###,##0");
  // Copied as stored, padding included, so the built-in "5.0" arrives as "5.0  "; the advanced
  // transfer formats the number instead.
  panel.PreInterest = risk.Field(r, kPreInterestField);
  panel.PreInflation = risk.Field(r, kPreInflationField);
  panel.RetInterest = risk.Field(r, kRetInterestField);
  panel.RetInflation = risk.Field(r, kRetInflationField);
  // The amount for one person; SSCount plays no part here, while TransferAdvanced multiplies by
  // it.
  panel.RetIncome = risk.Field(r, kSocSecField);
  panel.RetExpenses = FormatPicture(risk.Value(r, kExpenseShareField) * s, "###,###,##0");
}

void TransferAdvanced(const WizardAnswers& a, const RiskSettings& risk, GridCells& grid) {
  const int r = a.Risk;
  const float s = a.MonthlyIncome;
  auto rate = [&](int field) { return FormatPicture(risk.Value(r, field), kRateCell); };
  auto money = [](double value) { return FormatPicture(value, kMoneyCell); };

  // Needed because later steps do not write every cell: the second expense column depends on an
  // answer and the number of one-time rows varies, so old values could otherwise remain.
  grid.ClearAll();

  grid.PutCell(1, kColDesc, "Current Age");
  grid.PutCell(1, kColAge, PlainNumberText(a.AgeNow));
  grid.PutCell(1, kColInt, rate(kPreInterestField));
  grid.PutCell(1, kColInf, rate(kPreInflationField));
  grid.PutCell(1, kColAltInf, rate(kPreAltInflationField));
  grid.PutCell(1, kColIncomeLump, money(a.CurrentNW));
  grid.PutCell(1, kColWork, money(risk.Value(r, kSavedShareField) * s));

  grid.PutCell(2, kColDesc, "Retirement");
  grid.PutCell(2, kColAge, PlainNumberText(a.RetAge));
  grid.PutCell(2, kColInt, rate(kRetInterestField));
  grid.PutCell(2, kColInf, rate(kRetInflationField));
  grid.PutCell(2, kColAltInf, rate(kRetAltInflationField));
  // The stored amount is per person: 1000 in the built-in Typical row becomes 2000 for two people
  // and 0 for none.
  grid.PutCell(2, kColSocSec, money(risk.Value(r, kSocSecField) * static_cast<float>(a.SSCount)));
  grid.PutCell(2, kColWork, money(a.RetWork));
  const float expenses = risk.Value(r, kExpenseShareField) * s;
  const float medical = risk.Value(r, kMedicalShareField) * s;
  if (a.MedicalInflation == 1) {
    // Medical costs are a part of the expenses, so they are taken out here before getting their
    // own column, or they would count twice. With the built-in Typical row and 4000 a month, 3400
    // splits into 2800 and 600.
    grid.PutCell(2, kColExp, money(expenses - medical));
    grid.PutCell(2, kColAltExp, money(medical));
  } else {
    grid.PutCell(2, kColExp, money(expenses));
  }

  // Incomes start below the two fixed rows, and expenses continue at the first row left free. With
  // the two start entries in each list, incomes fill rows 3 and 4 and expenses rows 5 and 6.
  const int next = PutOneTime(a.LumpIncome, kColIncomeLump, 3, grid);
  PutOneTime(a.LumpExpense, kColExpenseLump, next, grid);
}

}  // namespace fundscape
