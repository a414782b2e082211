// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/projection.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "model/advanced_inputs.h"
#include "model/number_text.h"

namespace fundscape {

namespace {

// ---------------------------------------------------------------- Basic Plan

int32_t LimitBasicAge(int32_t age) { return age < 1 ? 1 : (age > kLastAge ? kLastAge : age); }

// The one Basic projection. Real carries the running inflation products: long
// double for the record (as exact as the powers it stands for), double for a
// path. growth is the factor that takes the retirement income and expenses to
// dollars of the year before retirement.
template <class Real, bool kRecord, bool kSlope>
void BasicYears(const PreparedBasic& P, const RatePath& R, int last, double k, double growth, BasicYear* Y,
                const PathOutput* out, double& principalOut, double& interestOut, int32_t& zeroYearOut,
                ExpenseRule* rule = nullptr) {
  const int32_t ageNow = P.ageNow;
  const int32_t retAge = P.retAge;
  const int32_t s = P.firstAge;
  const double incomeThen = growth * P.retIncome;
  const double expensesThen = growth * (P.retExpenses * k);
  const double slopeExpThen = growth * P.retExpenses;
  double principal = P.currentNW;
  double interest = 0;
  int32_t zeroYear = kNoZeroYear;
  double startNW = P.startNW;
  double deflator = 1;
  double slope = 0;
  double rawStart = P.startNW;
  Real powP = 1;  // product of 1 + inflation over the years AgeNow+1 .. a
  Real powE = 1;  // over RetAge+1 .. a: the expenses; the income has RetAge's year too
  // A retirement income that does not follow inflation starts from its value
  // at the retirement age and grows by paceStep a year.
  const bool paced = P.incomePace.pace != IncomePace::Inflation;
  const double paceStep = P.incomePace.pace == IncomePace::Percent ? 1.0 + P.incomePace.pct / 100.0 : 1.0;
  double paceFactor = 1;
  for (int y = retAge + 1; y < s; ++y) {
    powE *= static_cast<Real>(1.0 + R.inflationPct[y] / 100.0);
    paceFactor *= paceStep;
  }
  const Real growRet = static_cast<Real>(1.0 + R.inflationPct[retAge] / 100.0);
  for (int a = s; a <= last; ++a) {
    const double intPct = R.interestPct[a];
    const double infPct = R.inflationPct[a];
    const Real grow = static_cast<Real>(1.0 + infPct / 100.0);
    if (a > s) deflator *= 1.0 + infPct / 100.0;
    double totalInc;
    double totalExp;
    if (a < retAge) {
      if (a > ageNow) powP *= grow;
      const double monthlyInc = P.preSavings * static_cast<double>(powP);
      const double yearlyInc = monthlyInc * 12;
      const double intAmt = intPct * (yearlyInc + startNW) / 100;
      totalInc = intAmt + yearlyInc;
      totalExp = 0;
      if constexpr (kSlope) {
        slope = slope * (1 + intPct / 100);
        rawStart = (intPct * (yearlyInc + rawStart) / 100 + yearlyInc) + rawStart;
      }
      if constexpr (kRecord) {
        BasicYear& row = Y[a];
        row.MonthlyInc = monthlyInc;
        row.YearlyInc = yearlyInc;
        row.IntPct = intPct;
        row.IntAmt = intAmt;
        row.TotalInc = totalInc;
        row.MonthlyExp = 0;
        row.YearlyExp = 0;
        row.InfAmt = 0;
        row.TotalExp = 0;
        row.InfPct = infPct;
      }
      principal += yearlyInc;
      interest += intAmt;
    } else {
      if (a > retAge) {
        powE *= grow;
        paceFactor *= paceStep;
      }
      const Real powI = powE * growRet;
      const double monthlyInc = paced ? incomeThen * static_cast<double>(growRet) * paceFactor
                                      : incomeThen * static_cast<double>(powI);
      const double yearlyInc = monthlyInc * 12;
      const double intAmt = (yearlyInc + startNW) * (intPct / 100);
      totalInc = intAmt + yearlyInc;
      const double monthlyExp =
          rule ? growth * (P.retExpenses *
                           (k * rule->Factor(a, startNW, intPct, infPct,
                                             slopeExpThen * static_cast<double>(powE) * 12 * (1 + infPct / 100),
                                             yearlyInc * (1 + intPct / 100), deflator)))
                     * static_cast<double>(powE)
               : expensesThen * static_cast<double>(powE);
      const double yearlyExp = monthlyExp * 12;
      const double q = infPct / 100;
      const double infAmt = q * yearlyExp;
      totalExp = infAmt + yearlyExp;
      if constexpr (kSlope) {
        const double unitExp = slopeExpThen * static_cast<double>(powE) * 12;
        slope = slope * (1 + intPct / 100) + (q * unitExp + unitExp);
        rawStart = ((yearlyInc + rawStart) * (intPct / 100) + yearlyInc) + rawStart - totalExp;
      }
      if constexpr (kRecord) {
        BasicYear& row = Y[a];
        row.MonthlyInc = monthlyInc;
        row.YearlyInc = yearlyInc;
        row.IntPct = intPct;
        row.IntAmt = intAmt;
        row.TotalInc = totalInc;
        row.MonthlyExp = monthlyExp;
        row.YearlyExp = yearlyExp;
        row.InfPct = infPct;
        row.InfAmt = infAmt;
        row.TotalExp = totalExp;
      }
    }
    const double end = totalInc + startNW - totalExp;
    const double endNW = end > 0 ? end : 0.0;  // NaN counts as nothing left
    if constexpr (kRecord) {
      Y[a].StartNW = startNW;
      Y[a].EndNW = endNW;
      Y[a].DrawPct = (totalInc - totalExp) * 100 / startNW;
    } else {
      out->endNW[a] = endNW;
      out->deflator[a] = deflator;
      if constexpr (kSlope) out->slope[a] = slope, out->raw[a] = rawStart;
    }
    if (zeroYear == kNoZeroYear && endNW == 0) zeroYear = a;
    startNW = endNW;
  }
  principalOut = principal;
  interestOut = interest;
  zeroYearOut = zeroYear;
}

// (1 + inflation) over the years AgeNow+1 .. RetAge-1, or the division by the
// years RetAge .. AgeNow when the plan retires at once.
double PathIncomeGrowth(const PreparedBasic& P, const RatePath& R) {
  double g = 1;
  if (P.retAge > P.ageNow) {
    for (int y = P.ageNow + 1; y < P.retAge; ++y) g *= 1.0 + R.inflationPct[y] / 100.0;
    return g;
  }
  for (int y = P.retAge; y <= P.ageNow; ++y) g *= 1.0 + R.inflationPct[y] / 100.0;
  return 1.0 / g;
}

// ------------------------------------------------------------- Advanced Plan

// double to float as the hardware rounds it, without undefined behaviour for
// values beyond float's range: up to half a step above the largest float a
// value still rounds to it, from there on it overflows to infinity.
float ToFloat(double v) {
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
int32_t LimitAdvancedAge(int32_t age, int32_t lowest) {
  return age < lowest ? lowest : (age > kLastAge ? kLastAge : age);
}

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

LineValues ReadLine(const PlanLine& L) {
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

// The then-dollar factor of one kind of income: the inflation factor, or for
// an income that does not follow inflation its factor at the age the amount
// started, grown by the kind's step since.
struct IncomeFactor {
  bool paced;
  double step;
  double factor = 1;
  float amount = 0;
  explicit IncomeFactor(const IncomeIndexing& i)
      : paced(i.pace != IncomePace::Inflation), step(i.pace == IncomePace::Percent ? 1 + i.pct / 100 : 1.0) {}
  double At(int y, int ageNow, double nm, double f) {
    if (!paced) return f;
    const auto now = static_cast<float>(nm);
    if (y == ageNow || now != amount) factor = f;
    else factor *= step;
    amount = now;
    return factor;
  }
};

// An amount's worth in now dollars: the amount itself when it follows inflation.
inline double NowWorth(const IncomeFactor& kind, double nm, double factor, double f) {
  if (!kind.paced) return nm;
  return f != 0 ? nm * factor / f : 0.0;
}

// The one Advanced projection, from the current age to last. In record mode it
// writes every field of the rows it projects; otherwise only the path's columns.
template <bool kRecord, bool kSlope>
void AdvancedYears(const PreparedAdvanced& P, const RatePath& R, int last, double k, AdvancedYear* Y,
                   const PathOutput* out, double& principalOut, double& interestOut, int32_t& zeroYearOut,
                   ExpenseRule* rule = nullptr) {
  const int32_t ageNow = P.ageNow;
  const int32_t retAge = P.retAge;
  double principal = P.currentNW;
  double interest = 0;
  int32_t zeroYear = kNoZeroYear;
  double startNW = P.currentNW;
  double f = 1;
  double af = 1;
  double slope = 0;
  double rawStart = P.currentNW;
  IncomeFactor socF(P.socPace), wrkF(P.wrkPace), othF(P.othPace);
  for (int y = ageNow; y <= last; ++y) {
    const double intPct = R.interestPct[y];
    if (y > ageNow) {
      f = (1 + R.inflationPct[y] / 100) * f;
      af = (1 + R.altInflationPct[y] / 100) * af;
    }
    const AdvancedFlows& c = P.flows[y];
    const double fs = socF.At(y, ageNow, c.nmSoc, f);
    const double fw = wrkF.At(y, ageNow, c.nmWrk, f);
    const double fo = othF.At(y, ageNow, c.nmOth, f);
    double scale = y >= retAge ? k : 1.0;
    if (rule && y >= retAge)
      scale = k * rule->Factor(y, startNW, intPct, R.inflationPct[y], 12 * (f * c.nmExp + af * c.nmAlt),
                               (1 + intPct / 100) * (12 * (fs * c.nmSoc + fw * c.nmWrk + fo * c.nmOth)), f);
    const double nmExp = c.nmExp * scale;
    const double nmAlt = c.nmAlt * scale;
    const double nySoc = 12 * c.nmSoc, nyWrk = 12 * c.nmWrk, nyOth = 12 * c.nmOth;
    const double nyExp = 12 * nmExp, nyAlt = 12 * nmAlt;
    const double tySoc = fs * nySoc, tyWrk = fw * nyWrk, tyOth = fo * nyOth;
    const double tyExp = f * nyExp, tyAlt = af * nyAlt;
    const double nyLmpI = c.hasLumpInc ? c.lumpInc : 0.0;
    const double tyLmpI = c.hasLumpInc ? f * c.lumpInc : 0.0;
    const double nyLmpE = c.hasLumpExp ? c.lumpExp : 0.0;
    const double tyLmpE = c.hasLumpExp ? f * c.lumpExp : 0.0;
    const double tyTotExp = tyAlt + tyExp + tyLmpE;
    const double tyTotInc = intPct * startNW / 100 + (1 + intPct / 100) * (tyWrk + tySoc + tyOth + tyLmpI);
    if (y < retAge) {
      principal += tyWrk + tySoc + tyOth + tyLmpI;
      interest += intPct * (startNW + tySoc + tyWrk + tyOth + tyLmpI) / 100;
    }
    const double end = tyTotInc + startNW - tyTotExp;
    const double endNW = end > 0 ? end : 0.0;  // NaN counts as nothing left
    if constexpr (kSlope) {
      slope = slope * (1 + intPct / 100);
      if (y >= retAge) slope += f * (12 * c.nmExp) + af * (12 * c.nmAlt);
      const double incomes = (1 + intPct / 100) * (tyWrk + tySoc + tyOth + tyLmpI);
      rawStart = (intPct * rawStart / 100 + incomes) + rawStart - tyTotExp;
    }
    if constexpr (kRecord) {
      AdvancedYear& row = Y[y];
      row.IntPct = intPct;
      row.InfPct = R.inflationPct[y];
      row.AltInfPct = R.altInflationPct[y];
      row.InfFactor = f;
      row.AltInfFactor = af;
      const double nmSoc = NowWorth(socF, c.nmSoc, fs, f), nmWrk = NowWorth(wrkF, c.nmWrk, fw, f);
      const double nmOth = NowWorth(othF, c.nmOth, fo, f);
      row.nmSoc = nmSoc, row.nySoc = 12 * nmSoc, row.tmSoc = fs * c.nmSoc, row.tySoc = tySoc;
      row.nmWrk = nmWrk, row.nyWrk = 12 * nmWrk, row.tmWrk = fw * c.nmWrk, row.tyWrk = tyWrk;
      row.nmOth = nmOth, row.nyOth = 12 * nmOth, row.tmOth = fo * c.nmOth, row.tyOth = tyOth;
      row.nmExp = nmExp, row.nyExp = nyExp, row.tmExp = f * nmExp, row.tyExp = tyExp;
      row.nmAlt = nmAlt, row.nyAlt = nyAlt, row.tmAlt = af * nmAlt, row.tyAlt = tyAlt;
      row.nyLmpI = nyLmpI, row.tyLmpI = tyLmpI;
      row.nyLmpE = nyLmpE, row.tyLmpE = tyLmpE;
      row.StartNW = startNW;
      row.nyTotExp = nyAlt + nyExp + nyLmpE;
      row.tyTotExp = tyTotExp;
      row.nyTotInc = intPct * startNW / 100 + (row.nyWrk + row.nySoc + row.nyOth + nyLmpI);
      row.tyTotInc = tyTotInc;
      row.EndNW = endNW;
      row.DrawPct = (tyTotInc - tyTotExp) * 100 / startNW;
    } else {
      out->endNW[y] = endNW;
      out->deflator[y] = f;
      if constexpr (kSlope) out->slope[y] = slope, out->raw[y] = rawStart;
    }
    if (zeroYear == kNoZeroYear && endNW == 0) zeroYear = y;
    startNW = endNW;
  }
  principalOut = principal;
  interestOut = interest;
  zeroYearOut = zeroYear;
}

}  // namespace

PreparedBasic PrepareBasic(const BasicPlanRecord& B, const ProjectionTerms& terms) {
  PreparedBasic P;
  // A record from a file may hold any ages; both index the table.
  P.ageNow = LimitBasicAge(B.AgeNow);
  P.retAge = LimitBasicAge(B.RetAge);
  P.useFixed = B.UseFixedNW;
  P.firstAge = P.useFixed != 0 ? P.retAge : P.ageNow;
  P.startNW = P.useFixed == 1 ? double(B.RetFixedNW) : P.useFixed == 0 ? double(B.CurrentNW) : 0.0;
  P.currentNW = B.CurrentNW;
  P.preSavings = B.PreSavings;
  P.retIncome = B.RetIncome;
  P.retExpenses = B.RetExpenses;
  const double preInterest = B.PreInterest - terms.feePct, preInflation = B.PreInflation;
  const double retInterest = B.RetInterest - terms.feePct, retInflation = B.RetInflation;
  P.incomePace = terms.basicIncome;
  for (int a = 0; a <= kLastAge; ++a) {
    const bool saving = a < P.retAge;
    P.interestPct[a] = saving ? preInterest : retInterest;
    P.inflationPct[a] = saving ? preInflation : retInflation;
  }
  return P;
}

RatePath OwnRates(const PreparedBasic& P) { return {P.interestPct, P.inflationPct, P.inflationPct}; }

void ProjectBasic(const PreparedBasic& P, BasicPlanRecord& B) {
  B.AgeNow = P.ageNow;
  B.RetAge = P.retAge;
  // The plan's own rates: the pre-retirement inflation raised to a power, as
  // the record shows it (row 0 is always before the retirement age).
  const double p = P.inflationPct[0] / 100.0;
  const double growth = std::pow(1.0 + p, P.retAge - P.ageNow - 1);
  B.RetIncomeThen = growth * P.retIncome;
  B.RetExpensesThen = growth * P.retExpenses;
  std::memset(static_cast<void*>(B.Years), 0, sizeof B.Years);
  B.PreIncomeTotal = 0;
  B.PreInterestTotal = 0;
  B.Years[P.firstAge - 1].EndNW = P.startNW;
  double principal = 0, interest = 0;
  int32_t zeroYear = kNoZeroYear;
  BasicYears<long double, true, false>(P, OwnRates(P), kLastAge, 1.0, growth, B.Years, nullptr, principal,
                                       interest, zeroYear);
  B.Principal = principal;
  B.Interest = interest;
  B.ZeroYear = zeroYear;
}

void ProjectBasicPath(const PreparedBasic& P, const RatePath& rates, int lastAge, double expenseFactor,
                      const PathOutput& out) {
  double principal, interest;
  int32_t zeroYear;
  const int last = lastAge > kLastAge ? kLastAge : lastAge;
  const double growth = PathIncomeGrowth(P, rates);
  if (out.slope)
    BasicYears<double, false, true>(P, rates, last, expenseFactor, growth, nullptr, &out, principal, interest,
                                    zeroYear);
  else
    BasicYears<double, false, false>(P, rates, last, expenseFactor, growth, nullptr, &out, principal, interest,
                                     zeroYear);
}

void ProjectBasicPath(const PreparedBasic& P, const RatePath& rates, int lastAge, double expenseFactor,
                      ExpenseRule& rule, const PathOutput& out) {
  double principal, interest;
  int32_t zeroYear;
  const int last = lastAge > kLastAge ? kLastAge : lastAge;
  BasicYears<double, false, false>(P, rates, last, expenseFactor, PathIncomeGrowth(P, rates), nullptr, &out, principal,
                                   interest, zeroYear, &rule);
}

PreparedAdvanced PrepareAdvanced(const AdvancedPlanRecord& A, const ProjectionTerms& terms) {
  PreparedAdvanced P;
  P.socPace = terms.socSec;
  P.wrkPace = terms.work;
  P.othPace = terms.other;
  int32_t retAge = 100;
  int32_t ageNow = 20;
  double currentNW = 0;
  // Special lines count in index order before sorting, line 0 included.
  for (int w = 0; w < kLineCount; ++w) {
    const PlanLine& L = A.Lines[w];
    if (IsRetirementLine(L)) {
      retAge = LimitAdvancedAge(RoundToInt(LineAgeNumber(L)), 0);
    } else if (IsCurrentAgeLine(L)) {
      ageNow = LimitAdvancedAge(RoundToInt(LineAgeNumber(L)), 1);
      currentNW = NumberMS(L.LumpInc);
    }
  }
  P.retAge = retAge;
  P.ageNow = ageNow;
  P.currentNW = currentNW;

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

  std::memset(static_cast<void*>(P.flows), 0, sizeof P.flows);
  const double fee = terms.feePct;
  Fill(sorted, kInt, [&P, fee](int y, float v) { P.interestPct[y] = v - fee; });
  Fill(sorted, kInf, [&P](int y, float v) { P.inflationPct[y] = v; });
  Fill(sorted, kAltInf, [&P](int y, float v) { P.altInflationPct[y] = v; });
  Fill(sorted, kSoc, [&P](int y, float v) { P.flows[y].nmSoc = v; });
  Fill(sorted, kWrk, [&P](int y, float v) { P.flows[y].nmWrk = v; });
  Fill(sorted, kOth, [&P](int y, float v) { P.flows[y].nmOth = v; });
  Fill(sorted, kExp, [&P](int y, float v) { P.flows[y].nmExp = v; });
  Fill(sorted, kAlt, [&P](int y, float v) { P.flows[y].nmAlt = v; });
  // A later line of the same age replaces an earlier one's lump sum.
  for (int i = 1; i < kLineCount; ++i) {
    const LineValues& L = *sorted[i];
    if (!L.inTable) continue;
    AdvancedFlows& c = P.flows[L.row];
    if ((L.given & kLumpIncBit) && ageNow < L.row) {
      c.lumpInc = L.lumpInc;
      c.hasLumpInc = true;
    }
    if (L.given & kLumpExpBit) {
      c.lumpExp = L.lumpExp;
      c.hasLumpExp = true;
    }
  }
  return P;
}

RatePath OwnRates(const PreparedAdvanced& P) { return {P.interestPct, P.inflationPct, P.altInflationPct}; }

void ProjectAdvanced(const PreparedAdvanced& P, AdvancedPlanRecord& A) {
  std::memset(static_cast<void*>(A.Years), 0, sizeof A.Years);
  A.RetAge = P.retAge;
  A.AgeNow = P.ageNow;
  A.CurrentNW = P.currentNW;
  AdvancedYear* Y = A.Years;
  // The rows before the current age hold their rates and now amounts; their
  // factors are 0, and so are their then amounts.
  for (int y = 0; y <= kLastAge; ++y) Y[y].Age = y;
  for (int y = 0; y < P.ageNow; ++y) {
    const AdvancedFlows& c = P.flows[y];
    AdvancedYear& row = Y[y];
    const double f = 0;
    row.IntPct = P.interestPct[y];
    row.InfPct = P.inflationPct[y];
    row.AltInfPct = P.altInflationPct[y];
    row.nmSoc = c.nmSoc, row.nySoc = 12 * c.nmSoc, row.tmSoc = f * c.nmSoc, row.tySoc = f * (12 * c.nmSoc);
    row.nmWrk = c.nmWrk, row.nyWrk = 12 * c.nmWrk, row.tmWrk = f * c.nmWrk, row.tyWrk = f * (12 * c.nmWrk);
    row.nmOth = c.nmOth, row.nyOth = 12 * c.nmOth, row.tmOth = f * c.nmOth, row.tyOth = f * (12 * c.nmOth);
    row.nmExp = c.nmExp, row.nyExp = 12 * c.nmExp, row.tmExp = f * c.nmExp, row.tyExp = f * (12 * c.nmExp);
    row.nmAlt = c.nmAlt, row.nyAlt = 12 * c.nmAlt, row.tmAlt = f * c.nmAlt, row.tyAlt = f * (12 * c.nmAlt);
    if (c.hasLumpExp) row.nyLmpE = c.lumpExp, row.tyLmpE = f * c.lumpExp;
  }
  Y[P.ageNow - 1].EndNW = P.currentNW;
  double principal = 0, interest = 0;
  int32_t zeroYear = kNoZeroYear;
  AdvancedYears<true, false>(P, OwnRates(P), kLastAge, 1.0, Y, nullptr, principal, interest, zeroYear);
  A.Principal = principal;
  A.Interest = interest;
  A.ZeroYear = zeroYear;
}

void ProjectAdvancedPath(const PreparedAdvanced& P, const RatePath& rates, int lastAge, double expenseFactor,
                         const PathOutput& out) {
  double principal, interest;
  int32_t zeroYear;
  const int last = lastAge > kLastAge ? kLastAge : lastAge;
  if (out.slope)
    AdvancedYears<false, true>(P, rates, last, expenseFactor, nullptr, &out, principal, interest, zeroYear);
  else
    AdvancedYears<false, false>(P, rates, last, expenseFactor, nullptr, &out, principal, interest, zeroYear);
}

void ProjectAdvancedPath(const PreparedAdvanced& P, const RatePath& rates, int lastAge, double expenseFactor,
                         ExpenseRule& rule, const PathOutput& out) {
  double principal, interest;
  int32_t zeroYear;
  const int last = lastAge > kLastAge ? kLastAge : lastAge;
  AdvancedYears<false, false>(P, rates, last, expenseFactor, nullptr, &out, principal, interest, zeroYear, &rule);
}

}  // namespace fundscape
