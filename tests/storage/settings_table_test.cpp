// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/settings_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/command_table.h"
#include "ui/menu_state.h"
#include "ui/settings_commands.h"

namespace fundscape {
namespace {

// Checks the table of setting rows against what depends on it: the popup menus, the computed check
// marks and the commands that switch a flag. The lookup here goes through the popups of one name
// and gives null when no item has the id, which the toggle test asserts on before it reads the
// item. Both tests loop over the rows themselves, so a new row is covered without a new test.
const PopupItemDef* FindItem(std::string_view popup, int id) {
  for (const PopupMenuDef& menu : PopupMenus()) {
    if (menu.name != popup) continue;
    for (const PopupItemDef& item : menu.items)
      if (item.id == id) return &item;
  }
  return nullptr;
}

TEST(SettingsTable, KeysAndCommandsAreUniqueAndEveryRowHasADefaultOfItsType) {
  std::set<std::string> keys;
  std::set<int> commands;
  const SettingsVars defaults;
  for (const SettingRow& row : SettingRows()) {
    // The section is part of the key, so the same name may stand once in Colors and once in All.
    const std::string section = row.section == SettingSection::Colors ? "Colors/" : "All/";
    EXPECT_TRUE(keys.insert(section + std::string(row.key)).second) << row.key;
    if (row.command != 0) {
      EXPECT_TRUE(commands.insert(row.command).second) << row.key;
      EXPECT_EQ(row.kind, SettingKind::Flag) << row.key;
      // Addresses are compared: the lookup must give the table's own row, not an equal one.
      EXPECT_EQ(SettingRowOfCommand(row.command), &row);
    }
    const bool number = std::holds_alternative<int32_t SettingsVars::*>(row.member);
    const bool text = std::holds_alternative<std::string SettingsVars::*>(row.member);
    EXPECT_EQ(text, std::holds_alternative<std::string_view>(row.defaultValue)) << row.key;
    if (number) {
      EXPECT_EQ(defaults.*std::get<int32_t SettingsVars::*>(row.member), std::get<int32_t>(row.defaultValue)) << row.key;
    }
  }
  EXPECT_EQ(SettingRowOfCommand(0), nullptr);
}

// A toggle row is all a setting needs to be in its popup, checked by its
// rule, and switched by its command.
TEST(SettingsTable, EveryToggleRowIsAPopupItemWithItsCheckMarkAndItsCommand) {
  for (const SettingRow& row : SettingRows()) {
    if (row.command == 0) continue;
    if (!row.popup.empty()) {
      const PopupItemDef* item = FindItem(row.popup, row.command);
      ASSERT_NE(item, nullptr) << row.key;
      EXPECT_EQ(item->text, row.menuText);
      EXPECT_TRUE(item->checkable);
    }
    // Fresh settings for each row, so one toggle cannot change what the next row starts from.
    SettingsVars s;
    int32_t& flag = FlagOf(s, row);
    const bool checkedBefore = ComputeMenuState(s).checked.at(row.command);
    // A WhenOn row is checked at 1, a row of the other rule at 0; either way one switch must turn
    // the mark over.
    EXPECT_EQ(checkedBefore, row.check == CheckRule::WhenOn ? flag == 1 : flag == 0) << row.key;
    const int32_t before = flag;
    ASSERT_TRUE(SettingsCommand(row.command, s).has_value()) << row.key;
    EXPECT_EQ(flag, before == 0 ? 1 : 0) << row.key;
    EXPECT_NE(ComputeMenuState(s).checked.at(row.command), checkedBefore) << row.key;
  }
}

}  // namespace
}  // namespace fundscape
