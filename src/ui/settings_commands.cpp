// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings_commands.h"

#include "ui/command_ids.h"
#include "ui/command_table.h"
#include "ui/status_texts.h"

namespace fundscape {

namespace {

void Toggle(int32_t& flag) { flag = flag == 0 ? 1 : 0; }

using Step = DisplayStep;
using Result = SettingsCommandResult;

}  // namespace

std::optional<SettingsCommandResult> SettingsCommand(int id, SettingsVars& s) {
  switch (id) {
    case cmd::kPreRet:
    case cmd::kAll:
    case cmd::kRet:
      s.GraphContent = id - cmd::kPreRet + 1;
      return Result{{Step::RebuildAll, Step::SetMenus}, {}};
    case cmd::kCycleGraph:
      s.GraphContent = s.GraphContent + 1;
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
      if (s.ShowPie == 1 || s.ShowExpenseP == 1 || s.ShowAnnotation == 1) {
        s.ShowPie = s.ShowExpenseP = s.ShowAnnotation = 0;
        return Result{{Step::SetMenus, Step::DrawChart}, "  Annotation removed from chart ..."};
      }
      s.ShowPie = s.ShowExpenseP = s.ShowAnnotation = 1;
      return Result{{Step::SetMenus, Step::DrawChart}, "  Annotation added to chart ..."};

    case cmd::kDetails:
      Toggle(s.HideDetails);
      return Result{{Step::ResizeWindow, Step::SetMenus}, {}};

    case cmd::kSettings:
    case cmd::kGraphOnly:
      Toggle(s.HideBottomHalf);
      if (s.HideBottomHalf == 1) {
        return Result{{Step::SetMenus, Step::ResizeWindow, Step::DrawChart, Step::FocusChart}, "  Data TAB hidden"};
      }
      return Result{{Step::SetMenus, Step::ResizeWindow, Step::DrawChart, Step::FocusTabs}, "  Data TAB displayed"};

    case cmd::kSmallHeaders:
      Toggle(s.SmallHeaders);
      return Result{{Step::SetMenus, Step::SetListView}, {}};
    case cmd::kDollarK:
      Toggle(s.DollarK);
      return Result{{Step::SetMenus, Step::LoadResults}, {}};
    case cmd::kReverse:
      Toggle(s.Reverse);
      return Result{{Step::SetMenus, Step::RebuildAll}, {}};
    case cmd::kShowTips:
      Toggle(s.ShowTips);
      return Result{{Step::ShowTipControls, Step::SetMenus}, {}};
    case cmd::kAutoLast:
      Toggle(s.AutoLast);
      return Result{{Step::DrawChart, Step::SetMenus}, {}};
    case cmd::kFixedScale:
      Toggle(s.UseFixedScale);
      return Result{{Step::SetMenus, Step::DrawChart}, {}};
    case cmd::kAutoSaveSession:
      Toggle(s.AutoSaveSession);
      return Result{{Step::SetMenus, Step::DrawChart}, {}};
    case cmd::kShowPie:
      Toggle(s.ShowPie);
      return Result{{Step::DrawChart, Step::SetMenus}, {}};
    case cmd::kShowAnnotation:
      Toggle(s.ShowAnnotation);
      return Result{{Step::DrawChart, Step::SetMenus}, {}};
    case cmd::kShowExpenseP:
      Toggle(s.ShowExpenseP);
      return Result{{Step::DrawChart, Step::SetMenus}, {}};
    case cmd::kShowYear:
      Toggle(s.ShowYear);
      return Result{{Step::DrawChart, Step::SetMenus}, {}};

    case cmd::kMaxAge80:
    case cmd::kMaxAge90:
    case cmd::kMaxAge100:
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
      if (id >= cmd::kFirstScale && id <= cmd::kLastScale) {
        s.FixedScale = kFixedScaleValues[static_cast<std::size_t>(id - cmd::kFirstScale)];
        return Result{{Step::SetMenus, Step::DrawChart}, {}};
      }
      return std::nullopt;
  }
}

}  // namespace fundscape
