// SPDX-License-Identifier: GPL-3.0-or-later
// What a command that only changes settings variables does: the change itself
// and the display steps that follow, in their order. The window applies the
// steps; deciding them needs no widget.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "storage/settings_vars.h"

namespace fundscape {

enum class DisplayStep {
  RebuildAll,
  SetMenus,
  ResizeWindow,
  DrawChart,
  SetListView,
  LoadResults,
  ShowTipControls,
  RepaintResults,
  SelectTab,     // the page of the plan now on display ("BasicCalc")
  FocusChart,
  FocusTabs,
};

struct SettingsCommandResult {
  std::vector<DisplayStep> steps;
  std::string status;  // empty: the status bar keeps its text
};

// Applies command `id` to the settings; nullopt when `id` is not such a command.
std::optional<SettingsCommandResult> SettingsCommand(int id, SettingsVars& s);

}  // namespace fundscape
