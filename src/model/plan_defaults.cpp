// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/plan_defaults.h"

#include <cstring>

namespace fundscape {

// Fills plan records with starting values: a new plan's defaults and two example Advanced Plans.
// Each function sets its whole record to zero before storing anything, so results and year tables
// stay zero until a projection fills them. The Advanced Plans are kept as tables of grid text,
// which StoreExample copies line by line through StoreLine.
void ResetBasic(BasicPlanRecord& B) {
  std::memset(&B, 0, sizeof B);
  B.AgeNow = 30;
  B.RetAge = 65;
  B.CurrentNW = 25000;
  B.PreSavings = 500;
  B.PreInterest = 5.0;
  B.PreInflation = 2.0;
  B.RetFixedNW = 1000000;
  B.UseFixedNW = 0;
  B.RetIncome = 1000;
  B.RetExpenses = 3000;
  B.RetInterest = 4.0;
  B.RetInflation = 2.0;
  B.ChangedFlag = 0;
}

namespace {

// One example line in grid column order: Desc, Age, Int%, Inf%, Alt Inf%,
// Lump Sum income, SocSec, Work, Other, Lump Sum expense, Exp, Alt Exp.
struct ExampleLine {
  const char* fields[12];
};

void StoreLine(PlanLine& L, const ExampleLine& e) {
  StoreText(L.Desc, e.fields[0]);
  StoreText(L.Age, e.fields[1]);
  StoreText(L.IntPct, e.fields[2]);
  StoreText(L.InfPct, e.fields[3]);
  StoreText(L.AltInfPct, e.fields[4]);
  StoreText(L.LumpInc, e.fields[5]);
  StoreText(L.SocSec, e.fields[6]);
  StoreText(L.Work, e.fields[7]);
  StoreText(L.Other, e.fields[8]);
  StoreText(L.LumpExp, e.fields[9]);
  StoreText(L.Exp, e.fields[10]);
  StoreText(L.AltExp, e.fields[11]);
}

template <std::size_t N>
void StoreExample(AdvancedPlanRecord& A, const ExampleLine (&lines)[N]) {
  // StoreText leaves the bytes after the NUL as they were, so this clearing is what makes them the
  // same whatever the record held before.
  std::memset(&A, 0, sizeof A);
  for (std::size_t i = 0; i < N; ++i) StoreLine(A.Lines[i + 1], lines[i]);
}

const ExampleLine kDefaultPlan[] = {
    {{"Current Age", "30", "5.0", "2.0", "2.0", "25000", "", "500", "", "", "", ""}},
    {{"Retirement", "65", "4.0", "2.0", "2.0", "", "", "1000", "", "", "3000", ""}},
};

// A "0" ends an amount where a blank lets it run on: the other income of 50 from age 65 stops at
// 70.
const ExampleLine kExample2[] = {
    {{"Current Age", "30", "6.0", "4.0", "3.0", "50000", "", "500", "", "", "", ""}},
    {{"Family Trip", "45", "", "", "", "", "", "", "", "15000", "", ""}},
    {{"Retirement", "65", "6.0", "3.0", "4.0", "", "1200", "300", "50", "", "3500", ""}},
    {{"Nursing Care", "65", "", "", "", "", "", "", "", "", "", "500"}},
    {{"Wedding Plans", "68", "", "", "", "", "", "", "", "40000", "", ""}},
    {{"European Tour", "70", "", "", "", "", "1400", "", "0", "15000", "", ""}},
    {{"House Sale", "75", "", "", "", "75000", "", "0", "", "", "2500", ""}},
    {{"SocSec", "80", "", "", "", "", "1600", "", "", "", "", ""}},
};

}  // namespace

void ResetAdvanced(AdvancedPlanRecord& A) { StoreExample(A, kDefaultPlan); }

// Shares its table with ResetAdvanced, so an edit there changes both.
void Example1(AdvancedPlanRecord& A) { StoreExample(A, kDefaultPlan); }

void Example2(AdvancedPlanRecord& A) { StoreExample(A, kExample2); }

}  // namespace fundscape
