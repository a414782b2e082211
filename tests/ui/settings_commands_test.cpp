// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings_commands.h"

#include <gtest/gtest.h>

#include <functional>

#include "ui/command_ids.h"
#include "ui/status_texts.h"

namespace fundscape {
namespace {

using Step = DisplayStep;

// Each case applies one command to fresh settings and checks three results: the changed field, the
// display steps in their exact order, and the status text. The window gets the steps as data, so
// the whole table can be tested without one.
TEST(SettingsCommand, ChangesTheSettingAndNamesTheStepsInOrder) {
  struct Case {
    int id;
    // Left empty where the defaults are the wanted start. The toggles rely on this: kDetails
    // expects HideDetails to become 0, so it must start out as 1.
    std::function<void(SettingsVars&)> before;
    // Looks only at the fields the command is meant to change.
    std::function<bool(const SettingsVars&)> after;
    // The order is part of the result and differs between commands: kPreRet rebuilds before
    // setting the menus, kReverse sets the menus first.
    std::vector<Step> steps;
    // Empty for commands that have nothing to report.
    std::string status;
  } const cases[] = {
      {cmd::kPreRet, {}, [](const SettingsVars& s) { return s.GraphContent == 1; }, {Step::RebuildAll, Step::SetMenus}, ""},
      {cmd::kRet, {}, [](const SettingsVars& s) { return s.GraphContent == 3; }, {Step::RebuildAll, Step::SetMenus}, ""},
      {cmd::kCycleGraph, [](SettingsVars& s) { s.GraphContent = 3; },
       [](const SettingsVars& s) { return s.GraphContent == 1; }, {Step::RebuildAll, Step::SetMenus}, ""},
      {cmd::kCycleGraph, [](SettingsVars& s) { s.GraphContent = 1; },
       [](const SettingsVars& s) { return s.GraphContent == 2; }, {Step::RebuildAll, Step::SetMenus}, ""},
      {cmd::kAdv, {}, [](const SettingsVars& s) { return s.BasicCalc == 0; },
       {Step::SelectTab, Step::RebuildAll, Step::SetMenus, Step::ResizeWindow}, status::kAdvancedDisplayed},
      {cmd::kStd, [](SettingsVars& s) { s.BasicCalc = 0; }, [](const SettingsVars& s) { return s.BasicCalc == 1; },
       {Step::SelectTab, Step::RebuildAll, Step::SetMenus, Step::ResizeWindow}, status::kBasicDisplayed},
      // Annotate clears all three marks when any is on, else sets all three.
      {cmd::kAnnotate, [](SettingsVars& s) { s.ShowPie = 0, s.ShowAnnotation = 0, s.ShowExpenseP = 1; },
       [](const SettingsVars& s) { return s.ShowPie + s.ShowAnnotation + s.ShowExpenseP == 0; },
       {Step::SetMenus, Step::DrawChart}, "  Annotation removed from chart ..."},
      {cmd::kAnnotate, [](SettingsVars& s) { s.ShowPie = 0, s.ShowAnnotation = 0, s.ShowExpenseP = 0; },
       [](const SettingsVars& s) { return s.ShowPie + s.ShowAnnotation + s.ShowExpenseP == 3; },
       {Step::SetMenus, Step::DrawChart}, "  Annotation added to chart ..."},
      {cmd::kGraphOnly, {}, [](const SettingsVars& s) { return s.HideBottomHalf == 1; },
       {Step::SetMenus, Step::ResizeWindow, Step::DrawChart, Step::FocusChart}, "  Data TAB hidden"},
      {cmd::kSettings, [](SettingsVars& s) { s.HideBottomHalf = 1; },
       [](const SettingsVars& s) { return s.HideBottomHalf == 0; },
       {Step::SetMenus, Step::ResizeWindow, Step::DrawChart, Step::FocusTabs}, "  Data TAB displayed"},
      {cmd::kDetails, {}, [](const SettingsVars& s) { return s.HideDetails == 0; }, {Step::ResizeWindow, Step::SetMenus}, ""},
      {cmd::kSmallHeaders, {}, [](const SettingsVars& s) { return s.SmallHeaders == 0; }, {Step::SetMenus, Step::SetListView}, ""},
      {cmd::kDollarK, {}, [](const SettingsVars& s) { return s.DollarK == 1; }, {Step::SetMenus, Step::LoadResults}, ""},
      {cmd::kReverse, {}, [](const SettingsVars& s) { return s.Reverse == 1; }, {Step::SetMenus, Step::RebuildAll}, ""},
      {cmd::kShowTips, {}, [](const SettingsVars& s) { return s.ShowTips == 0; }, {Step::ShowTipControls, Step::SetMenus}, ""},
      {cmd::kAutoSaveSession, {}, [](const SettingsVars& s) { return s.AutoSaveSession == 1; }, {Step::SetMenus, Step::DrawChart}, ""},
      {cmd::kShowYear, {}, [](const SettingsVars& s) { return s.ShowYear == 1; }, {Step::DrawChart, Step::SetMenus}, ""},
      {cmd::kMaxAge80, {}, [](const SettingsVars& s) { return s.LastYear == 80; }, {Step::DrawChart, Step::SetMenus}, ""},
      {cmd::kMaxAge90, {}, [](const SettingsVars& s) { return s.LastYear == 90; }, {Step::DrawChart, Step::SetMenus}, ""},
      {cmd::kMaxAge100, [](SettingsVars& s) { s.LastYear = 80; }, [](const SettingsVars& s) { return s.LastYear == 100; },
       {Step::DrawChart, Step::SetMenus}, ""},
      {cmd::kFirstScale, {}, [](const SettingsVars& s) { return s.FixedScale == 50000; }, {Step::SetMenus, Step::DrawChart}, ""},
      {cmd::kLastScale, {}, [](const SettingsVars& s) { return s.FixedScale == 50000000; }, {Step::SetMenus, Step::DrawChart}, ""},
      {cmd::kColorLVWhite, {}, [](const SettingsVars& s) { return s.cLVlo == RGB(255, 255, 255) && s.cLVhi == RGB(255, 255, 255); },
       {Step::RepaintResults}, ""},
      {cmd::kColorLVDefault, {}, [](const SettingsVars& s) { return s.cLVlo == RGB(241, 253, 206) && s.cLVhi == RGB(253, 216, 206); },
       {Step::RepaintResults}, ""},
  };
  // The two kCycleGraph cases show the cycle going on by one, 1 to 2, and wrapping at its end, 3
  // to 1. kMaxAge100 starts from 80 so that reaching 100 is a visible change.
  for (const Case& c : cases) {
    // Adds the command id to each failure below, as the checks themselves do not name the case.
    SCOPED_TRACE(c.id);
    // New settings for every case, so no command sees what an earlier one changed.
    SettingsVars s;
    // Calling an empty std::function throws, so cases without a preparation skip it.
    if (c.before) c.before(s);
    // The settings are changed in place; the return value carries only the steps and the status.
    const auto result = SettingsCommand(c.id, s);
    // Has to stop the test when it fails, because the lines below dereference the optional.
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(c.after(s));
    // Comparing vectors covers length and order, so a missing, extra or swapped step fails.
    EXPECT_EQ(result->steps, c.steps);
    EXPECT_EQ(result->status, c.status);
  }
}

// An id that SettingsCommand does not handle gives an empty optional, which tells the caller to
// deal with the command itself.
TEST(SettingsCommand, OtherCommandsAreLeftToTheWindow) {
  // Besides real commands the list holds two edge values: the id just after the last scale, which
  // catches a range check reaching one too far, and 0.
  for (int id : {cmd::kNew, cmd::kSave, cmd::kColorBG, cmd::kTitleA, cmd::kRaise, cmd::kWizard, cmd::kFirstRecent,
                 cmd::kLastScale + 1, 0}) {
    SettingsVars s;
    // A copy to compare with, since the call works on s by reference.
    const SettingsVars before = s;
    EXPECT_FALSE(SettingsCommand(id, s).has_value()) << id;
    EXPECT_EQ(s.GraphContent, before.GraphContent);
  }
}

}  // namespace
}  // namespace fundscape
