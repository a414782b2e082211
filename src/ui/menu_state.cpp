// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu_state.h"

#include "model/number_text.h"
#include "ui/command_ids.h"
#include "ui/command_table.h"
#include "storage/settings_table.h"

namespace fundscape {

// Works out, from the settings alone, the texts, visibility and check marks that the menus and
// toolbars show. Check marks go into one map by command id, group after group, and a later group
// overwrites an entry an earlier one made for the same id.
MenuState ComputeMenuState(const SettingsVars& s) {
  MenuState m;
  m.maxAgeText = "Max Age (" + FormatPicture(s.LastYear, "##,###,##0") + ")";
  m.verticalScaleText = "Vertical Scale (" + FormatPicture(s.FixedScale, "##,###,##0") + ")";
  m.advancedToolbarVisible = !(s.BasicCalc == 1 || s.HideBottomHalf == 1);
  m.resultsTablesVisible = s.HideDetails != 1;

  auto& c = m.checked;
  // At most one of these three is checked, and none when GraphContent is outside 1 to 3.
  c[cmd::kPreRet] = s.GraphContent == 1;
  c[cmd::kAll] = s.GraphContent == 2;
  c[cmd::kRet] = s.GraphContent == 3;
  c[cmd::kStd] = s.BasicCalc == 1;
  c[cmd::kAdv] = s.BasicCalc == 0;
  // Every toggle of the settings table.
  for (const SettingRow& row : SettingRows())
    if (row.command != 0 && row.kind == SettingKind::Flag) c[row.command] = IsChecked(s, row);
  c[cmd::kShowSuccess] = s.success.Show == 1;
  c[cmd::kTodayDollars] = s.success.TodayDollars == 1;
  c[cmd::kSuccessByAge] = s.success.ByAge == 1;
  // "Success by Age" takes the place of either side of the switch.
  c[cmd::kSpendingByAge] = s.success.Spending == 1 && s.success.ByAge != 1;

  // The ids follow the order of the values: an age of 90 checks kMaxAge80 + 1, and an age not
  // listed checks none.
  for (size_t i = 0; i < kMaxAgeValues.size(); ++i) c[cmd::kMaxAge80 + static_cast<int>(i)] = s.LastYear == kMaxAgeValues[i];

  // Same pairing by position: a scale of 500000 checks kFirstScale + 2.
  for (size_t i = 0; i < kFixedScaleValues.size(); ++i) {
    c[cmd::kFirstScale + static_cast<int>(i)] = s.FixedScale == kFixedScaleValues[i];
  }
  return m;
}

}  // namespace fundscape
