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
  // Section "All", in file order.
  int32_t Left = 300;
  int32_t Top = 150;
  int32_t Width = 830;
  int32_t Height = 630;
  std::string CFN;  // kept in AppState::CFN while the program runs
  std::string TitleA = "Advanced Financial Plan";
  std::string TitleB = "Basic Financial Plan";
  int32_t VABarTop = 330;
  int32_t AutoLast = 1;
  int32_t ShowPie = 1;
  int32_t ShowExpenseP = 0;
  int32_t ShowYear = 0;
  int32_t ShowAnnotation = 1;
  int32_t LastTAB = 1;
  int32_t BasicCalc = 1;  // BasicPlanActive
  int32_t GraphContent = 2;
  int32_t LastYear = 100;
  int32_t UseFixedScale = 0;
  int32_t FixedScale = 5000000;
  int32_t Reverse = 0;
  int32_t ShowTips = 1;
  int32_t AutoSaveSession = 0;
  int32_t HideBottomHalf = 0;
  int32_t SmallHeaders = 1;
  int32_t HideDetails = 1;
  int32_t DollarK = 0;

  // Section "Colors".
  int32_t cPerCent = RGB(235, 235, 235);
  int32_t cInc = RGB(144, 238, 144);
  int32_t cExp = RGB(255, 187, 187);
  int32_t cBG = RGB(255, 255, 255);
  int32_t cTitle = RGB(0, 0, 0);
  int32_t cAxisLines = RGB(0, 0, 0);
  int32_t cAxisLabels = RGB(0, 0, 0);
  int32_t cPreBars = RGB(152, 251, 152);
  int32_t cPostBars = RGB(205, 92, 92);
  int32_t cLVhi = RGB(255, 255, 255);
  int32_t cLVlo = RGB(255, 255, 255);
  std::array<int32_t, 16> CustomColors{};

  // Section "SuccessRate".
  SuccessSettings success;

  bool operator==(const SettingsVars&) const = default;
};

// How the results tables show money and order their rows.
inline ResultsOptions ResultsOptionsOf(const SettingsVars& s) { return {s.DollarK != 0, s.Reverse != 0}; }

}  // namespace fundscape
