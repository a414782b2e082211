// SPDX-License-Identifier: GPL-3.0-or-later
// What SetMenus shows for a set of settings: texts, check marks, pressed
// buttons and visibility. Pure: the window applies it to its widgets.
#pragma once

#include <map>
#include <string>

#include "storage/settings_vars.h"

namespace fundscape {

struct MenuState {
  std::string maxAgeText;         // Settings popup, position 17
  std::string verticalScaleText;  // Settings popup, position 18
  bool advancedToolbarVisible = false;
  bool resultsTablesVisible = false;
  // Pressed toolbar buttons and checked popup items, by command id; every
  // checkable button and item has an entry.
  std::map<int, bool> checked;
};

MenuState ComputeMenuState(const SettingsVars& settings);

}  // namespace fundscape
