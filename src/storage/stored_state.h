// SPDX-License-Identifier: GPL-3.0-or-later
// The part of the program's state that the settings file and the claim on the
// home folder read and write. The application state is made of it and more.
#pragma once

#include <array>
#include <string>

#include "storage/settings_vars.h"

namespace fundscape {

struct StoredState {
  std::string CFN = "<untitled>";  // current file name

  SettingsVars settings;
  std::array<std::string, 10> recentFiles{};

  // What this run leaves alone: the settings file when it was refused at
  // start or another instance owns the home folder, the session in the latter case.
  bool keepSettingsFile = false;
  bool keepSession = false;
  // Shown in the status bar once the start-up plan is on display.
  std::string startupNotice;
};

}  // namespace fundscape
