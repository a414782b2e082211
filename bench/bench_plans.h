// SPDX-License-Identifier: GPL-3.0-or-later
// The plans the benchmarks share.
#pragma once

#include <string>

#include "model/plan_defaults.h"
#include "model/plan_records.h"

namespace fundscape {

// All 100 lines used, in an order that makes the sort work: ages descending
// from 99 to 20 and back up, each line giving rates, incomes and expenses.
inline AdvancedPlanRecord FullPlan() {
  AdvancedPlanRecord A;
  Example2(A);
  StoreText(A.Lines[1].Desc, "Current Age");
  StoreText(A.Lines[1].Age, "20");
  StoreText(A.Lines[1].LumpInc, "25,000");
  for (int i = 2; i <= 100; ++i) {
    PlanLine& L = A.Lines[i];
    const int age = i <= 80 ? 101 - i : i - 60;
    const std::string desc = i == 50 ? std::string("Retirement") : "Line " + std::to_string(i);
    StoreText(L.Desc, desc);
    StoreText(L.Age, std::to_string(age));
    StoreText(L.IntPct, i % 2 ? "5.5" : "4.0");
    StoreText(L.InfPct, "2.5");
    StoreText(L.AltInfPct, "3.0");
    StoreText(L.Work, i < 50 ? "1,200" : "0");
    StoreText(L.SocSec, i < 50 ? "0" : "1,400");
    StoreText(L.Exp, "2,500");
    if (i % 10 == 0) StoreText(L.LumpExp, "10000");
    if (i % 15 == 0) StoreText(L.LumpInc, "5000");
  }
  return A;
}

}  // namespace fundscape
