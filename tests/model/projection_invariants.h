// SPDX-License-Identifier: GPL-3.0-or-later
// What every projection leaves in its record, whatever the plan: checked by the
// long-run test on valid plans and by the fuzz targets on arbitrary records.
#pragma once

#include <string>

#include "model/plan_records.h"

namespace fundscape::testing {

// From the start age on: no EndNW below 0, and ZeroYear the first age whose EndNW is 0 (999 for none).
template <class Row>
std::string EndFault(const Row (&years)[kLastAge + 1], int start, int32_t zeroYear) {
  int firstZero = kNoZeroYear;
  for (int a = start; a <= kLastAge; ++a) {
    const double end = years[a].EndNW;
    if (end < 0) return "negative EndNW at " + std::to_string(a);
    if (end == 0 && firstZero == kNoZeroYear) firstZero = a;
  }
  if (zeroYear != firstZero) {
    return "ZeroYear " + std::to_string(zeroYear) + ", first zero " + std::to_string(firstZero);
  }
  return {};
}

// Empty when the Basic record's projection is sound, else what is wrong.
// The row before the start holds the starting net worth, which a file may
// give as negative; every projected row's EndNW is at least 0.
inline std::string BasicProjectionFault(const BasicPlanRecord& B) {
  const int s = B.UseFixedNW != 0 ? B.RetAge : B.AgeNow;
  if (B.AgeNow < 1 || B.AgeNow > kLastAge || B.RetAge < 1 || B.RetAge > kLastAge) {
    return "ages outside the table";
  }
  if (std::string fault = EndFault(B.Years, s, B.ZeroYear); !fault.empty()) return fault;
  for (int a = 0; a < s; ++a) {
    const BasicYear& Y = B.Years[a];
    const double fields[] = {Y.StartNW,  Y.MonthlyInc, Y.YearlyInc, Y.IntPct,   Y.IntAmt,
                             Y.TotalInc, Y.MonthlyExp, Y.YearlyExp, Y.InfPct,   Y.InfAmt,
                             Y.TotalExp, Y.DrawPct,    a == s - 1 ? 0.0 : Y.EndNW};
    for (double f : fields)
      if (f != 0) return "row " + std::to_string(a) + " below the start age was written";
  }
  return {};
}

inline std::string AdvancedProjectionFault(const AdvancedPlanRecord& A) {
  const int s = A.AgeNow;
  if (s < 1 || s > kLastAge) return "AgeNow outside the table";
  for (int k = 0; k <= kLastAge; ++k) {
    if (A.Years[k].Age != k) return "row " + std::to_string(k) + " has Age " + std::to_string(A.Years[k].Age);
  }
  if (std::string fault = EndFault(A.Years, s, A.ZeroYear); !fault.empty()) return fault;
  // Below the start only the carried rates and now amounts may stand.
  for (int a = 0; a < s; ++a) {
    const AdvancedYear& Y = A.Years[a];
    const double fields[] = {Y.StartNW,  Y.DrawPct,  Y.InfFactor, Y.AltInfFactor, Y.nyTotInc,
                             Y.tyTotInc, Y.nyTotExp, Y.tyTotExp,  Y.tyLmpI,       a == s - 1 ? 0.0 : Y.EndNW};
    for (double f : fields)
      if (f != 0) return "row " + std::to_string(a) + " below the start age was written";
  }
  return {};
}

}  // namespace fundscape::testing
