// SPDX-License-Identifier: GPL-3.0-or-later
// One row per setting: its settings-file key and section, its kind and
// default, and, for a setting the user toggles, its command, its popup item
// and the rule for its check mark. The settings file, the settings commands
// and SetMenus all read this table; a new setting is one row here, its member
// in SettingsVars, and what it changes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "storage/settings_vars.h"
#include "storage/storage_ids.h"

namespace fundscape {

enum class SettingSection { All, Colors };

enum class SettingKind {
  Number,     // a whole number, kept as read
  Flag,       // 0 or 1; anything nonzero reads as 1
  Tab,        // 1 or 2
  Colour,     // 24 bits
  Placement,  // a whole number written only while the window is neither maximised nor minimised
  Decimal,    // a number with decimals (a percentage, a rate)
  Text,       // one line, kept whole
  Title,      // one line of at most 259 characters
};

using SettingMember =
    std::variant<int32_t SettingsVars::*, double SettingsVars::*, std::string SettingsVars::*>;
using SettingDefault = std::variant<int32_t, double, std::string_view>;

// Whether a toggle's popup item is checked and its toolbar button pressed.
enum class CheckRule { WhenOn, WhenOff };

struct SettingRow {
  std::string_view key;
  SettingSection section = SettingSection::All;
  SettingKind kind = SettingKind::Number;
  SettingMember member;
  SettingDefault defaultValue;
  // A Flag the user toggles: the command, its item in a popup (none when
  // `popup` is empty) at `menuOrder` among that popup's setting items, and
  // when it shows checked.
  int command = 0;
  std::string_view popup;
  std::string_view menuText;
  int menuOrder = 0;
  CheckRule check = CheckRule::WhenOn;
};

// Every setting, in the order the settings file is written.
std::span<const SettingRow> SettingRows();

// The row whose command is `id`, or nullptr.
const SettingRow* SettingRowOfCommand(int id);

// A Flag row's value, and whether its check mark shows.
int32_t& FlagOf(SettingsVars& s, const SettingRow& row);
bool IsChecked(const SettingsVars& s, const SettingRow& row);

}  // namespace fundscape
