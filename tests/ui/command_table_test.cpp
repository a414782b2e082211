// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ui/command_ids.h"

namespace fundscape {
namespace {

// Pins down the program's tables of commands: toolbar buttons, popup menus, tooltips, accelerator
// keys and drop-downs. The tests read the tables through their accessor functions and open no
// window. Some compare texts and ids with fixed values, so a deliberate change to a table has to
// be made here as well; others check rules that must hold across the tables, such as unique ids
// and submenus defined before their use. Texts reduces a toolbar to its labels, with a bar for a
// separator.
std::vector<std::string> Texts(std::span<const ToolbarButtonDef> defs) {
  std::vector<std::string> out;
  for (const auto& d : defs) out.emplace_back(d.kind == ButtonKind::Separator ? "|" : std::string(d.text));
  return out;
}

TEST(CommandTable, ToolbarsInOrder) {
  EXPECT_EQ(Texts(MainToolbarButtons()),
            (std::vector<std::string>{"New", "Open", "Save", "|", "Pre-Ret", "All", "Ret", "|", "Std", "Adv", "|",
                                      "Copy", "Print", "Annotate", "|", "Wizard", "Details", "Settings", "Help"}));
  // Two buttons are both labelled Clear, so a label doesn't identify a button; the id does.
  EXPECT_EQ(Texts(AdvancedToolbarButtons()),
            (std::vector<std::string>{"Clear", "Clear", "Cut", "Copy", "Paste", "Delete", "Insert", "|", "Raise",
                                      "Lower", "|", "Sort", "GoTo", "Info"}));
}

TEST(CommandTable, ButtonIdsAndIconsAreUnique) {
  std::set<int> ids;
  std::set<std::string> icons;
  int buttons = 0;
  // Both toolbars go into the same sets, so an id or icon that one shares with the other fails
  // too.
  for (auto defs : {MainToolbarButtons(), AdvancedToolbarButtons()}) {
    for (const auto& d : defs) {
      if (d.kind == ButtonKind::Separator) continue;
      ++buttons;
      EXPECT_TRUE(ids.insert(d.id).second) << d.id;
      EXPECT_TRUE(icons.insert(std::string(d.icon)).second) << d.icon;
    }
  }
  EXPECT_EQ(icons.size(), static_cast<size_t>(buttons));
}

TEST(CommandTable, PopupItemIdsAreUnique) {
  std::set<int> ids;
  for (const PopupMenuDef& menu : PopupMenus()) {
    for (const PopupItemDef& item : menu.items) {
      // Id 0 is left out of the check, so several items may have it.
      if (item.id != 0) {
        EXPECT_TRUE(ids.insert(item.id).second) << item.id;
      }
    }
  }
}

TEST(CommandTable, SettingsPopupHasTheSuccessRateAfterDollarK) {
  const PopupMenuDef* settings = nullptr;
  for (const PopupMenuDef& menu : PopupMenus()) {
    if (menu.name == "Settings") settings = &menu;
  }
  // ASSERT here and on the size, because the lines below dereference the pointer and index the
  // items directly.
  ASSERT_NE(settings, nullptr);
  ASSERT_EQ(settings->items.size(), 24u);
  // The indexes count from 0 and include every item of the menu, so an item inserted further up
  // shifts all the expectations after it.
  EXPECT_EQ(settings->items[7].text, "Show Results as $K");
  EXPECT_EQ(settings->items[8].text, "Show Success Rate");
  EXPECT_EQ(settings->items[8].id, cmd::kShowSuccess);
  EXPECT_TRUE(settings->items[8].checkable);
  EXPECT_EQ(settings->items[9].text, "Success Rate Settings ...");
  EXPECT_EQ(settings->items[9].id, cmd::kSuccessSettings);
  EXPECT_FALSE(settings->items[9].checkable);
  EXPECT_EQ(settings->items[10].text, "Plan Assumptions ...");
  EXPECT_EQ(settings->items[10].id, cmd::kPlanAssumptions);
  EXPECT_EQ(settings->items[11].text, "Today's Dollars");
  EXPECT_EQ(settings->items[11].id, cmd::kTodayDollars);
  EXPECT_TRUE(settings->items[11].checkable);
  EXPECT_EQ(settings->items[12].text, "Success by Age");
  EXPECT_EQ(settings->items[12].id, cmd::kSuccessByAge);
  EXPECT_TRUE(settings->items[12].checkable);
  EXPECT_EQ(settings->items[13].text, "Spending by Age");
  EXPECT_EQ(settings->items[13].id, cmd::kSpendingByAge);
  EXPECT_TRUE(settings->items[13].checkable);
  EXPECT_EQ(settings->items[14].text, "Keep as Variant");
  EXPECT_EQ(settings->items[14].id, cmd::kKeepVariant);
  EXPECT_EQ(settings->items[15].text, "Compare Variants");
  EXPECT_EQ(settings->items[15].id, cmd::kCompareVariants);
  // The position constants count from 1, so one is subtracted to get the index.
  EXPECT_EQ(settings->items[kMaxAgePosition - 1].submenu, "Max Age");
  EXPECT_EQ(settings->items[kVerticalScalePosition - 1].submenu, "Vertical Scale");
  EXPECT_EQ(settings->items[17].text, "Set Basic Chart Title ");  // trailing blank kept
  EXPECT_EQ(settings->items[18].text, "Set Advanced Chart Title ");
}

TEST(CommandTable, SubmenusAreMadeBeforeTheirMenus) {
  std::set<std::string> made;
  for (const PopupMenuDef& menu : PopupMenus()) {
    for (const PopupItemDef& item : menu.items) {
      if (!item.submenu.empty()) {
        // The menus are walked in table order, so a submenu must stand earlier in the table than
        // the item that opens it.
        EXPECT_TRUE(made.count(std::string(item.submenu))) << item.submenu;
      }
    }
    // Added only after its items are checked, so a menu that names itself as a submenu fails.
    made.insert(std::string(menu.name));
  }
}

// The ids are written as numbers and not as the named constants, so renumbering a command shows up
// here. Texts are compared whole, spelling included, and an id without a tooltip, such as 1000,
// must give an empty text.
TEST(CommandTable, Tooltips) {
  struct Case {
    int id;
    const char* text;
  } const cases[] = {
      {555, "New File"},
      {556, "Open Existing File"},
      {557, "Save File"},
      {558, "Copy Chart to Clipboard"},
      {559, "Print Chart"},
      {560, "Show Only Pre-Retirement in Graphc"},
      {561, "Show Both Pre-Retirement and Retirement in Graphc"},
      {562, "Show Only Retirement in Graphc"},
      {564, "Use Basic Settings (Pre-Retirement and Retirement Inputs)"},
      {565, "Use Advanced Settings (Activity and Lump Sum Events)"},
      {566, "Toggle Display of Graph Annotation Elements"},
      {568, "Toggle Large Graph Mode"},
      {569, "Financial Plan Wizard"},
      {570, "Clear Row Containing Selected Cell"},
      {571, "Clear Entire Plan (All Rows)"},
      {572, "Copy, Then Remove, Row Containing Selected Cell"},
      {573, "Copy Row Containing Selected Cell"},
      {574, "Paste Into Row Containing Selected Cell"},
      {575, "Raise Selected Cell Value"},
      {576, "Lower Selected Cell Value"},
      {579, "Sort Advanced Plan by Age"},
      {580, "Go To Advanced Plan Results"},
      {582, "Online Help"},
      // No tooltip.
      {567, ""},
      {577, ""},
      {578, ""},
      {581, ""},
      {563, ""},
      {1000, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SetToolTip(c.id), c.text) << c.id;
}

TEST(CommandTable, AcceleratorKeys) {
  std::set<std::string> keys;
  std::set<int> keyOnly;
  for (const AcceleratorDef& a : Accelerators()) {
    // A key may appear only once, but a command may have several keys: the insertion of the id
    // below is not checked.
    EXPECT_TRUE(keys.insert(std::string(a.key)).second) << a.key;
    keyOnly.insert(a.id);
  }
  EXPECT_EQ(keys.size(), 17u);
  // Each of these commands must have at least one key.
  for (int id : {cmd::kCycleGraph, cmd::kSummary, cmd::kRiskSettings, cmd::kWizardInputs, cmd::kShowSuccess,
                 cmd::kPlanAssumptions, cmd::kKeepVariant, cmd::kSpendingByAge}) {
    EXPECT_TRUE(keyOnly.count(id)) << id;
  }
  // The line edits of X11 take these for themselves: a key the program gave
  // one of them would never reach it from a text box.
  for (const char* taken : {"Ctrl+U", "Ctrl+K", "Ctrl+E", "Ctrl+A", "Ctrl+C", "Ctrl+V", "Ctrl+X", "Ctrl+Z"})
    EXPECT_FALSE(keys.count(taken)) << taken;
  // Pins the key constants themselves, apart from the accelerator table.
  EXPECT_EQ(std::string(kShowSuccessKey), "Ctrl+D");
  EXPECT_EQ(std::string(kPlanAssumptionsKey), "Ctrl+J");
  EXPECT_EQ(std::string(kSpendingByAgeKey), "Ctrl+Shift+D");
}

TEST(CommandTable, DropDownsOpenUnderTheirButtons) {
  DropDownDef def{};
  ASSERT_TRUE(DropDownFor(cmd::kNew, def));
  EXPECT_EQ(def.menu, "Recent");
  // New is the exception: its list opens under the Open button, while the four commands below open
  // under their own.
  EXPECT_EQ(def.placedUnder, cmd::kOpen);
  for (int id : {cmd::kSave, cmd::kCopyChart, cmd::kSettings, cmd::kHelp}) {
    ASSERT_TRUE(DropDownFor(id, def)) << id;
    EXPECT_EQ(def.placedUnder, id);
  }
  // Open has no drop-down of its own, although the list of New is placed under it.
  EXPECT_FALSE(DropDownFor(cmd::kOpen, def));
}

}  // namespace
}  // namespace fundscape
