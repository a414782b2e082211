// SPDX-License-Identifier: GPL-3.0-or-later
// The summary message box: the Basic Plan's inputs and whether the plan changed.
#pragma once

#include <functional>
#include <string>

#include "app/app_state.h"
#include "platform/dialogs.h"

namespace fundscape {

inline constexpr char kSummaryTitle[] = "Basic Plan Inputs";

// The text for the plan on display; `changed` is the "FileChanged: " line's
// answer. The two comparison lines compare the records with their saved copies.
std::string SummaryReportText(const AppState& state, bool changed);

// Calls fileChanged (which reads the grid into the Advanced Plan record) before
// the records are compared, then shows the text.
void SummaryReport(AppState& state, Dialogs& dialogs, const std::function<int()>& fileChanged);

// With the plan files' own FileChanged.
void SummaryReport(AppState& state, Dialogs& dialogs);

}  // namespace fundscape
