#include "model/advanced_calc.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "model/advanced_inputs.h"
#include "model/number_text.h"

namespace fundscape {

namespace {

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
int32_t LimitAge(int32_t age, int32_t lowest) { return age < lowest ? lowest : (age > kLastAge ? kLastAge : age); }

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

}  // namespace

void CalculateAdvanced(AdvancedPlanRecord& A) {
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

}  // namespace fundscape
