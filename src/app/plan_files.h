// SPDX-License-Identifier: GPL-3.0-or-later
// The plan in memory and its files: the current file name, the saved copies,
// New, Open, Save, Save As, the session and the start-up rule.
#pragma once

#include <string>

#include "app/app_state.h"
#include "storage/app_paths.h"
#include "platform/dialogs.h"
#include "app/plan_window.h"
#include "storage/safe_writer.h"

namespace fundscape {

inline constexpr const char* kUntitled = "<untitled>";

// "Fundscape  v" and the version, four blanks, then the current file name.
std::string WindowTitle(const std::string& cfn);

// After a plan was read or created: show and project both plans, taking each
// saved copy after its projection.
void ReloadSequence(AppState& state, PlanWindow& window);

// 1 when a record differs from its saved copy; reads the grid first, so
// unsaved grid edits count.
int FileChanged(AppState& state);

// ChangedFlag, else FileChanged (not called when the flag is set).
bool PlanChanged(AppState& state);

void NewCFN(AppState& state, PlanWindow& window);

// Reads the file named by the current file name into both records (no
// recalculation). A name that is missing or not a plan file changes nothing
// and is reported through a message box and the status bar; returns false then.
bool OpenCFN(AppState& state, PlanWindow& window, Dialogs& dialogs);

// The open dialog, then OpenCFN and the reload sequence. A refused file leaves
// the current file name and the title as they were.
void SelectCFN(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths);

// 1 when both records were written to the current file name. On 0 the records,
// ChangedFlag, the saved copies and the file are untouched; no message.
// `error`, when given, says why it failed.
int SaveCFN(AppState& state, PlanWindow& window, std::string* error = nullptr,
            const WriteFaults* faults = nullptr);

// The save dialog, then SaveCFN: returns 0 when cancelled, else SaveCFN's
// result; a failed save is reported through a message box and the status bar.
int SaveCFNAs(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths);

// "File not saved: " and the name in the status bar, and in a message box
// with the reason the system gave.
void ReportSaveFailure(const std::string& name, const std::string& error, PlanWindow& window,
                       Dialogs& dialogs);

// Reads the grid into the record and writes both records to the session file;
// silent. Returns whether the file was written; `error` then says why not.
// A run that leaves the session to another instance never writes it.
bool SaveSession(AppState& state, const AppPaths& paths, const WriteFaults* faults = nullptr,
                 std::string* error = nullptr);

// Restores the session file (ChangedFlag as stored); NewCFN when it is missing
// or not a plan file. Returns whether the session was restored.
bool OpenSession(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths);

// After the settings were read: the plan named on the command line
// (state.startPlan, taken once) when it opens; else the session (unless another
// instance owns it), else the last plan file, else a new plan; then the reload
// sequence, once (a new plan has run it already). A refused command-line file
// shows its message and leaves the rest of the rule to run.
void StartUp(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths);

}  // namespace fundscape
