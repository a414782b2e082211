// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings_commands.h"

#include "ui/command_ids.h"
#include "ui/command_table.h"
#include "ui/status_texts.h"
#include "storage/settings_table.h"

namespace fundscape {

namespace {

// Turns a command id into a change of the settings variables, an ordered list of display steps and
// sometimes a status text, without touching a widget. SettingsCommand first looks for an id with
// behaviour of its own, then for a fixed scale, then for a flag row of the settings table, whose
// steps come from StepsAfterToggle. The variables are changed in place before the result is
// returned, so the caller's steps work on the new values. An id that fits nowhere changes nothing
// and gives nullopt.
void Toggle(int32_t& flag) { flag = flag == 0 ? 1 : 0; }

using Step = DisplayStep;
using Result = SettingsCommandResult;

// What follows a toggle of the settings table: the behaviour of each setting.
std::vector<DisplayStep> StepsAfterToggle(int id) {
  switch (id) {
    case cmd::kDetails: return {Step::ResizeWindow, Step::SetMenus};
    case cmd::kSmallHeaders: return {Step::SetMenus, Step::SetListView};
    case cmd::kDollarK: return {Step::SetMenus, Step::LoadResults};
    case cmd::kReverse: return {Step::SetMenus, Step::RebuildAll};
    case cmd::kShowTips: return {Step::ShowTipControls, Step::SetMenus};
    case cmd::kFixedScale:
    case cmd::kAutoSaveSession: return {Step::SetMenus, Step::DrawChart};
    case cmd::kAutoLast:
    case cmd::kShowPie:
    case cmd::kShowAnnotation:
    case cmd::kShowExpenseP:
    case cmd::kShowYear: return {Step::DrawChart, Step::SetMenus};
    // A flag without a case of its own still needs its menu mark brought up to date.
    default: return {Step::SetMenus};
  }
}

}  // namespace

std::optional<SettingsCommandResult> SettingsCommand(int id, SettingsVars& s) {
  switch (id) {
    case cmd::kPreRet:
    case cmd::kAll:
    case cmd::kRet:
      // The stored number follows from the id's distance to kPreRet, which itself gives 1, so
      // renumbering these ids changes what is stored.
      s.GraphContent = id - cmd::kPreRet + 1;
      return Result{{Step::RebuildAll, Step::SetMenus}, {}};
    case cmd::kCycleGraph:
      s.GraphContent = s.GraphContent + 1;
      // Goes 1, 2, 3 and back to 1; a stored value above 3 also restarts at 1.
      if (s.GraphContent > 3) s.GraphContent = 1;
      return Result{{Step::RebuildAll, Step::SetMenus}, {}};

    case cmd::kStd:
    case cmd::kAdv: {
      const bool basic = id == cmd::kStd;
      s.BasicCalc = basic ? 1 : 0;
      return Result{{Step::SelectTab, Step::RebuildAll, Step::SetMenus, Step::ResizeWindow},
                    basic ? status::kBasicDisplayed : status::kAdvancedDisplayed};
    }

    case cmd::kAnnotate:
      // One part showing is enough to clear all three, so a mixed state such as 1, 0, 0 becomes 0,
      // 0, 0 and the next use gives 1, 1, 1.
      if (s.ShowPie == 1 || s.ShowExpenseP == 1 || s.ShowAnnotation == 1) {
        s.ShowPie = s.ShowExpenseP = s.ShowAnnotation = 0;
        return Result{{Step::SetMenus, Step::DrawChart}, "  Annotation removed from chart ..."};
      }
      s.ShowPie = s.ShowExpenseP = s.ShowAnnotation = 1;
      return Result{{Step::SetMenus, Step::DrawChart}, "  Annotation added to chart ..."};

    case cmd::kSettings:
    case cmd::kGraphOnly:
      Toggle(s.HideBottomHalf);
      // Read after the toggle, so 1 means the tabs have just been hidden and the focus has to go
      // to the chart instead.
      if (s.HideBottomHalf == 1) {
        return Result{{Step::SetMenus, Step::ResizeWindow, Step::DrawChart, Step::FocusChart}, "  Data TAB hidden"};
      }
      return Result{{Step::SetMenus, Step::ResizeWindow, Step::DrawChart, Step::FocusTabs}, "  Data TAB displayed"};

    case cmd::kMaxAge80:
    case cmd::kMaxAge90:
    case cmd::kMaxAge100:
      // The id's offset is the array index: kMaxAge80 takes entry 0, so ids and values must stay
      // in the same order.
      s.LastYear = kMaxAgeValues[static_cast<std::size_t>(id - cmd::kMaxAge80)];
      return Result{{Step::DrawChart, Step::SetMenus}, {}};

    case cmd::kColorLVWhite:
      s.cLVlo = s.cLVhi = RGB(255, 255, 255);
      return Result{{Step::RepaintResults}, {}};
    case cmd::kColorLVDefault:
      s.cLVlo = kDefaultLVlo;
      s.cLVhi = kDefaultLVhi;
      return Result{{Step::RepaintResults}, {}};

    default:
      // The range test keeps the index below within the ids from kFirstScale to kLastScale.
      if (id >= cmd::kFirstScale && id <= cmd::kLastScale) {
        s.FixedScale = kFixedScaleValues[static_cast<std::size_t>(id - cmd::kFirstScale)];
        return Result{{Step::SetMenus, Step::DrawChart}, {}};
      }
      // A row of another kind is not a toggle and ends in nullopt like an unknown id.
      if (const SettingRow* row = SettingRowOfCommand(id); row != nullptr && row->kind == SettingKind::Flag) {
        Toggle(FlagOf(s, *row));
        return Result{StepsAfterToggle(id), {}};
      }
      return std::nullopt;
  }
}

}  // namespace fundscape
