// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/basic_calc.h"

#include <cmath>
#include <cstring>

namespace fundscape {

namespace {

int32_t LimitAge(int32_t age) { return age < 1 ? 1 : (age > kLastAge ? kLastAge : age); }

}  // namespace

void CalculateBasic(BasicPlanRecord& B) {
  // A record from a file may hold any ages; both index the table.
  const int32_t ageNow = LimitAge(B.AgeNow);
  const int32_t retAge = LimitAge(B.RetAge);
  B.AgeNow = ageNow;
  B.RetAge = retAge;

  const double p = B.PreInflation / 100.0;
  const double q = B.RetInflation / 100.0;
  const int n = retAge - ageNow - 1;
  const double growth = std::pow(1.0 + p, n);
  const double incomeThen = growth * B.RetIncome;
  const double expensesThen = growth * B.RetExpenses;
  B.RetIncomeThen = incomeThen;
  B.RetExpensesThen = expensesThen;

  std::memset(static_cast<void*>(B.Years), 0, sizeof B.Years);
  B.PreIncomeTotal = 0;
  B.PreInterestTotal = 0;
  B.Interest = 0;
  int32_t zeroYear = kNoZeroYear;

  const int32_t useFixed = B.UseFixedNW;
  if (useFixed == 1)
    B.Years[retAge - 1].EndNW = B.RetFixedNW;
  else if (useFixed == 0)
    B.Years[ageNow - 1].EndNW = B.CurrentNW;
  double principal = B.CurrentNW;
  double interest = 0;

  const double preSavings = B.PreSavings;
  const double preInterest = B.PreInterest;
  const double preInflation = B.PreInflation;
  const double retInterest = B.RetInterest;
  const double retInflation = B.RetInflation;
  const int32_t s = useFixed != 0 ? retAge : ageNow;

  double startNW = B.Years[s - 1].EndNW;
  // The yearly growth powers, carried in extended precision: far more exact
  // than a double power per row, and without a pow() call per row.
  const long double growP = 1.0 + p;
  const long double growQ = 1.0 + q;
  long double powP = 1;  // (1 + p)^(a - AgeNow); the pre-retirement rows start at AgeNow
  long double powQ = 1;  // (1 + q)^(a - RetAge)
  for (int k = (s > retAge ? s : retAge) - retAge; k > 0; --k) powQ *= growQ;
  for (int a = s; a <= kLastAge; ++a) {
    BasicYear& Y = B.Years[a];
    Y.StartNW = startNW;
    double totalInc;
    double totalExp;
    if (a < retAge) {
      const double monthlyInc = preSavings * static_cast<double>(powP);
      powP *= growP;
      const double yearlyInc = monthlyInc * 12;
      const double intAmt = preInterest * (yearlyInc + startNW) / 100;
      totalInc = intAmt + yearlyInc;
      Y.MonthlyInc = monthlyInc;
      Y.YearlyInc = yearlyInc;
      Y.IntPct = preInterest;
      Y.IntAmt = intAmt;
      Y.TotalInc = totalInc;
      Y.MonthlyExp = 0;
      Y.YearlyExp = 0;
      Y.InfAmt = 0;
      totalExp = 0;
      Y.TotalExp = 0;
      Y.InfPct = preInflation;
      principal += yearlyInc;
      interest += intAmt;
    } else {
      const long double powQNext = powQ * growQ;
      const double monthlyInc = incomeThen * static_cast<double>(powQNext);
      const double yearlyInc = monthlyInc * 12;
      const double intAmt = (yearlyInc + startNW) * (retInterest / 100);
      totalInc = intAmt + yearlyInc;
      const double monthlyExp = expensesThen * static_cast<double>(powQ);
      powQ = powQNext;
      const double yearlyExp = monthlyExp * 12;
      const double infAmt = q * yearlyExp;
      totalExp = infAmt + yearlyExp;
      Y.MonthlyInc = monthlyInc;
      Y.YearlyInc = yearlyInc;
      Y.IntPct = retInterest;
      Y.IntAmt = intAmt;
      Y.TotalInc = totalInc;
      Y.MonthlyExp = monthlyExp;
      Y.YearlyExp = yearlyExp;
      Y.InfPct = retInflation;
      Y.InfAmt = infAmt;
      Y.TotalExp = totalExp;
    }
    const double end = totalInc + startNW - totalExp;
    const double endNW = end > 0 ? end : 0.0;  // NaN counts as nothing left
    Y.EndNW = endNW;
    if (zeroYear == kNoZeroYear && endNW == 0) zeroYear = a;
    Y.DrawPct = (totalInc - totalExp) * 100 / startNW;
    startNW = endNW;
  }
  B.Principal = principal;
  B.Interest = interest;
  B.ZeroYear = zeroYear;
}

}  // namespace fundscape
