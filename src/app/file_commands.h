// SPDX-License-Identifier: GPL-3.0-or-later
// The decisions of the file commands: the save prompts and what follows each answer.
#pragma once

#include "app/app_state.h"
#include "storage/app_paths.h"
#include "platform/dialogs.h"
#include "app/plan_window.h"
#include "storage/safe_writer.h"

namespace fundscape {

void NewCommand(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths);   // 555
void OpenCommand(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths);  // 556
// 557: Save, then Save As when that fails; a failure the system gave a reason
// for is reported with it first. `faults` lets a test fail the save.
void SaveCommand(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths,
                 const WriteFaults* faults = nullptr);
void SaveAsCommand(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths);  // 606

// 1000..1009: opens the entry without asking about unsaved changes; an entry
// whose file is gone does nothing.
void RecentFileCommand(AppState& state, PlanWindow& window, Dialogs& dialogs, int id);

// 624.
void ClearHistoryCommand(AppState& state);

// Every system command (close, move, size, minimise, maximise, restore):
// stores "LastTAB" (1 or 2), then with "AutoSaveSession" on saves the session
// (unless another instance owns it); otherwise, or when the session cannot be
// written, a close of a changed plan asks whether to save. A session that
// cannot be written says why in the status bar, and on closing in a message
// box. Returns false when the window must stay open.
bool SystemCommand(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths,
                   int selectedTab, bool isClose, const WriteFaults* faults = nullptr);

}  // namespace fundscape
