// SPDX-License-Identifier: GPL-3.0-or-later
// The program-wide settings variables, one per settings-file key, with their defaults.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/results_table.h"
#include "storage/success_settings.h"

namespace fundscape {

// 24-bit colour, red in the lowest byte.
constexpr int32_t RGB(int r, int g, int b) { return r | (g << 8) | (b << 16); }

struct SettingsVars {
  // Every setting's key, kind and default are in the settings table
  // (storage/settings_table.h); a new setting needs its row there too.
  SettingsVars();

  // Section "All", in file order.
  int32_t Left{}, Top{}, Width{}, Height{};
  std::string CFN;  // kept in AppState::CFN while the program runs
  std::string TitleA, TitleB;
  int32_t VABarTop{};
  int32_t AutoLast{}, ShowPie{}, ShowExpenseP{}, ShowYear{}, ShowAnnotation{};
  int32_t LastTAB{};
  int32_t BasicCalc{};  // BasicPlanActive
  int32_t GraphContent{}, LastYear{}, UseFixedScale{}, FixedScale{};
  int32_t Reverse{}, ShowTips{}, AutoSaveSession{}, HideBottomHalf{}, SmallHeaders{}, HideDetails{}, DollarK{};

  // Section "Colors".
  int32_t cPerCent{}, cInc{}, cExp{}, cBG{}, cTitle{}, cAxisLines{}, cAxisLabels{}, cPreBars{}, cPostBars{}, cLVhi{}, cLVlo{};
  std::array<int32_t, 16> CustomColors{};

  // Section "SuccessRate".
  SuccessSettings success;

  bool operator==(const SettingsVars&) const = default;
};

// How the results tables show money and order their rows.
inline ResultsOptions ResultsOptionsOf(const SettingsVars& s) { return {s.DollarK != 0, s.Reverse != 0}; }

}  // namespace fundscape
