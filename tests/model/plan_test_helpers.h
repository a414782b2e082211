// SPDX-License-Identifier: GPL-3.0-or-later
// Building Advanced Plan lines in tests, in grid column order.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "model/plan_records.h"

namespace fundscape::testing {

// Desc, Age, Int%, Inf%, Alt Inf%, Lump Sum income, SocSec, Work, Other,
// Lump Sum expense, Exp, Alt Exp.
using LineTexts = std::array<std::string_view, 12>;

inline void SetLine(PlanLine& L, const LineTexts& t) {
  StoreText(L.Desc, t[0]);
  StoreText(L.Age, t[1]);
  StoreText(L.IntPct, t[2]);
  StoreText(L.InfPct, t[3]);
  StoreText(L.AltInfPct, t[4]);
  StoreText(L.LumpInc, t[5]);
  StoreText(L.SocSec, t[6]);
  StoreText(L.Work, t[7]);
  StoreText(L.Other, t[8]);
  StoreText(L.LumpExp, t[9]);
  StoreText(L.Exp, t[10]);
  StoreText(L.AltExp, t[11]);
}

inline std::array<std::string, 12> GetLine(const PlanLine& L) {
  return {ReadText(L.Desc),   ReadText(L.Age),    ReadText(L.IntPct),  ReadText(L.InfPct),
          ReadText(L.AltInfPct), ReadText(L.LumpInc), ReadText(L.SocSec), ReadText(L.Work),
          ReadText(L.Other),  ReadText(L.LumpExp), ReadText(L.Exp),    ReadText(L.AltExp)};
}

// A zeroed record with the given lines from line 1 on.
inline AdvancedPlanRecord PlanWith(const std::vector<LineTexts>& lines) {
  AdvancedPlanRecord A;
  std::memset(&A, 0, sizeof A);
  for (std::size_t i = 0; i < lines.size(); ++i) SetLine(A.Lines[i + 1], lines[i]);
  return A;
}

}  // namespace fundscape::testing
