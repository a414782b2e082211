// SPDX-License-Identifier: GPL-3.0-or-later
// The two projections as they were written before the seam, frozen, to compare
// the old and the new code paths on the same records.
#pragma once

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "model/advanced_inputs.h"
#include "model/number_text.h"
#include "model/plan_records.h"

namespace fundscape::legacy_basic {


namespace detail {

inline int32_t LimitAge(int32_t age) { return age < 1 ? 1 : (age > kLastAge ? kLastAge : age); }

}  // namespace detail
using namespace detail;

inline void CalculateBasic(BasicPlanRecord& B) {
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

}  // namespace fundscape::legacy_basic

namespace fundscape::legacy_advanced {


namespace detail {

// double to float as the hardware rounds it, without undefined behaviour for
// values beyond float's range: up to half a step above the largest float a
// value still rounds to it, from there on it overflows to infinity.
inline float ToFloat(double v) {
  constexpr float kMax = std::numeric_limits<float>::max();
  constexpr double kOverflow = 0x1.ffffffp+127;  // halfway from kMax to 2^128
  if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
  if (v >= kOverflow) return std::numeric_limits<float>::infinity();
  if (v <= -kOverflow) return -std::numeric_limits<float>::infinity();
  if (v > kMax) return kMax;
  if (v < -kMax) return -kMax;
  return static_cast<float>(v);
}

template <std::size_t N>
std::string_view Text(const char (&f)[N]) {
  std::size_t n = 0;
  while (n < N && f[n] != '\0') ++n;
  return {f, n};
}

// Number of a value field with its commas removed, without a heap string.
template <std::size_t N>
double NumberMS(const char (&f)[N]) {
  char buf[N];
  std::size_t n = 0;
  for (std::size_t i = 0; i < N && f[i] != '\0'; ++i)
    if (f[i] != ',') buf[n++] = f[i];
  return TextToNumber(std::string_view(buf, n));
}

// The current age needs the row before it; a retirement age of 0 is a row like any other.
inline int32_t LimitAge(int32_t age, int32_t lowest) { return age < lowest ? lowest : (age > kLastAge ? kLastAge : age); }

// Carried columns in fill order: the three rates, then the five monthly amounts.
enum Carried { kInt, kInf, kAltInf, kSoc, kWrk, kOth, kExp, kAlt, kCarried };

// What the later steps need of one line, read once.
struct LineValues {
  bool inTable;     // its age rounds into 0..100
  int32_t row;      // round(age): lump-sum row
  int32_t last;     // round(age - 1): last row before the line's values apply
  uint16_t given;   // bit per Carried column, plus the two lump sums
  float carried[kCarried];
  double lumpInc;
  double lumpExp;
};
constexpr uint16_t kLumpIncBit = 1u << kCarried;
constexpr uint16_t kLumpExpBit = 1u << (kCarried + 1);

inline LineValues ReadLine(const PlanLine& L) {
  LineValues v{};
  const double age = LineAgeNumber(L);
  v.row = RoundToInt(age);
  v.inTable = std::isfinite(age) && v.row >= 0 && v.row <= kLastAge;
  v.last = RoundToInt(age - 1);
  const auto carry = [&](Carried c, const auto& field, bool removeCommas) {
    if (!TextGiven(field)) return;
    v.given = static_cast<uint16_t>(v.given | (1u << c));
    v.carried[c] = ToFloat(removeCommas ? NumberMS(field) : TextToNumber(Text(field)));
  };
  carry(kInt, L.IntPct, false);
  carry(kInf, L.InfPct, false);
  carry(kAltInf, L.AltInfPct, false);
  carry(kSoc, L.SocSec, true);
  carry(kWrk, L.Work, true);
  carry(kOth, L.Other, true);
  carry(kExp, L.Exp, true);
  carry(kAlt, L.AltExp, true);
  if (TextGiven(L.LumpInc)) {
    v.given |= kLumpIncBit;
    v.lumpInc = NumberMS(L.LumpInc);
  }
  if (TextGiven(L.LumpExp)) {
    v.given |= kLumpExpBit;
    v.lumpExp = NumberMS(L.LumpExp);
  }
  return v;
}

// The carry-forward fill: each row gets the value of the last line (in sorted
// order) whose values apply from that row on, 0 before the first one.
template <class Put>
void Fill(const LineValues* const (&sorted)[kLineCount], Carried c, Put put) {
  int next = 0;
  float v = 0;
  const uint16_t bit = static_cast<uint16_t>(1u << c);
  for (int i = 1; i < kLineCount; ++i) {
    const LineValues& L = *sorted[i];
    if (!L.inTable || !(L.given & bit)) continue;
    const int last = L.last;
    for (int y = next < 0 ? 0 : next; y <= last; ++y) put(y, v);
    v = L.carried[c];
    next = last + 1;
  }
  for (int y = next < 0 ? 0 : next; y <= kLastAge; ++y) put(y, v);
}

}  // namespace detail
using namespace detail;

inline void CalculateAdvanced(AdvancedPlanRecord& A) {
  std::memset(static_cast<void*>(A.Years), 0, sizeof A.Years);
  int32_t retAge = 100;
  int32_t ageNow = 20;
  double currentNW = 0;

  // Special lines count in index order before sorting, line 0 included.
  for (int w = 0; w < kLineCount; ++w) {
    A.Years[w].Age = w;
    const PlanLine& L = A.Lines[w];
    if (IsRetirementLine(L)) {
      retAge = LimitAge(RoundToInt(LineAgeNumber(L)), 0);
    } else if (IsCurrentAgeLine(L)) {
      ageNow = LimitAge(RoundToInt(LineAgeNumber(L)), 1);
      currentNW = NumberMS(L.LumpInc);
    }
  }
  A.RetAge = retAge;
  A.AgeNow = ageNow;
  A.CurrentNW = currentNW;

  // The working copy: lines 1..100 read once and put in the exchange sort's order.
  LineValues values[kLineCount];
  int32_t keys[kLineCount];
  keys[0] = 0;
  values[0] = LineValues{};
  for (int i = 1; i < kLineCount; ++i) {
    values[i] = ReadLine(A.Lines[i]);
    keys[i] = values[i].row == 0 ? kNoZeroYear : values[i].row;
  }
  int order[kLineCount];
  ExchangeOrder(keys, order);
  const LineValues* sorted[kLineCount];
  for (int i = 0; i < kLineCount; ++i) sorted[i] = &values[order[i]];

  AdvancedYear* Y = A.Years;
  Y[ageNow - 1].EndNW = currentNW;
  int32_t zeroYear = kNoZeroYear;
  double principal = currentNW;
  double interest = 0;

  Fill(sorted, kInt, [Y](int y, float v) { Y[y].IntPct = v; });
  Fill(sorted, kInf, [Y](int y, float v) { Y[y].InfPct = v; });
  Fill(sorted, kAltInf, [Y](int y, float v) { Y[y].AltInfPct = v; });

  Y[ageNow].InfFactor = 1;
  Y[ageNow].AltInfFactor = 1;
  for (int y = ageNow + 1; y <= kLastAge; ++y) {
    Y[y].InfFactor = (1 + Y[y].InfPct / 100) * Y[y - 1].InfFactor;
    Y[y].AltInfFactor = (1 + Y[y].AltInfPct / 100) * Y[y - 1].AltInfFactor;
  }

  for (int i = 1; i < kLineCount; ++i) {
    const LineValues& L = *sorted[i];
    if (!L.inTable || !(L.given & kLumpIncBit)) continue;
    const int a = L.row;
    if (ageNow < a) {
      Y[a].nyLmpI = L.lumpInc;
      Y[a].tyLmpI = Y[a].InfFactor * L.lumpInc;
    }
  }

  Fill(sorted, kSoc, [Y](int y, float v) {
    const double f = Y[y].InfFactor, nm = v, ny = 12 * nm;
    Y[y].nmSoc = nm, Y[y].nySoc = ny, Y[y].tmSoc = f * nm, Y[y].tySoc = f * ny;
  });
  Fill(sorted, kWrk, [Y](int y, float v) {
    const double f = Y[y].InfFactor, nm = v, ny = 12 * nm;
    Y[y].nmWrk = nm, Y[y].nyWrk = ny, Y[y].tmWrk = f * nm, Y[y].tyWrk = f * ny;
  });
  Fill(sorted, kOth, [Y](int y, float v) {
    const double f = Y[y].InfFactor, nm = v, ny = 12 * nm;
    Y[y].nmOth = nm, Y[y].nyOth = ny, Y[y].tmOth = f * nm, Y[y].tyOth = f * ny;
  });
  Fill(sorted, kExp, [Y](int y, float v) {
    const double f = Y[y].InfFactor, nm = v, ny = 12 * nm;
    Y[y].nmExp = nm, Y[y].nyExp = ny, Y[y].tmExp = f * nm, Y[y].tyExp = f * ny;
  });
  Fill(sorted, kAlt, [Y](int y, float v) {
    const double f = Y[y].AltInfFactor, nm = v, ny = 12 * nm;
    Y[y].nmAlt = nm, Y[y].nyAlt = ny, Y[y].tmAlt = f * nm, Y[y].tyAlt = f * ny;
  });

  for (int i = 1; i < kLineCount; ++i) {
    const LineValues& L = *sorted[i];
    if (!L.inTable || !(L.given & kLumpExpBit)) continue;
    const int a = L.row;
    Y[a].nyLmpE = L.lumpExp;
    Y[a].tyLmpE = Y[a].InfFactor * L.lumpExp;
  }

  for (int y = ageNow; y <= kLastAge; ++y) {
    AdvancedYear& R = Y[y];
    const double startNW = Y[y - 1].EndNW;
    R.StartNW = startNW;
    const double nyTotExp = R.nyAlt + R.nyExp + R.nyLmpE;
    const double tyTotExp = R.tyAlt + R.tyExp + R.tyLmpE;
    R.nyTotExp = nyTotExp;
    R.tyTotExp = tyTotExp;
    const double intPct = R.IntPct;
    R.nyTotInc = intPct * startNW / 100 + (R.nyWrk + R.nySoc + R.nyOth + R.nyLmpI);
    const double tyTotInc =
        intPct * startNW / 100 + (1 + intPct / 100) * (R.tyWrk + R.tySoc + R.tyOth + R.tyLmpI);
    R.tyTotInc = tyTotInc;
    if (y < retAge) {
      principal += R.tyWrk + R.tySoc + R.tyOth + R.tyLmpI;
      interest += intPct * (startNW + R.tySoc + R.tyWrk + R.tyOth + R.tyLmpI) / 100;
    }
    const double end = tyTotInc + startNW - tyTotExp;
    const double endNW = end > 0 ? end : 0.0;  // NaN counts as nothing left
    R.EndNW = endNW;
    R.DrawPct = (tyTotInc - tyTotExp) * 100 / startNW;
    if (zeroYear == kNoZeroYear && endNW == 0) zeroYear = y;
  }
  A.Principal = principal;
  A.Interest = interest;
  A.ZeroYear = zeroYear;
}

}  // namespace fundscape::legacy_advanced
