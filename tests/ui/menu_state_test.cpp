// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu_state.h"

#include <gtest/gtest.h>

#include "ui/command_ids.h"

namespace fundscape {
namespace {

// Checks ComputeMenuState, which turns a SettingsVars into menu texts, check marks and visibility
// flags. Each test fills a settings object, computes a state from it and reads the result, largely
// through the checked map, which is keyed by command id. Since checked.at throws for a missing id,
// the map needs an entry for the unchecked items too.
TEST(MenuState, SubmenuTextsShowTheValues) {
  SettingsVars s;
  MenuState m = ComputeMenuState(s);
  EXPECT_EQ(m.maxAgeText, "Max Age (100)");
  EXPECT_EQ(m.verticalScaleText, "Vertical Scale (5,000,000)");

  // 750000 and 85 belong to no menu item, so the texts show them while each scale and age item
  // stays unchecked.
  s.FixedScale = 750000;  // set by hand in the settings file
  s.LastYear = 85;
  m = ComputeMenuState(s);
  EXPECT_EQ(m.verticalScaleText, "Vertical Scale (750,000)");
  EXPECT_EQ(m.maxAgeText, "Max Age (85)");
  for (int id = cmd::kFirstScale; id <= cmd::kLastScale; ++id) EXPECT_FALSE(m.checked.at(id)) << id;
  for (int id : {cmd::kMaxAge80, cmd::kMaxAge90, cmd::kMaxAge100}) EXPECT_FALSE(m.checked.at(id)) << id;
}

TEST(MenuState, ExactlyOneScaleAndAgeChecked) {
  // The order follows the command ids: scales[i] belongs to kFirstScale + i, so 5000000 at index 5
  // must check kFirstScale + 5 and nothing else in the range.
  const int scales[] = {50000, 100000, 500000, 1000000, 2000000, 5000000, 10000000, 50000000};
  for (int i = 0; i < 8; ++i) {
    SettingsVars s;
    s.FixedScale = scales[i];
    const MenuState m = ComputeMenuState(s);
    for (int id = cmd::kFirstScale; id <= cmd::kLastScale; ++id) {
      EXPECT_EQ(m.checked.at(id), id == cmd::kFirstScale + i) << scales[i] << " item " << id;
    }
  }
  for (int age : {80, 90, 100}) {
    SettingsVars s;
    s.LastYear = age;
    const MenuState m = ComputeMenuState(s);
    EXPECT_EQ(m.checked.at(cmd::kMaxAge80), age == 80);
    EXPECT_EQ(m.checked.at(cmd::kMaxAge90), age == 90);
    EXPECT_EQ(m.checked.at(cmd::kMaxAge100), age == 100);
  }
}

TEST(MenuState, GraphContentPressesOneButton) {
  // 7 belongs to none of the three buttons, so it must leave all of them unchecked.
  for (int content : {1, 2, 3, 7}) {
    SettingsVars s;
    s.GraphContent = content;
    const MenuState m = ComputeMenuState(s);
    EXPECT_EQ(m.checked.at(cmd::kPreRet), content == 1);
    EXPECT_EQ(m.checked.at(cmd::kAll), content == 2);
    EXPECT_EQ(m.checked.at(cmd::kRet), content == 3);
  }
}

TEST(MenuState, VisibilityAndPlanButtons) {
  // The advanced toolbar needs both the Advanced plan and the data in view, so {0, 1, 1} hides it.
  // The results tables follow hideDetails alone: {1, 1, 0} still reports them visible with
  // graphOnly set.
  struct Case {
    int basic, graphOnly, hideDetails;
    bool advToolbar, tables;
  } const cases[] = {
      {1, 0, 1, false, false}, {0, 0, 1, true, false}, {0, 1, 1, false, false},
      {0, 0, 0, true, true},   {1, 1, 0, false, true},
  };
  for (const Case& c : cases) {
    SettingsVars s;
    s.BasicCalc = c.basic;
    s.HideBottomHalf = c.graphOnly;
    s.HideDetails = c.hideDetails;
    const MenuState m = ComputeMenuState(s);
    EXPECT_EQ(m.advancedToolbarVisible, c.advToolbar) << c.basic << c.graphOnly << c.hideDetails;
    EXPECT_EQ(m.resultsTablesVisible, c.tables);
    EXPECT_EQ(m.checked.at(cmd::kStd), c.basic == 1);
    EXPECT_EQ(m.checked.at(cmd::kAdv), c.basic == 0);
    EXPECT_EQ(m.checked.at(cmd::kDetails), c.hideDetails == 0);
    EXPECT_EQ(m.checked.at(cmd::kGraphOnly), c.graphOnly == 1);
  }
}

TEST(MenuState, EachFlagChecksItsItem) {
  // A pointer to member lets one loop set a different setting for each row.
  struct Flag {
    int32_t SettingsVars::*field;
    int id;
  } const flags[] = {
      {&SettingsVars::AutoLast, cmd::kAutoLast},         {&SettingsVars::UseFixedScale, cmd::kFixedScale},
      {&SettingsVars::HideBottomHalf, cmd::kGraphOnly},  {&SettingsVars::AutoSaveSession, cmd::kAutoSaveSession},
      {&SettingsVars::Reverse, cmd::kReverse},           {&SettingsVars::ShowTips, cmd::kShowTips},
      {&SettingsVars::SmallHeaders, cmd::kSmallHeaders}, {&SettingsVars::DollarK, cmd::kDollarK},
      {&SettingsVars::ShowPie, cmd::kShowPie},           {&SettingsVars::ShowAnnotation, cmd::kShowAnnotation},
      {&SettingsVars::ShowExpenseP, cmd::kShowExpenseP}, {&SettingsVars::ShowYear, cmd::kShowYear},
  };
  for (const Flag& f : flags) {
    // Both values are tried on fresh settings, so an item that ignores its flag cannot pass just
    // because the default happens to agree.
    for (int value : {0, 1}) {
      SettingsVars s;
      s.*f.field = value;
      EXPECT_EQ(ComputeMenuState(s).checked.at(f.id), value == 1) << f.id;
    }
  }
  // Show sits inside the nested success settings, out of reach of a pointer to a SettingsVars
  // member, so it gets its own loop.
  for (int value : {0, 1}) {
    SettingsVars s;
    s.success.Show = value;
    EXPECT_EQ(ComputeMenuState(s).checked.at(cmd::kShowSuccess), value == 1);
  }
}

}  // namespace
}  // namespace fundscape
